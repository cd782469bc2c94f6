/*
 * Keeps the program's settings as INI text, from the file on disk to typed values and back.
 * TKivoIniData holds sections and keys in file order, beside indexes of case-folded names that
 * must be kept in step with those lists. TKivoSettings puts a stack of section names on top: a
 * caller locks a section, reads or writes keys in it, unlocks it, and saves. A damaged file costs
 * only its damaged lines, while one that cannot be read at all is never overwritten. The rest of
 * the program shares one store, built and loaded on first use.
 */
#include "kvcore/kvsettings.h"

#include "kvcore/kverror.h"
#include "kvcore/kvregularfile.h"
#include "kvcore/kvtrans.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QtGlobal>
#include <cmath>
#include <limits>

namespace {

// A settings file beyond this size is not one we wrote; it is treated as unreadable
// rather than loaded into memory.
constexpr qint64 MaxSettingsFileSize = 16 * 1024 * 1024;

// Tells Escape where the text will stand, since "=" is syntax in a key and "]" in a section
// header, while a value needs neither escaped.
enum class TIniPart { Section, Key, Value };

// Control characters, the noncharacters, which some decoders refuse, and the byte order
// mark, which decoders drop at the start of a line.
bool NeedsUnicodeEscape(char16_t c) {
  return c < 0x20 || c == 0x7F || c == 0xFEFF || (c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFFFE || c == 0xFFFF;
}

void AppendUnicodeEscape(QString &out, char16_t c) {
  out += QStringLiteral("\\u");
  out += QStringLiteral("%1").arg(static_cast<unsigned>(c), 4, 16, QLatin1Char('0')).toUpper();
}

// Escapes exactly what the reader would otherwise take for syntax, plus anything that
// does not survive a text file: line breaks, control characters and unpaired surrogates.
QString Escape(const QString &text, TIniPart part) {
  QString out;
  out.reserve(text.size() + 8);
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text.at(i).unicode();
    // The reader trims blanks around names and values, so only a space at either end needs an
    // escape: " a b " is written as \sa b\s.
    const bool edge = i == 0 || i == n - 1;
    if (c == u'\\') {
      out += QStringLiteral("\\\\");
    } else if (c == u'\n') {
      out += QStringLiteral("\\n");
    } else if (c == u'\r') {
      out += QStringLiteral("\\r");
    } else if (c == u'\t') {
      out += QStringLiteral("\\t");
    } else if (NeedsUnicodeEscape(c)) {
      AppendUnicodeEscape(out, c);
    } else if (QChar::isHighSurrogate(c)) {
      // A complete pair is copied whole and the index moved past its second half, which would
      // otherwise be taken for an unpaired surrogate on the next pass.
      if (i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
        out += QChar(c);
        out += text.at(++i);
      } else {
        AppendUnicodeEscape(out, c);
      }
    } else if (QChar::isLowSurrogate(c)) {
      AppendUnicodeEscape(out, c);
    } else if (c == u' ' && edge) {
      out += QStringLiteral("\\s");
    } else if (part == TIniPart::Key && (c == u'=' || (i == 0 && (c == u';' || c == u'#' || c == u'[')))) {
      // An "=" would end the key wherever it stands, but ";", "#" and "[" change the meaning of a
      // line only as its first character.
      out += QLatin1Char('\\');
      out += QChar(c);
    } else if (part == TIniPart::Section && c == u']') {
      out += QStringLiteral("\\]");
    } else {
      out += QChar(c);
    }
  }
  return out;
}

// Returns -1 for anything but an ASCII hex digit; Unescape and ParseInteger both use that to
// reject a number.
int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9')
    return u - u'0';
  if (u >= u'a' && u <= u'f')
    return u - u'a' + 10;
  if (u >= u'A' && u <= u'F')
    return u - u'A' + 10;
  return -1;
}

