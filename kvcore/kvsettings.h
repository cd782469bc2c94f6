#pragma once
// The persistent settings store: named sections of keys, kept in an INI file under the
// user's configuration folder ($XDG_CONFIG_HOME/kivo/kivo.ini, ~/.config when unset).
//
// Callers lock a section, read typed keys with defaults or write them, and unlock:
//
//   TKivoSettingsLock lock("Editor");
//   int width = KivoSettings->ReadInteger("PropertyWidth", 75);
//
// Section and key names compare without regard to case, as the stored names always have;
// the spelling of the first write is the one kept in the file.

#include "kvcore/kvglobal.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

using TKivoSettingsValues = QList<std::pair<QString, QString>>;

// The sections and keys of one INI text, in file order, with the reader and writer.
// Keys and values may hold any text: what the format gives a meaning to is escaped.
class KVCORE_API TKivoIniData {
public:
  // Replaces the content with what can be read from text. Lines that cannot be read are
  // skipped, and so are the keys under a section header that cannot be read, rather than
  // let them land in the section before it; SkippedLines counts them.
  void Parse(const QByteArray &text);
  QByteArray Serialize() const;
  int SkippedLines() const { return FSkippedLines; }

  QStringList Sections() const;
  bool HasSection(const QString &section) const { return FindSection(section) >= 0; }
  // The keys of a section with their values, in order; empty when there is no such section.
  TKivoSettingsValues Values(const QString &section) const;
  // Null when the key is missing (an existing key may hold the empty string).
  const QString *Find(const QString &section, const QString &key) const;
  // Returns whether anything changed.
  bool Set(const QString &section, const QString &key, const QString &value);
  bool Remove(const QString &section, const QString &key);
  bool RemoveSection(const QString &section);
  void Clear();

  bool operator==(const TKivoIniData &other) const;

private:
  struct TSection {
    QString Name;
    TKivoSettingsValues Keys;
    QHash<QString, qsizetype> Index; // case-folded key -> position in Keys
  };
  int FindSection(const QString &section) const;
  TSection &AddSection(const QString &section);
  static void Reindex(TSection &section);

  std::vector<TSection> FSections;
  QHash<QString, int> FIndex; // case-folded section name -> position in FSections
  int FSkippedLines = 0;
};

class KVCORE_API TKivoSettings {
public:
  TKivoSettings();
  TKivoSettings(const TKivoSettings &) = delete;
  TKivoSettings &operator=(const TKivoSettings &) = delete;

  // The file this store reads and writes.
  const QString &FileName() const { return FFileName; }
  // Where the store lives for the current environment: $XDG_CONFIG_HOME/kivo/kivo.ini,
  // with ~/.config standing in when the variable is unset, empty or not absolute.
  static QString DefaultFileName();

  // Drops everything in memory, unsaved changes and locks included, and reads the file at
  // DefaultFileName() again.
  void Reload();

  // Locks nest: reads and writes go to the section locked last, and UnlockSection returns
  // to the one before. Typed reads and writes outside any lock raise the core's error.
  void LockSection(const QString &section);
  void UnlockSection() noexcept;
  bool IsLocked() const { return !FLocked.isEmpty(); }
  QString LockedSection() const;

  // A key that is missing, or holds text that is not a value of the type, gives the default.
  QString ReadString(const QString &key, const QString &defaultValue) const;
  int ReadInteger(const QString &key, int defaultValue) const;
  bool ReadBool(const QString &key, bool defaultValue) const;
  double ReadFloat(const QString &key, double defaultValue) const;
  bool ValueExists(const QString &key) const;

  void WriteString(const QString &key, const QString &value);
  void WriteInteger(const QString &key, int value);
  void WriteBool(const QString &key, bool value);
  void WriteFloat(const QString &key, double value);
  void DeleteKey(const QString &key);

  // The keys of the locked section with their values, in order.
  TKivoSettingsValues ReadSectionValues() const;
  QStringList ReadSection() const;
  // These name their section and need no lock.
  void EraseSection(const QString &section);
  bool SectionExists(const QString &section) const;
  QStringList ReadSections() const;

  // While the update flag is raised, Save only notes that a save is wanted; lowering the
  // flag performs it. Batches of writes across sections thus reach the disk once.
  bool Updating() const { return FUpdating; }
  void SetUpdating(bool value);

  // Writes the store to its file atomically when it holds unsaved changes. A file that
  // existed but could not be read is never overwritten: Save raises the core's error
  // until the user has been told (ProblemTold), and then keeps the changes in memory only,
  // as the user was told it would.
  void Save();
  bool Modified() const { return FModified; }

  // What went wrong when the file was read, for the user (translated); empty when it was
  // read whole. The store then holds the defaults for whatever could not be read.
  QString LoadProblem() const;
  bool ReadFailed() const { return FReadFailed; }
  // The user has seen LoadProblem; it is told once per reading of the file.
  void ProblemTold() { FProblemTold = true; }
  bool ProblemWasTold() const { return FProblemTold; }

  // Shared with the fuzz target and the tests: the parsed content of a settings text.
  static TKivoIniData ParseText(const QByteArray &text);

private:
  const QString &Section() const;
  void Changed(bool changed) { FModified = FModified || changed; }

  TKivoIniData FData;
  QString FFileName;
  QStringList FLocked;
  QByteArray FOriginal; // the file as read, kept when lines had to be skipped
  bool FModified = false;
  bool FUpdating = false;
  bool FSavePending = false;
  bool FReadFailed = false;
  QString FReadError; // why the file could not be read at all
  int FSkippedLines = 0;
  bool FProblemTold = false;
  bool FBackupWritten = false;
};

// Gives the one store of the process as KivoSettings->..., opening it on first use.
class KVCORE_API TKivoSettingsAccess {
public:
  TKivoSettings *operator->() const;
  TKivoSettings &operator*() const;
};
extern KVCORE_API const TKivoSettingsAccess KivoSettings;

// Re-reads the store from the current location, dropping unsaved changes; called when
// XDG_CONFIG_HOME has changed.
KVCORE_API void KivoSettingsReopen();

// Locks a section for the life of the guard, so it is unlocked also when an exception passes.
class KVCORE_API TKivoSettingsLock {
public:
  explicit TKivoSettingsLock(const QString &section);
  ~TKivoSettingsLock();
  TKivoSettingsLock(const TKivoSettingsLock &) = delete;
  TKivoSettingsLock &operator=(const TKivoSettingsLock &) = delete;
};
