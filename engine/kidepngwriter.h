#pragma once
// Writes chosen pages of a run as PNG images, for tests and thumbnails: each at the
// resolution asked, to a name made from the page's number, written whole or not at all.
//
//   TKidePngWriter png("out/page-%1.png", {1, 2}, 96);   // %1 is the page number
//   run.Run(png);

#include "engine/kidepagesink.h"

#include <QSet>
#include <QString>
#include <QStringList>

class TKidePngWriter : public IKidePageSink {
public:
  // pages empty writes every page.
  TKidePngWriter(QString pattern, QSet<int> pages, double dotsPerInch = 96);
  void AddPage(std::shared_ptr<const TKidePage> page) override;
  const QStringList &Files() const { return FFiles; }

private:
  QString FPattern;
  QSet<int> FPages;
  double FDotsPerInch;
  QStringList FFiles;
};