// An escape the writer never produces is kept as written, so hand-edited paths with
// backslashes keep their text.
QString Unescape(QStringView text) {
  QString out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    // A backslash at the very end has nothing to escape and stands for itself.
    if (c != u'\\' || i + 1 == n) {
      out += c;
      continue;
    }
    const char16_t e = text.at(i + 1).unicode();
    switch (e) {
    case u'\\': out += u'\\'; ++i; break;
    case u'n': out += u'\n'; ++i; break;
    case u'r': out += u'\r'; ++i; break;
    case u't': out += u'\t'; ++i; break;
    case u's': out += u' '; ++i; break;
    case u'=': case u';': case u'#': case u'[': case u']': out += QChar(e); ++i; break;
    case u'u': {
      int value = 0;
      bool ok = i + 5 < n;
      for (int k = 0; ok && k < 4; ++k) {
        const int d = HexDigit(text.at(i + 2 + k));
        ok = d >= 0;
        value = value * 16 + d;
      }
      if (ok) {
        out += QChar(static_cast<char16_t>(value));
        i += 5;
      } else {
        // Only the backslash is taken; the "u" and what follows are read as ordinary text on the
        // next passes, so nothing is lost.
        out += c;
      }
      break;
    }
    // For example, in C:\data the "d" is no escape, so the backslash stays and the "d" follows on
    // the next pass.
    default: out += c; break;
    }
  }
  return out;
}

// Trims only spaces and tabs, so other white space at the ends of a value survives. The result is
// a view into the caller's string, which must outlive it.
QStringView TrimBlanks(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && (s.at(b) == u' ' || s.at(b) == u'\t'))
    ++b;
  while (e > b && (s.at(e - 1) == u' ' || s.at(e - 1) == u'\t'))
    --e;
  return s.sliced(b, e - b);
}

// Whether the character at pos is preceded by an odd run of backslashes.
bool IsEscaped(QStringView s, qsizetype pos) {
  // In [a\] the run is one, so the bracket belongs to the name and the header is not closed; in
  // [a\\] it is two, an escaped backslash followed by a real closing bracket.
  qsizetype run = 0;
  while (pos - run - 1 >= 0 && s.at(pos - run - 1) == u'\\')
    ++run;
  return run % 2 == 1;
}

// Finds the first "=" that is not escaped, stepping over whatever follows a backslash, or returns
// -1. In a\=b=c it returns 4, giving the key "a=b" and the value "c".
qsizetype FindSeparator(QStringView s) {
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s.at(i) == u'\\')
      ++i;
    else if (s.at(i) == u'=')
      return i;
  }
  return -1;
}

// The form in which both indexes store names. Every lookup and insertion must go through it, or
// names differing only in case would become separate entries.
QString Fold(const QString &name) { return name.toCaseFolded(); }

} // namespace

// ---------------------------------------------------------------------------------------
// TKivoIniData

void TKivoIniData::Clear() {
  FSections.clear();
  FIndex.clear();
  FSkippedLines = 0;
}

// Replaces all current content and never fails: a line that cannot be used is counted in
// FSkippedLines and passed over.
void TKivoIniData::Parse(const QByteArray &text) {
  Clear();
  QByteArrayView rest(text);
  // Left in place, the mark would be dropped in decoding, and the first line would then fail the
  // comparison with its own bytes below.
  if (rest.startsWith("\xEF\xBB\xBF"))
    rest = rest.sliced(3);

  // Null before the first header and under a header that could not be read.
  TSection *current = nullptr;
  while (!rest.isEmpty()) {
    const qsizetype nl = rest.indexOf('\n');
    QByteArrayView raw = nl < 0 ? rest : rest.first(nl);
    rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
    // Accepts files with CRLF line ends. A carriage return that belongs to a value is written as
    // \r, so it is not lost here.
    if (raw.endsWith('\r'))
      raw.chop(1);

    const QString decoded = QString::fromUtf8(raw);
    const QStringView line = TrimBlanks(decoded);
    // Tested before the UTF-8 check, so undecodable bytes in a comment do not count as damage.
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
      continue;
    // Bytes that are not UTF-8 were not written by us; the line is damaged.
    if (decoded.toUtf8() != raw) {
      ++FSkippedLines;
      continue;
    }
    if (line.startsWith(u'[')) {
      const bool closed = line.size() >= 2 && line.endsWith(u']') && !IsEscaped(line, line.size() - 1);
      const QString name = closed ? Unescape(TrimBlanks(line.sliced(1, line.size() - 2))) : QString();
      if (name.isEmpty()) {
        ++FSkippedLines;
        // Without this, the keys under a damaged header would land in the section before it; now
        // they are counted as skipped.
        current = nullptr;
      } else {
        // A repeated header continues the section already there. The pointer is taken afresh from
        // each call because adding a section can move the others.
        current = &AddSection(name);
      }
      continue;
    }
    const qsizetype sep = FindSeparator(line);
    // A line without a separator gets an empty key and so fails the same test as one that starts
    // with "=".
    const QString key = sep < 0 ? QString() : Unescape(TrimBlanks(line.first(sep)));
    if (!current || key.isEmpty()) {
      ++FSkippedLines;
      continue;
    }
    const QString value = Unescape(TrimBlanks(line.sliced(sep + 1)));
    const QString folded = Fold(key);
    const auto it = current->Index.constFind(folded);
    if (it != current->Index.constEnd()) {
      // The last value wins, but the entry keeps its first place and spelling: "Size=1" followed
      // by "size=2" leaves Size with the value 2.
      current->Keys[*it].second = value;
    } else {
      // The index entry goes in first, while the list's size is still the position the new key
      // will take.
      current->Index.insert(folded, current->Keys.size());
      current->Keys.append({key, value});
    }
  }
}

