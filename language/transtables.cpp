/*
 * Unpacks the two compressed tables into one list of entries and answers text lookups from it by
 * binary search. The base table must be read first, since its entry count decides how many
 * translations are taken from a language file. Both readers fill local values and move them into
 * the members only after the last check, so an error leaves the object unchanged. A finished
 * object is moved into one global instance, which TransLookup queries.
 */
#include "language/transtables.h"

#include "kvcore/kverror.h"
#include "kvcore/kvstream.h"
#include "kvcore/kvtrans.h"
#include "language/languagefile.h"

#include <QCollator>
#include <QLocale>
#include <utility>

namespace {

// The one with the details; any other value means text only.
constexpr std::uint8_t DetailedLayout = 1;

// The collator is built on the first call and shared from then on. Its options are part of the
// stored sort order's meaning: changing one could make an existing base table fail the ascending
// check or send a lookup down the wrong half.
const QCollator &EnglishCollator() {
  static const QCollator collator = [] {
    QCollator c{QLocale(QLocale::English, QLocale::UnitedStates)};
    c.setCaseSensitivity(Qt::CaseSensitive);
    c.setNumericMode(false);
    c.setIgnorePunctuation(false);
    // The first comparison sets the collator up; done here, later ones only read it, so
    // a report run on its own thread may translate too.
    (void)c.compare(QStringLiteral("a"), QStringLiteral("b"));
    return c;
  }();
  return collator;
}

// Reads a stored file's values, turning a short or malformed read into one message.
template <class Fn> void ReadValues(const QByteArray &stored, Fn &&read) {
  // This array has to outlive the stream, which is given only a pointer and a size. Values the
  // callback leaves unread raise no error here, so a caller may stop early.
  const QByteArray values = DecodeLanguageFile(stored);
  TReadOnlyMemoryStream stream(values.constData(), values.size());
  TStreamHelper in(stream);
  read(in);
}

// Starts with no entries, so TransLookup returns its argument until tables are installed.
TTransTables GInstalled;

} // namespace

int TransCompare(const QString &a, const QString &b) {
  const int c = EnglishCollator().compare(a, b);
  if (c != 0)
    return c < 0 ? -1 : 1;
  // Reached only when the collator sees no difference; without this step two distinct texts could
  // count as equal and one would get the other's translation.
  const int codes = a.compare(b, Qt::CaseSensitive);
  return codes < 0 ? -1 : (codes > 0 ? 1 : 0);
}

void TTransTables::LoadBaseTable(const QString &fileName) { ReadBaseTable(LoadLanguageFileBytes(fileName)); }

void TTransTables::LoadLanguageTable(const QString &fileName) { ReadLanguageTable(LoadLanguageFileBytes(fileName)); }

