#pragma once
// Gettext PO files as translators' tools (Poedit, Lokalize, msgfmt) read and write them:
// the header entry, then one entry per text with its comments, references and flags.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

struct TPoEntry {
  QStringList TranslatorComments; // "# ..."
  QStringList ExtractedComments;  // "#. ..."
  QStringList References;         // "#: file:line", one per location
  QStringList Flags;              // "#, fuzzy, qt-format"
  QString Id;
  QString Str;
  int IdLine = 0;  // where msgid stands in the file read, from 1
  int StrLine = 0; // where msgstr stands
  bool Fuzzy() const { return Flags.contains(QStringLiteral("fuzzy")); }
  // The translation that counts: none for a fuzzy entry.
  QString Translation() const { return Fuzzy() ? QString() : Str; }
};

struct TPoFile {
  TPoEntry Header; // msgid ""
  std::vector<TPoEntry> Entries;

  // A field of the header ("Language"), empty when absent.
  QString HeaderField(const QString &name) const;
  const TPoEntry *Find(const QString &id) const;
};

// A PO file that cannot be read, with the line where reading stopped.
class EPoError : public std::runtime_error {
public:
  EPoError(const QString &file, int line, const QString &message);
  QString Message;
};

// Raises EPoError for what is not PO syntax, for a msgid given twice, and for plural
// entries (the lookup has one translation per text). Obsolete entries ("#~") are skipped.
TPoFile ReadPo(const QByteArray &bytes, const QString &fileName);
QByteArray WritePo(const TPoFile &po);

// The flags msgfmt --check uses to compare a translation's placeholders with the source's:
// qt-format for %1, c-format for %s and %d, object-pascal-format for %0:s.
QStringList FormatFlags(const QString &text);