// Writes sections and keys in their stored order, with a blank line between sections. Comments in
// a file that was read are not reproduced, since Parse does not store them.
QByteArray TKivoIniData::Serialize() const {
  QString out;
  bool first = true;
  for (const TSection &s : FSections) {
    if (!first)
      out += u'\n';
    first = false;
    out += u'[';
    out += Escape(s.Name, TIniPart::Section);
    out += QStringLiteral("]\n");
    for (const auto &[key, value] : s.Keys) {
      out += Escape(key, TIniPart::Key);
      out += u'=';
      out += Escape(value, TIniPart::Value);
      out += u'\n';
    }
  }
  return out.toUtf8();
}

int TKivoIniData::FindSection(const QString &section) const { return FIndex.value(Fold(section), -1); }

// Finds or appends the section. The reference holds only until sections are next added or removed.
TKivoIniData::TSection &TKivoIniData::AddSection(const QString &section) {
  const int found = FindSection(section);
  if (found >= 0)
    return FSections[static_cast<size_t>(found)];
  FIndex.insert(Fold(section), static_cast<int>(FSections.size()));
  FSections.push_back(TSection{section, {}, {}});
  return FSections.back();
}

// Needed after a key is removed, because the positions of all later keys move down by one.
void TKivoIniData::Reindex(TSection &section) {
  section.Index.clear();
  for (qsizetype i = 0; i < section.Keys.size(); ++i)
    section.Index.insert(Fold(section.Keys[i].first), i);
}

QStringList TKivoIniData::Sections() const {
  QStringList names;
  names.reserve(static_cast<qsizetype>(FSections.size()));
  for (const TSection &s : FSections)
    names.append(s.Name);
  return names;
}

TKivoSettingsValues TKivoIniData::Values(const QString &section) const {
  const int i = FindSection(section);
  return i < 0 ? TKivoSettingsValues() : FSections[static_cast<size_t>(i)].Keys;
}

// Null means the key is missing, which is different from a key with an empty value. The pointer
// leads into the stored data, so use it before the data changes.
const QString *TKivoIniData::Find(const QString &section, const QString &key) const {
  const int i = FindSection(section);
  if (i < 0)
    return nullptr;
  const TSection &s = FSections[static_cast<size_t>(i)];
  const auto it = s.Index.constFind(Fold(key));
  return it == s.Index.constEnd() ? nullptr : &s.Keys[*it].second;
}

// Returns whether anything changed, so writing the value already stored does not count as a
// change. An existing key keeps its spelling.
bool TKivoIniData::Set(const QString &section, const QString &key, const QString &value) {
  TSection &s = AddSection(section);
  const QString folded = Fold(key);
  const auto it = s.Index.constFind(folded);
  if (it != s.Index.constEnd()) {
    QString &stored = s.Keys[*it].second;
    if (stored == value)
      return false;
    stored = value;
    return true;
  }
  s.Index.insert(folded, s.Keys.size());
  s.Keys.append({key, value});
  return true;
}

bool TKivoIniData::Remove(const QString &section, const QString &key) {
  const int i = FindSection(section);
  if (i < 0)
    return false;
  TSection &s = FSections[static_cast<size_t>(i)];
  const auto it = s.Index.constFind(Fold(key));
  if (it == s.Index.constEnd())
    return false;
  // The iterator is read before Reindex clears the index it points into. A section that loses its
  // last key stays, and is still written as a bare header.
  s.Keys.removeAt(*it);
  Reindex(s);
  return true;
}

