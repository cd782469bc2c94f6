#pragma once
// The rows a data band prints, as CSV for spreadsheets (RFC 4180: commas, lines ended by
// CR LF, a field with a comma, quote or line break in quotes, quotes doubled): a line of
// field names, then a line for every row the band prints, in the order it prints them.
// The fields are those the band's data texts show, from left to right (all the columns of
// its rows when it shows none), with the values as the database gave them: numbers with a
// point, dates as ISO text, nulls empty. The pages of the run are dropped.
//
//   QSaveFile file(path);
//   file.open(QIODevice::WriteOnly);
//   TKideCsvWriter csv(&file, "CustomerBand");
//   csv.Attach(run);        // before Run
//   run.Run(csv);
//   file.commit();

#include "engine/kidepagesink.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

class QIODevice;
class TKideReportRun;
class TKivoDataBand;
class TKivoDataRows;
class TKivoReport;

class TKideCsvWriter : public IKidePageSink {
public:
  TKideCsvWriter(QIODevice *device, QString bandName);
  // Has the run hand over the rows it prints.
  void Attach(TKideReportRun &run);

  void AddPage(std::shared_ptr<const TKidePage> page) override;
  // Raises when the report has no data band of that name.
  void EndReport(int pageCount) override;
  std::int64_t Rows() const { return FRows; }

  // The data bands of a report a CSV can be made of, by name, in the order of its pages.
  static QStringList DataBands(const TKivoReport &report);
  // One value as a CSV field, quoted where it must be.
  static QString Field(const QVariant &value);

private:
  void Row(const TKivoDataBand &band, const TKivoDataRows &rows, const std::vector<QVariant> &values);
  void Begin(const TKivoDataBand &band);
  void Write(const QStringList &fields);
  void Flush();

  QIODevice *FDevice;
  QString FBandName;
  bool FFound = false;      // the band, and with it the fields
  bool FHeader = false;     // the line of names is written
  QStringList FFields;      // empty: every column
  std::vector<int> FColumns; // of the fields in the band's rows, once the first row came
  bool FMapped = false;
  QByteArray FBuffer;
  std::int64_t FRows = 0;
};
