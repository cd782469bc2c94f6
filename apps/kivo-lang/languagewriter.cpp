/*
 * Converts PO entries into two compressed binary tables, and such tables back into PO entries. The
 * base table holds the source texts with their flags, comments and references, while a language
 * file holds translations only. The two are tied together by position, so both have to come from
 * the same template. Each writer fills a memory stream field by field and passes it through
 * Compressed as its last step; the order of those writes is the file format.
 */
#include "languagewriter.h"

#include "kivolang.h"
#include "placeholders.h"

#include "kvcore/kvcmhuff.h"
#include "kvcore/kvstream.h"
#include "language/languagefile.h"
#include "language/transtables.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace {

constexpr std::int32_t FileVersion = 1;
constexpr std::uint8_t DetailedLayout = 1;
constexpr std::uint8_t DefaultCharset = 1;

// The format flags kept in BaseFlags, one bit each.
const char *const FlagBits[] = {"qt-format", "c-format", "object-pascal-format"};

// Flags not listed in FlagBits are dropped. With c-format and object-pascal-format the result is 2
// | 4 = 6, and BitsToFlags(6) gives the same two back in table order. Reordering FlagBits would
// change the meaning of tables already written.
std::int32_t FlagsToBits(const QStringList &flags) {
  std::int32_t bits = 0;
  for (size_t i = 0; i < std::size(FlagBits); ++i)
    if (flags.contains(QLatin1String(FlagBits[i])))
      bits |= 1 << i;
  return bits;
}

QStringList BitsToFlags(std::int32_t bits) {
  QStringList flags;
  for (size_t i = 0; i < std::size(FlagBits); ++i)
    if (bits & (1 << i))
      flags << QLatin1String(FlagBits[i]);
  return flags;
}

// The coder's callbacks carry no context argument, so the streams reach them through these
// globals. They are set only while Compressed runs, which therefore must not be entered twice at
// once.
TMemoryStream *GIn = nullptr;
TMemoryStream *GOut = nullptr;
std::uint16_t ReadIn(void *buffer, std::uint16_t count) { return static_cast<std::uint16_t>(GIn->Read(buffer, count)); }
std::uint16_t WriteOut(const void *buffer, std::uint16_t count) {
  return static_cast<std::uint16_t>(GOut->Write(buffer, count));
}

QByteArray Compressed(const QByteArray &values) {
  TMemoryStream in(values), out;
  GIn = &in;
  GOut = &out;
  Compress(KideLanguageCoderMemLevel, KideLanguageCoderWindowBits, &ReadIn, &WriteOut);
  GIn = GOut = nullptr;
  return out.ToByteArray();
}

} // namespace

ELanguageBuildError::ELanguageBuildError(const QStringList &problems)
    : std::runtime_error(problems.join(QLatin1Char('\n')).toStdString()), Problems(problems) {}

QByteArray WriteBaseTable(const TPoFile &templ) {
  const auto &entries = templ.Entries;
  if (entries.size() > static_cast<size_t>(KideMaxTransEntries))
    throw ELanguageBuildError({QStringLiteral("%1 texts, but a base table holds at most %2")
                                   .arg(entries.size())
                                   .arg(KideMaxTransEntries)});
  // Holds entry numbers counted from 1, hence the a - 1u in the comparison. Only this index is
  // sorted; the entries keep the template's order. If TransCompare ranks the second of three texts
  // first and leaves the others in order, the index is 2, 1, 3.
  std::vector<std::uint16_t> order(entries.size());
  std::iota(order.begin(), order.end(), std::uint16_t(1));
  std::sort(order.begin(), order.end(), [&](std::uint16_t a, std::uint16_t b) {
    return TransCompare(entries[a - 1u].Id, entries[b - 1u].Id) < 0;
  });
  TMemoryStream values;
  TStreamHelper out(values);
  out.WriteInteger(FileVersion);
  out.WriteInteger(static_cast<std::int32_t>(entries.size()));
  for (std::uint16_t number : order)
    out.Write16(number);
  out.WriteByte(DetailedLayout);
  for (const TPoEntry &e : entries) {
    out.WriteString(e.Id);
    out.WriteInteger(FlagsToBits(e.Flags));
    out.WriteString(e.ExtractedComments.join(QLatin1Char('\n')));
    out.WriteString(e.References.join(QLatin1Char(' ')));
    out.WriteString(QString());
    out.WriteInteger(0);
  }
  return Compressed(values.ToByteArray());
}

