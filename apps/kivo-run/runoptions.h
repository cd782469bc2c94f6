#pragma once
// The command line of kivo-run:
//
//   kivo-run PROJECT.kvp [--report NAME] -o OUT.pdf
//   kivo-run PROJECT.kvp [--report NAME] -o OUT.png [--pages 1,3-5] [--dpi 96]
//   kivo-run PROJECT.kvp [--report NAME] --png DIR [--pages 1,3-5] [--dpi 96]
//   kivo-run PROJECT.kvp [--report NAME] --csv BAND [-o OUT.csv]
//   options: --progress (also when not on a terminal), --quiet (no progress)
//
// A PNG output of several pages writes OUT-<page>.png for each; --png DIR writes every
// page (or those of --pages) as DIR/<report>-<page>.png. --csv writes the rows of the data
// band BAND to OUT.csv, or to standard output without -o.

#include <QSet>
#include <QString>
#include <QStringList>

struct TRunOptions {
  QString Project;
  QString Report;
  QString Output;
  QString PngFolder;
  QString CsvBand;
  QSet<int> Pages;
  double DotsPerInch = 96;
  enum class TProgress { Terminal, Always, Never } Progress = TProgress::Terminal;
  bool Help = false;

  bool Png() const { return !PngFolder.isEmpty() || Output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive); }
  bool Csv() const { return !CsvBand.isEmpty(); }
  // The files a PNG output writes: the output itself for one page, else one per page
  // (%1 the page's number); in the folder of --png, named by the report.
  QString PngPattern(const QString &reportName) const;
};

// Reads the arguments (without the program's name); raises the core's error with the
// reason when they are not a command kivo-run understands.
TRunOptions ParseRunOptions(const QStringList &arguments);
// Pages as "1,3-5"; raises for anything else.
QSet<int> ParsePageList(const QString &list);
QString RunUsage();