bool TKivoIniData::RemoveSection(const QString &section) {
  const int i = FindSection(section);
  if (i < 0)
    return false;
  FSections.erase(FSections.begin() + i);
  // Sections after the erased one have moved down, so the whole index is rebuilt from their new
  // positions.
  FIndex.clear();
  for (size_t k = 0; k < FSections.size(); ++k)
    FIndex.insert(Fold(FSections[k].Name), static_cast<int>(k));
  return true;
}

// Stricter than lookup: case and order both count here. The number of skipped lines does not.
bool TKivoIniData::operator==(const TKivoIniData &other) const {
  if (FSections.size() != other.FSections.size())
    return false;
  for (size_t i = 0; i < FSections.size(); ++i)
    if (FSections[i].Name != other.FSections[i].Name || FSections[i].Keys != other.FSections[i].Keys)
      return false;
  return true;
}

// ---------------------------------------------------------------------------------------
// TKivoSettings

namespace {

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failure at any
// step leaves the old file as it was and raises an error.
void WriteFileAtomically(const QString &fileName, const QByteArray &bytes) {
  QSaveFile file(fileName);
  bool ok = file.open(QIODevice::WriteOnly);
  // Flushed before the commit, which does not notice that writing the buffered bytes
  // failed (a full disk) and would replace the settings with an empty file.
  ok = ok && file.write(bytes) == bytes.size() && file.flush();
  if (!ok)
    file.cancelWriting();
  if (!ok || !file.commit())
    KivoError(Trans("The settings file \"%1\" could not be written: %2").arg(fileName, file.errorString()));
}

// Reads decimal, or hexadecimal after "$", "0x" or "0X". On failure result is left untouched.
bool ParseInteger(QStringView s, int &result) {
  s = TrimBlanks(s);
  bool negative = false;
  if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
    negative = s.front() == u'-';
    s = s.sliced(1);
  }
  int base = 10;
  if (s.startsWith(u'$')) {
    base = 16;
    s = s.sliced(1);
  } else if (s.startsWith(u"0x") || s.startsWith(u"0X")) {
    base = 16;
    s = s.sliced(2);
  }
  // Catches a lone sign or prefix, and refuses a minus before hex because a bit pattern already
  // carries its sign.
  if (s.isEmpty() || (negative && base == 16))
    return false;
  // Colours and other bit patterns are written in hex as unsigned 32-bit values.
  const qint64 limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
  qint64 value = 0;
  for (const QChar c : s) {
    const int d = base == 16 ? HexDigit(c) : (c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1);
    if (d < 0)
      return false;
    // The limit is checked after each digit, so the 64-bit value never gets near overflow however
    // long the text is.
    value = value * base + d;
    if (value > limit)
      return false;
  }
  // Reinterprets the 32 bits as signed: $FFFFFFFF becomes -1, while $FF stays 255.
  if (base == 16)
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  result = static_cast<int>(negative ? -value : value);
  return true;
}

// Always uses the C locale, so a file reads the same whatever the user's language. Group
// separators are rejected, or "1,000" would be accepted as a thousand; infinities and NaN are
// refused too.
bool ParseFloat(QStringView s, double &result) {
  static const QLocale c = [] {
    QLocale l = QLocale::c();
    l.setNumberOptions(QLocale::RejectGroupSeparator);
    return l;
  }();
  bool ok = false;
  const double v = c.toDouble(TrimBlanks(s), &ok);
  if (!ok || !std::isfinite(v))
    return false;
  result = v;
  return true;
}

} // namespace

TKivoSettings::TKivoSettings() { Reload(); }

QString TKivoSettings::DefaultFileName() {
  // A relative path is ignored, since the file's place would then depend on the working directory.
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  const QString base = !xdg.isEmpty() && QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + QStringLiteral("/.config");
  return QDir::cleanPath(base + QStringLiteral("/kivo/kivo.ini"));
}