// Problems are gathered over the whole PO file and thrown together before anything is written, so
// a translator sees them all in one run.
QByteArray WriteLanguageFile(const TPoFile &templ, const TPoFile &po, const QString &poName) {
  QStringList problems;
  for (const TPoEntry &e : po.Entries) {
    // An untranslated entry is no mistake: a partly finished PO file still builds, with empty
    // translations in those places.
    if (e.Translation().isEmpty())
      continue;
    const QString problem = TranslationProblem(e.Id, e.Str);
    if (!problem.isEmpty())
      problems << QStringLiteral("%1:%2: %3 (msgid \"%4\")").arg(poName).arg(e.StrLine).arg(problem, e.Id);
  }
  const QString name = po.HeaderField(QStringLiteral("X-Kivo-Language-Name"));
  if (name.isEmpty())
    problems << QStringLiteral("%1:%2: the header names no language (X-Kivo-Language-Name)")
                    .arg(poName)
                    .arg(po.Header.StrLine);
  if (!problems.isEmpty())
    throw ELanguageBuildError(problems);
  // When an id occurs twice in the PO file, the later entry replaces the earlier one.
  QHash<QString, const TPoEntry *> byId;
  for (const TPoEntry &e : po.Entries)
    byId.insert(e.Id, &e);
  TMemoryStream values;
  TStreamHelper out(values);
  out.WriteInteger(FileVersion);
  out.WriteByte(DefaultCharset);
  out.WriteString(name);
  out.WriteString(po.HeaderField(QStringLiteral("X-Kivo-Copyright")));
  out.WriteString(QStringLiteral("Language: ") + po.HeaderField(QStringLiteral("Language")));
  out.WriteInteger(0);
  out.WriteByte(DetailedLayout);
  // Walks the template, not the PO file, because a record doesn't name its text and is matched by
  // position. A text the PO file lacks still gets an empty record to keep the later ones in step,
  // and PO entries unknown to the template are left out.
  for (const TPoEntry &t : templ.Entries) {
    const TPoEntry *e = byId.value(t.Id);
    out.WriteString(e ? e->Translation() : QString());
    out.WriteInteger(0);
    out.WriteString(e ? e->TranslatorComments.join(QLatin1Char('\n')) : QString());
    out.WriteInteger(0);
  }
  return Compressed(values.ToByteArray());
}

TPoFile PoFromLanguageFiles(const QByteArray &baseTable, const QByteArray &languageFile) {
  TTransTables tables;
  tables.ReadBaseTable(baseTable);
  TPoFile po;
  po.Header.Str = PoHeader();
  if (!languageFile.isEmpty()) {
    tables.ReadLanguageTable(languageFile);
    // Undoes the prefix WriteLanguageFile put before the language: "Language: de" gives de. Notes
    // without that prefix give an empty string, for which PoHeader writes en.
    const QString language = tables.Header().Notes.section(QStringLiteral("Language: "), 1);
    po.Header.Str = PoHeader(language, tables.Header().Name);
    if (!tables.Header().Copyright.isEmpty())
      po.Header.Str += QStringLiteral("X-Kivo-Copyright: %1\n").arg(tables.Header().Copyright);
  }
  for (std::int32_t n = 1; n <= tables.Count(); ++n) {
    const TTransRec &r = tables.Entry(n);
    TPoEntry e;
    e.Id = r.BaseText;
    e.Str = r.TransText;
    e.Flags = BitsToFlags(r.BaseFlags);
    // Splitting an empty string would give a list with one empty item, and so a blank comment; the
    // same holds for the two fields below.
    if (!r.BaseNotes.isEmpty())
      e.ExtractedComments = r.BaseNotes.split(QLatin1Char('\n'));
    if (!r.BaseLocation.isEmpty())
      e.References = r.BaseLocation.split(QLatin1Char(' '));
    if (!r.TransNotes.isEmpty())
      e.TranslatorComments = r.TransNotes.split(QLatin1Char('\n'));
    po.Entries.push_back(e);
  }
  return po;
}
