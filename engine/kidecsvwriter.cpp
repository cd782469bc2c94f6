/*
 * Collects the rows a named data band prints and writes them as CSV to a device it neither opens
 * nor closes. Attach has to come before the run, for it routes printed rows to Row. The first
 * matching row, or a page if it comes sooner, leads to Begin, which settles the fields; Row then
 * looks up their columns once and passes a line to Write. Lines gather in FBuffer, which goes to
 * the device once it holds 65536 bytes and a last time from EndReport.
 */
#include "engine/kidecsvwriter.h"

#include "engine/kidepagerecord.h"
#include "engine/kidereportrun.h"

#include "kvcore/components/kvband.h"
#include "kvcore/components/kvcalctext.h"
#include "kvcore/components/kvdatatext.h"
#include "kvcore/kvdatarows.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtrans.h"

#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <algorithm>
#include <functional>

namespace {

constexpr qsizetype FlushBytes = 1 << 16;

void CollectDataBands(const TKivoComponent &c, QStringList &out) {
  for (const auto &child : c.Children()) {
    if (auto *band = dynamic_cast<const TKivoDataBand *>(child.get()); band && band->DataView())
      out << band->Name();
    CollectDataBands(*child, out);
  }
}

const TKivoDataBand *FindDataBand(const TKivoComponent &c, const QString &name) {
  for (const auto &child : c.Children()) {
    if (auto *band = dynamic_cast<const TKivoDataBand *>(child.get());
        band && band->DataView() && band->Name().compare(name, Qt::CaseInsensitive) == 0)
      return band;
    if (const TKivoDataBand *found = FindDataBand(*child, name))
      return found;
  }
  return nullptr;
}

// The fields the band's own data texts show, left to right, each once.
QStringList ShownFields(const TKivoDataBand &band) {
  struct TShown {
    double Left, Top;
    QString Field;
  };
  std::vector<TShown> shown;
  std::function<void(const TKivoComponent &)> walk = [&](const TKivoComponent &parent) {
    for (const auto &child : parent.Children()) {
      const TKivoControl *control = child->AsControl();
      // Skipping a control skips all that lies inside it, so texts in a hidden container or a
      // nested band do not count.
      if (!control || !control->Visible() || dynamic_cast<const TKivoBand *>(control))
        continue;
      auto *text = dynamic_cast<const TKivoDataTextControl *>(control);
      if (text && !dynamic_cast<const TKivoCalcText *>(text) && !text->DataField().isEmpty() &&
          text->EffectiveDataView() == band.DataView()) {
        // Positions relative to the parent could not be compared across containers.
        const TKivoRect r = control->AbsoluteRect();
        shown.push_back({r.Left, r.Top, text->DataField()});
      }
      walk(*control);
    }
  };
  walk(band);
  // With the same left edge the upper text comes first. Texts at (1.0, 0.2), (0.5, 0.0) and (1.0,
  // 0.1) give the order 0.5, then 1.0 with top 0.1, then 1.0 with top 0.2.
  std::stable_sort(shown.begin(), shown.end(), [](const TShown &a, const TShown &b) {
    return a.Left != b.Left ? a.Left < b.Left : a.Top < b.Top;
  });
  QStringList fields;
  for (const TShown &s : shown)
    if (!fields.contains(s.Field, Qt::CaseInsensitive))
      fields << s.Field;
  return fields;
}

} // namespace

TKideCsvWriter::TKideCsvWriter(QIODevice *device, QString bandName) : FDevice(device), FBandName(std::move(bandName)) {}

void TKideCsvWriter::Attach(TKideReportRun &run) {
  // The handler keeps a pointer to this writer, which therefore must live as long as the run may
  // call it.
  run.SetRowHandler([this](const TKivoDataBand &band, const TKivoDataRows &rows, const std::vector<QVariant> &values) {
    Row(band, rows, values);
  });
}

QStringList TKideCsvWriter::DataBands(const TKivoReport &report) {
  QStringList out;
  CollectDataBands(report, out);
  return out;
}

QString TKideCsvWriter::Field(const QVariant &value) {
  QString text;
  if (value.isNull())
    return text;
  switch (value.typeId()) {
  case QMetaType::QByteArray: text = QString::fromLatin1(value.toByteArray().toBase64()); break;
  case QMetaType::QDate: text = value.toDate().toString(Qt::ISODate); break;
  case QMetaType::QDateTime: text = value.toDateTime().toString(Qt::ISODateWithMs); break;
  default: text = value.toString(); break;
  }
  if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
      text.contains(QLatin1Char('\r')) || text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '))) {
    // Inner quotes are doubled before the outer ones are added, or those would be doubled too: a"b
    // becomes "a""b".
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    text = QLatin1Char('"') + text + QLatin1Char('"');
  }
  return text;
}

void TKideCsvWriter::Begin(const TKivoDataBand &band) {
  FFound = true;
  FFields = ShownFields(band);
  // With no shown field the line of names waits for Row, as the columns are known only from the
  // rows.
  if (!FFields.isEmpty()) {
    QStringList names;
    for (const QString &f : FFields)
      names << Field(f);
    Write(names);
    FHeader = true;
  }
}

void TKideCsvWriter::Row(const TKivoDataBand &band, const TKivoDataRows &rows, const std::vector<QVariant> &values) {
  if (band.Name().compare(FBandName, Qt::CaseInsensitive) != 0)
    return;
  if (!FFound)
    Begin(band);
  // Kept apart from FFound, since AddPage may have called Begin before the band's first row
  // arrived.
  if (!FMapped) {
    FMapped = true;
    if (FFields.isEmpty()) {
      // A band that shows no field lists every column of its rows.
      for (const TKivoColumnInfo &c : rows.Columns())
        FFields << c.Name;
      QStringList names;
      for (const QString &f : FFields)
        names << Field(f);
      Write(names);
      FHeader = true;
    }
    for (const QString &f : FFields)
      FColumns.push_back(rows.ColumnIndex(f));
  }
  QStringList fields;
  fields.reserve(static_cast<qsizetype>(FColumns.size()));
  // A field without a column or value is written empty, so the line keeps as many fields as the
  // line of names.
  for (int column : FColumns)
    fields << (column >= 0 && static_cast<size_t>(column) < values.size() ? Field(values[static_cast<size_t>(column)]) : QString());
  Write(fields);
  ++FRows;
}

void TKideCsvWriter::AddPage(std::shared_ptr<const TKidePage> page) {
  // A band that prints no row still gets its line of names: the band is found in the
  // run's copy of the report the first page came from.
  if (FFound || !page->Layout())
    return;
  if (const TKivoComponent *report = page->Layout()->Parent())
    if (const TKivoDataBand *band = FindDataBand(*report, FBandName))
      Begin(*band);
}

void TKideCsvWriter::EndReport(int) {
  // Nothing has been written in this case, since Write is reached only after the band was found.
  if (!FFound)
    KivoError(Trans(QStringLiteral("The report has no data band \"%1\"")).arg(FBandName));
  Flush();
}

void TKideCsvWriter::Write(const QStringList &fields) {
  FBuffer += fields.join(QLatin1Char(',')).toUtf8();
  FBuffer += "\r\n";
  if (FBuffer.size() >= FlushBytes)
    Flush();
}

void TKideCsvWriter::Flush() {
  if (FBuffer.isEmpty())
    return;
  // A short write counts as a failure just as -1 does; the buffer is cleared only after a full
  // one.
  if (FDevice->write(FBuffer) != FBuffer.size())
    KivoError(Trans(QStringLiteral("The rows cannot be written: %1")).arg(FDevice->errorString()));
  FBuffer.clear();
}