// Starts over from disk: unsaved changes, held locks and a pending save are dropped, and the file
// name is worked out again from the environment.
void TKivoSettings::Reload() {
  FData.Clear();
  FLocked.clear();
  FOriginal.clear();
  FReadError.clear();
  FSkippedLines = 0;
  FModified = FUpdating = FSavePending = FReadFailed = FProblemTold = FBackupWritten = false;
  FFileName = DefaultFileName();

  const QFileInfo info(FFileName);
  // A missing file is no failure: the store stays empty and Save may create the file.
  if (!info.exists())
    return;
  // Whatever we cannot read stays on disk untouched: an empty store is used and Save refuses
  // to replace the file, since that would throw away every setting the user has.
  auto fail = [this](const QString &why) {
    FReadFailed = true;
    FReadError = why;
    qWarning("kivo: settings file %s could not be read (%s); using defaults", qPrintable(FFileName), qPrintable(why));
  };
  QFile file(FFileName);
  QString why;
  if (!KivoOpenRegularFile(file, why)) {
    fail(why);
    return;
  }
  if (file.size() > MaxSettingsFileSize) {
    fail(Trans("it is larger than %1 MB").arg(MaxSettingsFileSize / (1024 * 1024)));
    return;
  }
  // Asks for one byte more than the limit, so a file that grew after the size check shows up as
  // too large instead of being cut short unnoticed.
  const QByteArray bytes = file.read(MaxSettingsFileSize + 1);
  if (file.error() != QFileDevice::NoError || bytes.size() > MaxSettingsFileSize) {
    fail(file.error() != QFileDevice::NoError ? file.errorString() : Trans("it grew while it was read"));
    return;
  }
  FData.Parse(bytes);
  FSkippedLines = FData.SkippedLines();
  if (FSkippedLines > 0) {
    // Kept so the first save can leave the damaged original beside the new file.
    FOriginal = bytes;
    qWarning("kivo: skipped %d damaged lines of settings file %s", FSkippedLines, qPrintable(FFileName));
  }
}

// Returns empty text when the load went well. The two problems cannot occur together, since a file
// that failed to read is never parsed.
QString TKivoSettings::LoadProblem() const {
  if (FReadFailed)
    return Trans("The settings file \"%1\" could not be read: %2. Kivo starts with its default settings and "
                 "leaves the file as it is; settings changed now are kept only until Kivo is closed.")
        .arg(FFileName, FReadError);
  if (FSkippedLines > 0)
    return Trans("%1 damaged lines of the settings file \"%2\" could not be read; their settings start with their "
                 "defaults. The damaged file is kept as \"%3\" when the settings are next saved.")
        .arg(FSkippedLines)
        .arg(FFileName, FFileName + QStringLiteral(".bak"));
  return QString();
}

void TKivoSettings::LockSection(const QString &section) {
  if (section.isEmpty())
    KivoError(Trans("A settings section needs a name."));
  // Locks nest: the newest name is the one in use, and unlocking brings back the one before. This
  // only selects a section; it is not a mutex.
  FLocked.append(section);
}

// Called from a destructor, so it must not raise; with nothing locked, as after a Reload, it does
// nothing.
void TKivoSettings::UnlockSection() noexcept {
  if (!FLocked.isEmpty())
    FLocked.removeLast();
}

QString TKivoSettings::LockedSection() const { return FLocked.isEmpty() ? QString() : FLocked.last(); }

// Every read or write of a key comes through here, so using one without a locked section raises an
// error. LockedSection is the form that returns empty text instead.
const QString &TKivoSettings::Section() const {
  if (FLocked.isEmpty())
    KivoError(Trans("No settings section is locked."));
  return FLocked.last();
}

// The default stands in only for a missing key; a stored empty value is returned as it is.
QString TKivoSettings::ReadString(const QString &key, const QString &defaultValue) const {
  const QString *value = FData.Find(Section(), key);
  return value ? *value : defaultValue;
}

// Text that is no number, or one outside the 32-bit range, gives the default just as a missing key
// does.
int TKivoSettings::ReadInteger(const QString &key, int defaultValue) const {
  const QString *value = FData.Find(Section(), key);
  int result = defaultValue;
  return value && ParseInteger(*value, result) ? result : defaultValue;
}

bool TKivoSettings::ReadBool(const QString &key, bool defaultValue) const {
  const QString *value = FData.Find(Section(), key);
  if (!value)
    return defaultValue;
  const QStringView s = TrimBlanks(*value);
  if (s.compare(u"true", Qt::CaseInsensitive) == 0)
    return true;
  if (s.compare(u"false", Qt::CaseInsensitive) == 0)
    return false;
  int number = 0;
  // Any number but zero is true, which covers the "1" and "0" that WriteBool writes; other words,
  // such as "yes", give the default.
  return ParseInteger(s, number) ? number != 0 : defaultValue;
}

double TKivoSettings::ReadFloat(const QString &key, double defaultValue) const {
  const QString *value = FData.Find(Section(), key);
  double result = defaultValue;
  return value && ParseFloat(*value, result) ? result : defaultValue;
}

bool TKivoSettings::ValueExists(const QString &key) const { return FData.Find(Section(), key) != nullptr; }

