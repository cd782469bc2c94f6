/*
 * Turns the words of the command line into a checked set of options and, once the report's name is
 * known, into the names of the PNG files. A loop first stores each option as it comes, and only
 * then are the combinations checked, so the order of different options does not matter. Every
 * refusal goes through KivoError, which has to throw, since the code after it carries on as if the
 * input were good. The set of pages filled here later decides whether an image output is one file
 * or a numbered series.
 */
#include "runoptions.h"

#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <QDir>
#include <QFileInfo>

namespace {
// More pages than any report prints as separate images.
constexpr int MaxPageNumber = 10000000;
} // namespace

QString RunUsage() {
  return Trans(QStringLiteral("usage: kivo-run PROJECT.kvp [--report NAME] -o OUT.pdf|OUT.png [--pages LIST] [--dpi N] "
                              "[--progress|--quiet]\n       kivo-run PROJECT.kvp [--report NAME] --png DIR [--pages LIST] [--dpi N]\n"
                              "       kivo-run PROJECT.kvp [--report NAME] --csv BAND [-o OUT.csv]"));
}

// "1,3-5" gives the set 1, 3, 4, 5; overlapping parts merge. An empty part, as in "1,,2", is
// refused because it does not parse as a number, and "-3" because its first end is empty.
QSet<int> ParsePageList(const QString &list) {
  QSet<int> pages;
  const auto refuse = [&] { KivoError(Trans(QStringLiteral("\"%1\" is no list of pages such as 1,3-5")).arg(list)); };
  for (const QString &part : list.split(QLatin1Char(','))) {
    const QStringList ends = part.trimmed().split(QLatin1Char('-'));
    bool ok1 = false, ok2 = true;
    const int from = ends.value(0).toInt(&ok1);
    const int to = ends.size() == 2 ? ends[1].toInt(&ok2) : from;
    // The order of the tests matters: the subtraction runs only once both ends are known to lie
    // between 1 and MaxPageNumber, so it cannot overflow. The last test bounds the loop below for
    // each part: 1-100001 passes, 1-100002 does not.
    if (ends.size() > 2 || !ok1 || !ok2 || from < 1 || to < from || to > MaxPageNumber || to - from > 100000)
      refuse();
    for (int p = from; p <= to; ++p)
      pages.insert(p);
  }
  return pages;
}

TRunOptions ParseRunOptions(const QStringList &arguments) {
  TRunOptions o;
  // Moves the caller's index on, so the loop does not read the value again as an option. The next
  // argument is taken whatever it looks like: "--report -o" names the report "-o".
  const auto value = [&](qsizetype &i) {
    if (i + 1 >= arguments.size())
      KivoError(Trans(QStringLiteral("%1 needs a value")).arg(arguments[i]));
    return arguments[++i];
  };
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString &a = arguments[i];
    if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
      o.Help = true;
    } else if (a == QLatin1String("--report")) {
      o.Report = value(i);
    } else if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
      o.Output = value(i);
    } else if (a == QLatin1String("--png")) {
      o.PngFolder = value(i);
    } else if (a == QLatin1String("--csv")) {
      o.CsvBand = value(i);
    } else if (a == QLatin1String("--pages")) {
      o.Pages = ParsePageList(value(i));
    } else if (a == QLatin1String("--dpi")) {
      bool ok = false;
      const QString v = value(i);
      o.DotsPerInch = v.toDouble(&ok);
      if (!ok || o.DotsPerInch < 10 || o.DotsPerInch > 1200)
        KivoError(Trans(QStringLiteral("--dpi takes a resolution from 10 to 1200, not \"%1\"")).arg(v));
    } else if (a == QLatin1String("--progress")) {
      o.Progress = TRunOptions::TProgress::Always;
    } else if (a == QLatin1String("--quiet")) {
      o.Progress = TRunOptions::TProgress::Never;
    } else if (a.startsWith(QLatin1Char('-'))) {
      KivoError(Trans(QStringLiteral("unknown option %1")).arg(a));
    } else if (o.Project.isEmpty()) {
      o.Project = a;
    } else {
      KivoError(Trans(QStringLiteral("one project only, not also \"%1\"")).arg(a));
    }
  }
  // Help skips the checks below, so it needs no project; a bad option anywhere on the line has
  // still been refused by the loop.
  if (o.Help)
    return o;
  if (o.Project.isEmpty())
    KivoError(Trans(QStringLiteral("no project given")));
  if (!o.PngFolder.isEmpty() && (o.Csv() || !o.Output.isEmpty()))
    KivoError(Trans(QStringLiteral("--png writes into its folder: neither -o nor --csv goes with it")));
  if (o.Csv()) {
    if (!o.Output.isEmpty() && !o.Output.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
      KivoError(Trans(QStringLiteral("the rows of --csv go to a .csv file, not \"%1\"")).arg(o.Output));
    if (!o.Pages.isEmpty())
      KivoError(Trans(QStringLiteral("--pages chooses the pages of a PNG output; a CSV holds every row")));
  } else if (!o.PngFolder.isEmpty()) {
    if (!QFileInfo(o.PngFolder).isDir())
      KivoError(Trans(QStringLiteral("the folder \"%1\" does not exist")).arg(o.PngFolder));
    // Pages stays empty here when --pages was not given, which stands for every page; a PNG named
    // with -o falls back to page 1 instead.
    return o;
  } else {
    if (o.Output.isEmpty())
      KivoError(Trans(QStringLiteral("no output given (-o OUT.pdf or -o OUT.png)")));
    if (!o.Png() && !o.Output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
      KivoError(Trans(QStringLiteral("the output \"%1\" is neither .pdf nor .png")).arg(o.Output));
    if (!o.Png() && !o.Pages.isEmpty())
      KivoError(Trans(QStringLiteral("--pages chooses the pages of a PNG output; a PDF holds them all")));
    if (o.Png() && o.Pages.isEmpty())
      o.Pages.insert(1);
  }
  // Only --csv without -o gets here with no output; its rows go to standard output, so there is no
  // folder to check.
  if (o.Output.isEmpty())
    return o;
  const QFileInfo out(o.Output);
  if (!out.absoluteDir().exists())
    KivoError(Trans(QStringLiteral("the folder of \"%1\" does not exist")).arg(o.Output));
  return o;
}

QString TRunOptions::PngPattern(const QString &reportName) const {
  if (!PngFolder.isEmpty())
    return QDir(PngFolder).filePath(reportName + QStringLiteral("-%1.png"));
  if (Pages.size() == 1)
    return Output;
  // The complete base name keeps inner dots: "out/a.b.png" becomes "out/a.b-%1.png".
  const QFileInfo out(Output);
  return out.dir().filePath(out.completeBaseName() + QStringLiteral("-%1.") + out.suffix());
}
