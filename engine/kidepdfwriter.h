#pragma once
// Writes a run's pages into a PDF as they come, so that a report of a million rows never
// holds more than the page being written. Text stays text (it can be searched and
// copied) and the fonts are embedded.
//
//   QSaveFile file(path);              // the file appears only once commit() succeeds
//   file.open(QIODevice::WriteOnly);
//   TKidePdfWriter pdf(&file);
//   run.Run(pdf);
//   file.commit();

#include "engine/kidepagesink.h"

#include <QPainter>
#include <memory>

class QIODevice;
class QPdfWriter;

class TKidePdfWriter : public IKidePageSink {
public:
  // Pages are drawn at this resolution: a line one pixel wide in the designer prints as a
  // hairline of 1/300 inch.
  static constexpr int Resolution = 300;
  explicit TKidePdfWriter(QIODevice *device);
  ~TKidePdfWriter() override;

  void BeginReport(const TKideRunInfo &info) override;
  void AddPage(std::shared_ptr<const TKidePage> page) override;
  void EndReport(int pageCount) override;
  int Pages() const { return FPages; }

private:
  QIODevice *FDevice;
  std::unique_ptr<QPdfWriter> FWriter;
  QPainter FPainter;
  QString FTitle;
  int FPages = 0;
};