void TTransTables::ReadBaseTable(const QByteArray &stored) {
  TTransHeader header;
  header.Name = QStringLiteral("Enter Language Name Here");
  std::vector<TTransRec> entries;
  std::vector<std::uint16_t> order;
  ReadValues(stored, [&](TStreamHelper &in) {
    in.ReadInteger();
    const std::int32_t n = in.ReadInteger();
    // Checked before anything is sized by n, so a damaged count cannot cause a huge allocation.
    if (n < 0 || n > KideMaxTransEntries)
      KivoError(Trans("the base table claims %1 entries, but it can hold at most %2").arg(n).arg(KideMaxTransEntries));
    // Each entry takes two bytes of the sort order and at least one of its text.
    if (static_cast<std::int64_t>(n) * 3 > in.Remaining())
      KivoError(Trans("the base table claims %1 entries, more than its data can hold").arg(n));
    order.resize(static_cast<size_t>(n));
    // One slot more than n, so entry numbers index it directly; slot 0 stays unused.
    std::vector<bool> seen(static_cast<size_t>(n) + 1, false);
    for (std::int32_t pos = 0; pos < n; ++pos) {
      const std::uint16_t number = in.Read16();
      if (number < 1 || number > n)
        KivoError(Trans("the sort order names entry %1, but the entries are numbered 1 to %2").arg(number).arg(n));
      // With n numbers, all within 1 to n and none repeated, no entry can be missing: for n = 3,
      // the order 2, 3, 1 passes, while 2, 3, 2 stops at the third.
      if (seen[number])
        KivoError(Trans("the sort order names entry %1 twice").arg(number));
      seen[number] = true;
      order[static_cast<size_t>(pos)] = number;
    }
    const bool detailed = in.ReadByte() == DetailedLayout;
    entries.resize(static_cast<size_t>(n));
    for (TTransRec &e : entries) {
      e.BaseText = in.ReadString();
      if (detailed) {
        e.BaseFlags = in.ReadInteger();
        e.BaseNotes = in.ReadString();
        e.BaseLocation = in.ReadString();
        e.BaseBitmaps = in.ReadString();
        e.BaseDate = in.ReadInteger();
      }
    }
  });
  // The lookup's binary search finds every text only when the stored order ascends.
  for (size_t pos = 1; pos < order.size(); ++pos)
    if (TransCompare(entries[order[pos - 1] - 1u].BaseText, entries[order[pos] - 1u].BaseText) >= 0)
      KivoError(Trans("the sort order is not ascending at position %1 (\"%2\" before \"%3\")")
                    .arg(pos + 1)
                    .arg(KivoPrintable(entries[order[pos - 1] - 1u].BaseText),
                         KivoPrintable(entries[order[pos] - 1u].BaseText)));
  FHeader = std::move(header);
  FEntries = std::move(entries);
  FSortOrder = std::move(order);
}

void TTransTables::ReadLanguageTable(const QByteArray &stored) {
  struct TTranslation {
    std::int32_t Flags = 0;
    QString Text;
    QString Notes;
    std::int32_t Date = 0;
  };
  TTransHeader header;
  // Sized from the base table, as the translations carry no entry numbers: the first belongs to
  // entry 1, and so on.
  std::vector<TTranslation> read(FEntries.size());
  ReadValues(stored, [&](TStreamHelper &in) {
    in.ReadInteger();
    header.Charset = in.ReadByte();
    header.Name = in.ReadString();
    header.Copyright = in.ReadString();
    header.Notes = in.ReadString();
    in.ReadInteger();
    const bool detailed = in.ReadByte() == DetailedLayout;
    for (TTranslation &t : read) {
      t.Text = in.ReadString();
      if (detailed) {
        t.Flags = in.ReadInteger();
        t.Notes = in.ReadString();
        t.Date = in.ReadInteger();
      }
    }
  });
  FHeader = std::move(header);
  for (size_t i = 0; i < read.size(); ++i) {
    TTransRec &e = FEntries[i];
    // All four fields are overwritten, so nothing of a previously read language remains; without
    // details, flags and date become 0.
    e.TransFlags = read[i].Flags;
    e.TransText = std::move(read[i].Text);
    e.TransNotes = std::move(read[i].Notes);
    e.TransDate = read[i].Date;
  }
}

QString TTransTables::Lookup(const QString &text) const {
  std::int32_t lo = 1;
  std::int32_t hi = Count();
  while (lo <= hi) {
    // Positions count from 1. With 5 entries the search tries position 3, then 1 or 4; with none
    // the loop is skipped.
    const std::int32_t mid = (lo + hi) / 2;
    const TTransRec &e = Entry(SortOrder(mid));
    const int c = TransCompare(text, e.BaseText);
    if (c == 0)
      return e.TransText.isEmpty() ? text : e.TransText;
    if (c < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return text;
}

// Must follow the same leading layout as ReadLanguageTable. The whole file is still unpacked
// first.
QString ReadLanguageNameFrom(const QByteArray &stored) {
  QString name;
  ReadValues(stored, [&](TStreamHelper &in) {
    in.ReadInteger();
    in.ReadByte();
    name = in.ReadString();
  });
  return name;
}

QString ReadLanguageName(const QString &fileName) { return ReadLanguageNameFrom(LoadLanguageFileBytes(fileName)); }

void InstallTransTables(TTransTables tables) { GInstalled = std::move(tables); }

const TTransTables &InstalledTransTables() { return GInstalled; }

QString TransLookup(const QString &text) { return GInstalled.Lookup(text); }