// The typed writers all end here. An empty key is refused because it would be saved as "=value", a
// line Parse skips as damaged.
void TKivoSettings::WriteString(const QString &key, const QString &value) {
  const QString &section = Section();
  if (key.isEmpty())
    KivoError(Trans("A settings key needs a name."));
  Changed(FData.Set(section, key, value));
}

void TKivoSettings::WriteInteger(const QString &key, int value) { WriteString(key, QString::number(value)); }

void TKivoSettings::WriteBool(const QString &key, bool value) {
  WriteString(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TKivoSettings::WriteFloat(const QString &key, double value) {
  // ParseFloat rejects such values, so one written here could never be read back.
  if (!std::isfinite(value))
    KivoError(Trans("The setting \"%1\" cannot hold the value %2.").arg(key).arg(value));
  // The shortest text that reads back as the same double, so 0.1 is stored as "0.1".
  WriteString(key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void TKivoSettings::DeleteKey(const QString &key) { Changed(FData.Remove(Section(), key)); }

TKivoSettingsValues TKivoSettings::ReadSectionValues() const { return FData.Values(Section()); }

QStringList TKivoSettings::ReadSection() const {
  QStringList keys;
  for (const auto &entry : FData.Values(Section()))
    keys.append(entry.first);
  return keys;
}

// Takes the section by name and needs no lock. If that section is locked, the lock stays and a
// later write creates the section again.
void TKivoSettings::EraseSection(const QString &section) { Changed(FData.RemoveSection(section)); }

bool TKivoSettings::SectionExists(const QString &section) const { return FData.HasSection(section); }

QStringList TKivoSettings::ReadSections() const { return FData.Sections(); }

// Holds back saves during a batch of changes; however many were asked for, one is made at the end.
// It is a plain flag, so nested batches are not counted: the first false ends them all.
void TKivoSettings::SetUpdating(bool value) {
  if (FUpdating == value)
    return;
  FUpdating = value;
  if (!value && FSavePending)
    Save();
}

// The modified flag is cleared only after the file is written, so when a step raises an error the
// changes still count as unsaved and a later call tries again.
void TKivoSettings::Save() {
  if (FUpdating) {
    FSavePending = true;
    return;
  }
  FSavePending = false;
  if (!FModified)
    return;
  if (FReadFailed) {
    // Once FProblemTold is set, the refusal is silent; the file is left alone either way.
    if (FProblemTold)
      return;
    KivoError(Trans("The settings file \"%1\" could not be read, so it is not overwritten.").arg(FFileName));
  }
  const QString folder = QFileInfo(FFileName).absolutePath();
  if (!QDir().mkpath(folder))
    KivoError(Trans("The settings folder \"%1\" could not be created.").arg(folder));
  // The damaged original is copied before the main file is replaced, so if the copy fails the
  // original is still in place. This happens once per load, and later saves leave the copy alone.
  if (!FOriginal.isEmpty() && !FBackupWritten) {
    WriteFileAtomically(FFileName + QStringLiteral(".bak"), FOriginal);
    FBackupWritten = true;
    FOriginal.clear();
  }
  WriteFileAtomically(FFileName, FData.Serialize());
  FModified = false;
}

// Parses text on its own, without touching the shared store or the file.
TKivoIniData TKivoSettings::ParseText(const QByteArray &text) {
  TKivoIniData data;
  data.Parse(text);
  return data;
}

// ---------------------------------------------------------------------------------------
// The process-wide store and its helpers

namespace {
TKivoSettings &Store() {
  // Built on the first call, which also reads the file, so code running during static
  // initialization of other files can use it.
  static TKivoSettings store;
  return store;
}
} // namespace

// Holds no state; its operators lead to the store, so creating this object does not load the file.
const TKivoSettingsAccess KivoSettings;

TKivoSettings *TKivoSettingsAccess::operator->() const { return &Store(); }
TKivoSettings &TKivoSettingsAccess::operator*() const { return Store(); }

void KivoSettingsReopen() { Store().Reload(); }

// Ties a lock to a scope. Unlocking removes the newest name, whichever it is, so these objects
// must end in the reverse of the order they were made, as local variables do. If an empty name
// raises here, the destructor does not run and nothing is unlocked.
TKivoSettingsLock::TKivoSettingsLock(const QString &section) { Store().LockSection(section); }
TKivoSettingsLock::~TKivoSettingsLock() { Store().UnlockSection(); }
