#pragma once
// The command line of kivo-run:
//
//   kivo-run PROJECT.kvp [--report NAME] -o OUT.pdf
//   kivo-run PROJECT.kvp [--report NAME] -o OUT.png [--pages 1,3-5] [--dpi 96]
//   options: --progress (also when not on a terminal), --quiet (no progress)
//
// A PNG output of several pages writes OUT-<page>.png for each.

#include <QSet>
#include <QString>
#include <QStringList>

struct TRunOptions {
  QString Project;
  QString Report;
  QString Output;
  QSet<int> Pages;
  double DotsPerInch = 96;
  enum class TProgress { Terminal, Always, Never } Progress = TProgress::Terminal;
  bool Help = false;

  bool Png() const { return Output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive); }
  // The files a PNG output writes: the output itself for one page, else one per page.
  QString PngPattern() const;
};

// Reads the arguments (without the program's name); raises the core's error with the
// reason when they are not a command kivo-run understands.
TRunOptions ParseRunOptions(const QStringList &arguments);
// Pages as "1,3-5"; raises for anything else.
QSet<int> ParsePageList(const QString &list);
QString RunUsage();
