#pragma once
// The translation tables: the base table's English texts in their stored sort order and
// the chosen language's translations matched to them by position, and the lookup that the
// environment installs as the core's Trans.
//
//   TTransTables tables;
//   tables.LoadBaseTable(folder + "BASE.RLF");      // the English texts, checked
//   tables.LoadLanguageTable(folder + "de.rlf");    // their translations, by position
//   InstallTransTables(std::move(tables));          // TransLookup now answers from them
//
// The readers check what they read before anything is kept: a base table of more than
// 65,535 entries, a sort order that leaves out or repeats an entry number or does not
// list the texts in ascending order of TransCompare, and a file that ends before its
// last value all raise the core's error, and the tables a reader was called on stay as
// they were.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct TTransHeader {
  std::uint8_t Charset = 1; // the platform's default character set
  QString Name;
  QString Copyright;
  QString Notes;
};

struct TTransRec {
  std::int32_t BaseFlags = 0;
  QString BaseText;
  QString BaseNotes;
  QString BaseLocation;
  QString BaseBitmaps;
  std::int32_t BaseDate = 0;
  std::int32_t TransFlags = 0;
  QString TransText; // empty: not translated
  QString TransNotes;
  std::int32_t TransDate = 0;
};

// The order of the base texts, used by the sort order stored in a base table and by the
// lookup alike. It is the English collation, case-sensitive, whatever the user's locale:
// the order is made when the table is built, so it must not change with the machine that
// reads it. Texts that collate alike are ordered by their character codes, so the order
// is total and only equal texts compare equal.
int TransCompare(const QString &a, const QString &b);

class TTransTables {
public:
  // Reads the base table: the header becomes the default one, every entry untranslated.
  void LoadBaseTable(const QString &fileName);
  // Reads a language file's header and one translation per base entry.
  void LoadLanguageTable(const QString &fileName);
  // The same from a file's bytes as stored (compressed).
  void ReadBaseTable(const QByteArray &stored);
  void ReadLanguageTable(const QByteArray &stored);

  // The translation of text, or text itself when it has no entry or an empty one: a
  // binary search over the sort order, at most about log2(N) + 1 comparisons.
  QString Lookup(const QString &text) const;

  const TTransHeader &Header() const { return FHeader; }
  std::int32_t Count() const { return static_cast<std::int32_t>(FEntries.size()); }
  // Entries are numbered from 1 in the order of the base table.
  const TTransRec &Entry(std::int32_t number) const { return FEntries[static_cast<size_t>(number - 1)]; }
  // The entry number at a position of the sort order, from 1.
  std::uint16_t SortOrder(std::int32_t position) const { return FSortOrder[static_cast<size_t>(position - 1)]; }

private:
  TTransHeader FHeader;
  std::vector<TTransRec> FEntries;
  std::vector<std::uint16_t> FSortOrder;
};

// The language name stored in a language file, read without its entries and without
// touching the installed tables. Raises the core's error for a file that cannot be read.
QString ReadLanguageName(const QString &fileName);
QString ReadLanguageNameFrom(const QByteArray &stored);

// Makes tables the ones TransLookup answers from, replacing those installed before.
void InstallTransTables(TTransTables tables);
// The installed tables (empty until a language was loaded).
const TTransTables &InstalledTransTables();
// The installed tables' translation of text; installed as the core's Trans.
QString TransLookup(const QString &text);
