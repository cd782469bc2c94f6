// The settings store: INI round trips, the file's location, atomic saving, section locks,
// typed reads, and how a damaged or unreadable file is treated.
#include "kivo_test.h"

#include "kvcore/kverror.h"
#include "kvcore/kvsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Each helper works on the one global KivoSettings or straight on the file under ConfigDir().
// IniPath() holds while XDG_CONFIG_HOME names that folder, so a test that changes the variable
// puts it back before it ends.
class SettingsTest : public KivoTest {
protected:
  QString IniPath() const { return ConfigDir() + "/kivo/kivo.ini"; }

  // Goes round the store, so the values in memory stay as they were until KivoSettingsReopen()
  // loads the new bytes. A failed assertion here returns from the helper alone, and the test goes
  // on.
  void WriteRaw(const QByteArray &bytes) {
    ASSERT_TRUE(QDir().mkpath(ConfigDir() + "/kivo"));
    QFile f(IniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  // A file that cannot be opened gives an empty array, the same as an empty file. Comparing with
  // non-empty text therefore also proves that the file is there.
  static QByteArray ReadRaw(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Writes one value in its own locked section.
  static void Put(const QString &section, const QString &key, const QString &value) {
    // WriteString takes a key and no section: it writes into whichever section is locked. The
    // guard lets go on return, so a test can call Put again for another section.
    TKivoSettingsLock lock(section);
    KivoSettings->WriteString(key, value);
  }
  // The default is a text that no test stores, which keeps an absent key apart from one stored
  // with an empty value. The "empty value" round trip depends on this.
  static QString Get(const QString &section, const QString &key, const QString &def = "<missing>") {
    TKivoSettingsLock lock(section);
    return KivoSettings->ReadString(key, def);
  }
};

struct TRoundTripCase {
  const char *What;
  QString Section;
  QString Key;
  QString Value;
};

// Builds the string from single UTF-16 units, so a case can hold a NUL or half of a surrogate
// pair, which an ordinary string literal cannot carry reliably.
QString Utf16(std::initializer_list<char16_t> units) {
  QString s;
  for (char16_t u : units)
    s += QChar(u);
  return s;
}

// Each case needs a section of its own, also when case is ignored, because the test expects
// exactly one value in every section it reads back.
std::vector<TRoundTripCase> RoundTripCases() {
  return {
      {"plain", "Editor", "PropertyWidth", "75"},
      {"slashes", "Toolbar_/usr/lib", "a/b/c", "/home/user/x.kvp"},
      {"equals signs", "Sec=tion", "k=e=y", "=v=a=l="},
      {"comment starters", ";Section", ";key", ";value"},
      {"hash starters", "#Section", "#key", "# not a comment"},
      {"brackets", "[Sec]]tion[", "[key]", "[value]"},
      {"bracket key alone", "Brackets", "]", "["},
      {"leading and trailing spaces", "  Spaced  ", "  key  ", "  value  "},
      {"only spaces", "Spaces", " ", "   "},
      {"empty value", "Empty", "key", ""},
      {"line breaks", "Line\nBreak", "multi\r\nline", "one\ntwo\r\nthree\r"},
      {"tabs", "Tab\t", "\tkey", "value\t"},
      {"backslashes", "Back\\", "C:\\path\\", "\\\\server\\share\\"},
      {"escape look-alikes", "\\s\\n", "\\u0041", "\\=\\;\\[\\]\\t\\"},
      {"non-ASCII", "Einstellungen für Ränder", "日本語キー", "Grüße — ☃ 😀"},
      {"control characters", "Ctl", Utf16({u'a', 0x01, 0x1F, 0x7F}), Utf16({0x00, u'x', 0x00})},
      {"unpaired surrogates", "Sur", Utf16({0xD800, u'k'}), Utf16({u'v', 0xDC00, 0xDBFF})},
      {"noncharacters", "Non", Utf16({0xFFFF, 0xFFFE}), Utf16({0xFDD0, 0xD83F, 0xDFFF})},
      {"byte order mark", Utf16({0xFEFF}) + "Bom", Utf16({0xFEFF}), Utf16({0xFEFF, 0xFEFF})},
      {"shortcut pair", "ShortCuts", "Kivo@Save", "16467;83"},
  };
}

TEST_F(SettingsTest, SpecialKeysAndValuesSurviveARoundTrip) {
  const auto cases = RoundTripCases();
  for (const auto &c : cases)
    Put(c.Section, c.Key, c.Value);
  // Saving and then reopening makes the reads below come from the file. Without the reopen they
  // would be answered from memory and the escaping would go untested.
  KivoSettings->Save();
  KivoSettingsReopen();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(Get(c.Section, c.Key), c.Value);
    ASSERT_TRUE(KivoSettings->SectionExists(c.Section));
    TKivoSettingsLock lock(c.Section);
    // Get finds a key without regard to case, so the exact spelling is checked on the list. The
    // size check catches a line break or an equals sign that was written raw and split one entry
    // into more.
    const auto values = KivoSettings->ReadSectionValues();
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0].first, c.Key);
  }
  // Nothing the writer produced was taken for damage.
  EXPECT_EQ(TKivoSettings::ParseText(ReadRaw(IniPath())).SkippedLines(), 0);
}

TEST_F(SettingsTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
  Put("Editor", "PropertyWidth", "1");
  // Lands in the existing entry: the value becomes "2", while "Editor" and "PropertyWidth" stay as
  // first written and no second section or key appears.
  Put("EDITOR", "propertywidth", "2");
  EXPECT_EQ(Get("editor", "PROPERTYWIDTH"), "2");
  EXPECT_EQ(KivoSettings->ReadSections(), QStringList{"Editor"});
  TKivoSettingsLock lock("Editor");
  EXPECT_EQ(KivoSettings->ReadSection(), QStringList{"PropertyWidth"});
}

TEST_F(SettingsTest, XdgConfigHomeChoosesTheFile) {
  Put("S", "k", "first");
  KivoSettings->Save();
  // The store reports a cleaned path, so the expected one is cleaned in the same way before the
  // comparison.
  EXPECT_EQ(KivoSettings->FileName(), QDir::cleanPath(IniPath()));
  EXPECT_TRUE(QFileInfo::exists(IniPath()));

  QTemporaryDir other;
  ASSERT_TRUE(other.isValid());
  qputenv("XDG_CONFIG_HOME", other.path().toUtf8());
  // The reopen loads from the folder the variable names now. Nothing is carried over from the
  // first file, so "k" is missing until it is written again.
  KivoSettingsReopen();
  EXPECT_EQ(KivoSettings->FileName(), QDir::cleanPath(other.path() + "/kivo/kivo.ini"));
  EXPECT_EQ(Get("S", "k"), "<missing>");
  Put("S", "k", "second");
  KivoSettings->Save();
  EXPECT_TRUE(QFileInfo::exists(other.path() + "/kivo/kivo.ini"));

  qputenv("XDG_CONFIG_HOME", ConfigDir().toUtf8());
  KivoSettingsReopen();
  // Finding "first" again proves that the second save went to the other folder and left this file
  // alone.
  EXPECT_EQ(Get("S", "k"), "first");
}

TEST_F(SettingsTest, UnsetEmptyOrRelativeXdgConfigHomeFallsBackToDotConfig) {
  // The fallback is built from HOME, so the test points it at its own folder. The old value has to
  // come back at the end, since the environment is shared by the whole test process.
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", ConfigDir().toUtf8());
  const QString expected = QDir::cleanPath(ConfigDir() + "/.config/kivo/kivo.ini");
  // Both values count as if the variable were not set. A relative path taken literally would make
  // the file's place depend on the working directory.
  for (const char *xdg : {"", "relative/config"}) {
    SCOPED_TRACE(xdg);
    qputenv("XDG_CONFIG_HOME", xdg);
    EXPECT_EQ(TKivoSettings::DefaultFileName(), expected);
  }
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(TKivoSettings::DefaultFileName(), expected);
  KivoSettingsReopen();
  Put("S", "k", "v");
  KivoSettings->Save(); // creates the missing folders
  EXPECT_TRUE(QFileInfo::exists(expected));
  qputenv("HOME", oldHome);
  qputenv("XDG_CONFIG_HOME", ConfigDir().toUtf8());
}

TEST_F(SettingsTest, SaveReplacesTheWholeFileAndLeavesNoTemporaries) {
  // The values alone come to 200 * 100 = 20,000 bytes, so a tenth of the file is still over 2,000.
  // The small file that follows has 12 bytes, and old text left behind its end would show at once.
  for (int i = 0; i < 200; ++i)
    Put("Big", QString("Key%1").arg(i), QString(100, QChar('x')));
  KivoSettings->Save();
  const qint64 bigSize = QFileInfo(IniPath()).size();

  // Takes the section by name and needs no lock, unlike the reads and writes of single keys.
  KivoSettings->EraseSection("Big");
  Put("Small", "k", "v");
  KivoSettings->Save();
  const QByteArray text = ReadRaw(IniPath());
  EXPECT_LT(text.size(), bigSize / 10);
  EXPECT_EQ(text, QByteArray("[Small]\nk=v\n"));
  // Hidden files are listed too, so a temporary with a leading dot would also be found.
  EXPECT_EQ(QDir(ConfigDir() + "/kivo").entryList(QDir::Files | QDir::Hidden), QStringList{"kivo.ini"});
}

TEST_F(SettingsTest, SaveWritesOnlyWhenSomethingChanged) {
  KivoSettings->Save();
  EXPECT_FALSE(QFileInfo::exists(IniPath())) << "an untouched store creates no file";
  Put("S", "k", "v");
  EXPECT_TRUE(KivoSettings->Modified());
  KivoSettings->Save();
  EXPECT_FALSE(KivoSettings->Modified());
  // The write compares with what is stored: an equal value leaves the flag down, so a following
  // Save has nothing to do.
  Put("S", "k", "v");
  EXPECT_FALSE(KivoSettings->Modified()) << "rewriting the same value is no change";
}

TEST_F(SettingsTest, ReopenDropsUnsavedChanges) {
  Put("S", "saved", "1");
  KivoSettings->Save();
  // This value exists in memory alone. The reopen replaces the memory with the file's content and
  // does not save first.
  Put("S", "unsaved", "2");
  KivoSettingsReopen();
  EXPECT_EQ(Get("S", "saved"), "1");
  EXPECT_EQ(Get("S", "unsaved"), "<missing>");
}

TEST_F(SettingsTest, FailedSaveRaisesAndKeepsTheChanges) {
  // A file where the folder should be: the folder cannot be created, even for root.
  QFile blocker(ConfigDir() + "/kivo");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  // Opening for writing has already created the empty file, and that is all the test needs of it.
  blocker.close();
  Put("S", "k", "v");
  EXPECT_THROW(KivoSettings->Save(), EKivoError);
  // The flag must outlive the failure. The second Save below relies on it: it writes the value
  // without another Put once the way is free.
  EXPECT_TRUE(KivoSettings->Modified());
  ASSERT_TRUE(QFile::remove(ConfigDir() + "/kivo"));
  KivoSettings->Save();
  EXPECT_EQ(ReadRaw(IniPath()), QByteArray("[S]\nk=v\n"));
}

TEST_F(SettingsTest, UpdateFlagDefersTheSaveUntilItIsLowered) {
  KivoSettings->SetUpdating(true);
  Put("S", "k", "v");
  // While the flag is up, this call is only remembered. Lowering the flag carries it out, which is
  // why no further Save follows before the file is read.
  KivoSettings->Save();
  EXPECT_FALSE(QFileInfo::exists(IniPath()));
  KivoSettings->SetUpdating(false);
  EXPECT_EQ(ReadRaw(IniPath()), QByteArray("[S]\nk=v\n"));
}

TEST_F(SettingsTest, LockGuardUnlocksWhenAnExceptionPasses) {
  EXPECT_THROW(
      {
        TKivoSettingsLock lock("Editor");
        EXPECT_EQ(KivoSettings->LockedSection(), "Editor");
        throw std::runtime_error("read failed");
      },
      std::runtime_error);
  // Unwinding runs the guard's destructor before the exception is caught, so the section is free
  // again here. With a plain LockSection call the throw would have skipped the unlock.
  EXPECT_FALSE(KivoSettings->IsLocked());
}

// Locks form a stack. Both sections hold a key "k", so the value read shows which section is
// current.
TEST_F(SettingsTest, NestedLocksReturnToTheOuterSection) {
  TKivoSettingsLock outer("Outer");
  KivoSettings->WriteString("k", "outer");
  {
    TKivoSettingsLock inner("Inner");
    KivoSettings->WriteString("k", "inner");
  }
  EXPECT_EQ(KivoSettings->ReadString("k", ""), "outer");
  // The depth goes from 1 to 0 here, stays at 0 with the extra call, and returns to 1 with
  // LockSection below, so the guard's destructor finds a lock to release.
  KivoSettings->UnlockSection();
  KivoSettings->UnlockSection(); // one too many is harmless
  EXPECT_FALSE(KivoSettings->IsLocked());
  KivoSettings->LockSection("Outer"); // balances the guard's unlock
  // Get puts a third section lock on top of "Outer" and takes it off again, so the outer guard
  // still ends with its own section.
  EXPECT_EQ(Get("Inner", "k"), "inner");
}

TEST_F(SettingsTest, AccessOutsideALockAndEmptyNamesRaise) {
  EXPECT_THROW(KivoSettings->ReadString("k", ""), EKivoError);
  EXPECT_THROW(KivoSettings->ReadInteger("k", 0), EKivoError);
  EXPECT_THROW(KivoSettings->WriteString("k", "v"), EKivoError);
  EXPECT_THROW(KivoSettings->ReadSectionValues(), EKivoError);
  // An empty section name is refused when it is locked, an empty key when it is written. Neither
  // could be written as a header or line that the reader accepts.
  EXPECT_THROW(KivoSettings->LockSection(""), EKivoError);
  TKivoSettingsLock lock("S");
  EXPECT_THROW(KivoSettings->WriteString("", "v"), EKivoError);
  // Refused writes leave no trace, and locking a section that does not exist is not a change by
  // itself.
  EXPECT_FALSE(KivoSettings->Modified());
}

struct TIntCase {
  const char *Stored;
  int Expected;
};

TEST_F(SettingsTest, ReadIntegerParsesNumbersAndFallsBackOnGarbage) {
  const int def = 7;
  // Hexadecimal text may fill all 32 bits, so $FFFFFFFF is read as -1, while $100000000 needs a
  // 33rd bit and gives the default. Decimal text must fit an int: 2147483647 passes, 2147483648
  // gives 7. Spaces around the number are dropped, and a sign before $ is refused.
  const TIntCase cases[] = {
      {"42", 42},          {" -5 ", -5},       {"+3", 3},
      {"$FF", 255},        {"0xC08000", 0xC08000}, {"$FFFFFFFF", -1},
      {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<int>::min()},
      {"2147483648", def}, {"99999999999", def}, {"$100000000", def},
      {"abc", def},        {"12abc", def},     {"", def},
      {"-", def},          {"1.5", def},       {"-$10", def},
      {"٣", def}, // a digit of another script is not a decimal digit here
  };
  TKivoSettingsLock lock("Numbers");
  // A missing key takes the same way out as garbage, so callers cannot tell the two apart by the
  // result.
  EXPECT_EQ(KivoSettings->ReadInteger("missing", def), def);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Stored);
    KivoSettings->WriteString("k", QString::fromUtf8(c.Stored));
    EXPECT_EQ(KivoSettings->ReadInteger("k", def), c.Expected);
  }
}

TEST_F(SettingsTest, ReadBoolAcceptsNumbersAndWords) {
  // A number is true unless it is zero, so 2 and -1 count as true and 0x0 as false. Words are
  // compared without case and without the spaces around them. Other text, such as "yes", gives the
  // default.
  struct {
    const char *Stored;
    bool Expected;
  } const cases[] = {
      {"1", true}, {"0", false}, {"2", true}, {"-1", true}, {"true", true}, {"FALSE", false},
      {" True ", true}, {"yes", true /* default */}, {"", true /* default */}, {"0x0", false},
  };
  TKivoSettingsLock lock("Bools");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Stored);
    KivoSettings->WriteString("k", c.Stored);
    EXPECT_EQ(KivoSettings->ReadBool("k", true), c.Expected);
  }
  // The default must really be used: flip it for the garbage text.
  KivoSettings->WriteString("k", "maybe");
  EXPECT_FALSE(KivoSettings->ReadBool("k", false));
  // Booleans are written as the digits 1 and 0, not as words, although the reader takes both.
  KivoSettings->WriteBool("k", true);
  EXPECT_EQ(KivoSettings->ReadString("k", ""), "1");
  KivoSettings->WriteBool("k", false);
  EXPECT_EQ(KivoSettings->ReadString("k", ""), "0");
}

TEST_F(SettingsTest, ReadFloatParsesDotDecimalsOnly) {
  const double def = 0.5;
  // A comma is refused rather than skipped, so "1,5" cannot turn into 15 nor "1,000" into 1000.
  // Text for nan or inf and the overflowing 1e999 give the default, so a caller gets a finite
  // number.
  struct {
    const char *Stored;
    double Expected;
  } const cases[] = {
      {"0.01", 0.01}, {"25.4", 25.4}, {" 1e3 ", 1000}, {"-2.5", -2.5}, {"72", 72},
      {"1,5", def},   {"1,000", def}, {"abc", def},    {"", def},      {"nan", def},
      {"inf", def},   {"1e999", def}, {"0.5.1", def},
  };
  TKivoSettingsLock lock("Floats");
  EXPECT_EQ(KivoSettings->ReadFloat("missing", def), def);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Stored);
    KivoSettings->WriteString("k", c.Stored);
    // This comparison allows a few units in the last place. Exactness is tested by the typed
    // writes below.
    EXPECT_DOUBLE_EQ(KivoSettings->ReadFloat("k", def), c.Expected);
  }
}

TEST_F(SettingsTest, TypedWritesReadBackExactly) {
  // Values such as 1.0 / 3.0 need up to 17 significant digits to come back bit for bit, so a
  // writer with fewer digits fails here. Both loops below count to 6, the length of this array.
  const double floats[] = {0.1, 1.0 / 3.0, 25.4, -0.0, 1e-300, 123456789.125};
  {
    TKivoSettingsLock lock("Typed");
    for (int i = 0; i < 6; ++i)
      KivoSettings->WriteFloat(QString("f%1").arg(i), floats[i]);
    KivoSettings->WriteInteger("colour", 0xF0F0D0);
    KivoSettings->WriteInteger("negative", std::numeric_limits<int>::min());
    // The check comes before the key is stored: after two refused writes "bad" does not exist, not
    // even with an empty value. The reader would not accept such a number either.
    EXPECT_THROW(KivoSettings->WriteFloat("bad", std::nan("")), EKivoError);
    EXPECT_THROW(KivoSettings->WriteFloat("bad", HUGE_VAL), EKivoError);
    EXPECT_FALSE(KivoSettings->ValueExists("bad"));
  }
  KivoSettings->Save();
  KivoSettingsReopen();
  TKivoSettingsLock lock("Typed");
  // The default 99 is none of the stored numbers, so a value that was lost or could not be parsed
  // cannot pass as correct.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(KivoSettings->ReadFloat(QString("f%1").arg(i), 99), floats[i]) << i;
  EXPECT_EQ(KivoSettings->ReadInteger("colour", 0), 0xF0F0D0);
  EXPECT_EQ(KivoSettings->ReadInteger("negative", 0), std::numeric_limits<int>::min());
}

TEST_F(SettingsTest, SectionOperationsKeepOrder) {
  Put("B", "z", "1");
  Put("A", "y", "2");
  // "B" already exists, so the key joins it and "B" stays ahead of "A". Sections and keys keep the
  // order of their first write and are not sorted.
  Put("B", "a", "3");
  Put("B", "m", "4");
  Put("B", "z", "5"); // overwriting keeps the key's place
  {
    TKivoSettingsLock lock("B");
    const TKivoSettingsValues expected{{"z", "5"}, {"a", "3"}, {"m", "4"}};
    EXPECT_EQ(KivoSettings->ReadSectionValues(), expected);
    KivoSettings->DeleteKey("a");
    // Deleting a key that is absent does nothing and raises nothing.
    KivoSettings->DeleteKey("not there");
    const TKivoSettingsValues afterDelete{{"z", "5"}, {"m", "4"}};
    EXPECT_EQ(KivoSettings->ReadSectionValues(), afterDelete);
    EXPECT_FALSE(KivoSettings->ValueExists("a"));
    EXPECT_TRUE(KivoSettings->ValueExists("m"));
  }
  KivoSettings->Save();
  // A blank line stands between sections, and none follows the last one.
  EXPECT_EQ(ReadRaw(IniPath()), QByteArray("[B]\nz=5\nm=4\n\n[A]\ny=2\n"));

  // The lower-case name finds "B", as erasing ignores case like the lookups do.
  KivoSettings->EraseSection("b");
  EXPECT_FALSE(KivoSettings->SectionExists("B"));
  EXPECT_EQ(KivoSettings->ReadSections(), QStringList{"A"});
  {
    // An erased section can still be locked. It reads as empty and each key gives its default, as
    // with a section that was never written.
    TKivoSettingsLock lock("B");
    EXPECT_TRUE(KivoSettings->ReadSectionValues().isEmpty());
    EXPECT_EQ(KivoSettings->ReadString("z", "gone"), "gone");
  }
  Put("B", "new", "6"); // a section written again goes to the end
  KivoSettings->Save();
  KivoSettingsReopen();
  EXPECT_EQ(KivoSettings->ReadSections(), (QStringList{"A", "B"}));
}

TEST_F(SettingsTest, DamagedFileLoadsWhatItCanAndKeepsTheOriginal) {
  QByteArray damaged;
  damaged += "\xEF\xBB\xBF[Editor]\r\n";
  damaged += "PropertyWidth=90\r\n";
  damaged += "; a comment\n";
  // The length is given because the first byte is a NUL, and without it the literal would count as
  // empty. The 14 bytes include the line break.
  damaged += QByteArray("\x00\xFF\xFE garbage \x80\n", 14);
  damaged += QByteArray(3 * 1024 * 1024, 'G') + "\n"; // a huge line without a key
  damaged += "Good = kept \n";
  damaged += "Bad\xC3(=utf8\n";
  damaged += "[Designer\n"; // missing bracket: its keys must not land in "Editor"
  damaged += "GridColor=123\n";
  // A header without a name opens no section, so the key after it is dropped as well instead of
  // joining the section before.
  damaged += "[]\n";
  damaged += "Lost=1\n";
  damaged += "[Printing]\n";
  damaged += "AllowSetup=0\n";
  damaged += "=no key\n";
  damaged += "[Printing";
  WriteRaw(damaged);
  KivoSettingsReopen();

  EXPECT_EQ(KivoSettings->ReadSections(), (QStringList{"Editor", "Printing"}));
  {
    TKivoSettingsLock lock("Editor");
    const TKivoSettingsValues expected{{"PropertyWidth", "90"}, {"Good", "kept"}};
    EXPECT_EQ(KivoSettings->ReadSectionValues(), expected);
  }
  {
    TKivoSettingsLock lock("Printing");
    EXPECT_FALSE(KivoSettings->ReadBool("AllowSetup", true));
  }
  // The nine are the garbage bytes, the huge line, the invalid UTF-8, "[Designer" and its key,
  // "[]" and its key, the line without a key name, and the cut-off last header. The comment line
  // is not counted.
  EXPECT_EQ(TKivoSettings::ParseText(damaged).SkippedLines(), 9);

  // The store needs a real change here, since an unmodified one would not write at all.
  Put("Editor", "PropertyWidth", "91");
  KivoSettings->Save();
  EXPECT_EQ(ReadRaw(IniPath() + ".bak"), damaged) << "the damaged original is kept beside the new file";
  // The comment and the damaged lines are gone from the new file, so from now on the backup is the
  // one place that still holds them.
  EXPECT_EQ(ReadRaw(IniPath()), QByteArray("[Editor]\nPropertyWidth=91\nGood=kept\n\n[Printing]\nAllowSetup=0\n"));

  // The backup is written once: a second save does not replace it with the clean file.
  Put("Editor", "PropertyWidth", "92");
  KivoSettings->Save();
  EXPECT_EQ(ReadRaw(IniPath() + ".bak"), damaged);
}

TEST_F(SettingsTest, HandWrittenFileIsReadLeniently) {
  WriteRaw("  [ Editor ]  \n\tkey\t=\tvalue with spaces inside\t\n# comment\npath=C:\\temp\\new\n"
           "dup=1\nDUP=2\n[editor]\nmore=3\n");
  KivoSettingsReopen();
  TKivoSettingsLock lock("Editor");
  // Escapes the writer uses are honoured; unknown ones stay as written.
  EXPECT_EQ(KivoSettings->ReadString("path", ""), QString("C:") + QChar('\t') + "emp" + QChar('\n') + "ew");
  EXPECT_EQ(KivoSettings->ReadString("key", ""), "value with spaces inside");
  // "DUP" names the same key as "dup". The later value wins, while the first spelling and place
  // remain, as the key list below shows.
  EXPECT_EQ(KivoSettings->ReadString("dup", ""), "2");
  // The second header differs only in case, so it continues the first section instead of starting
  // another or replacing it.
  EXPECT_EQ(KivoSettings->ReadString("more", ""), "3");
  EXPECT_EQ(KivoSettings->ReadSection(), (QStringList{"key", "path", "dup", "more"}));
  WriteRaw("[S]\nunknown=\\q\\x41\\u12\\\n");
  KivoSettingsReopen();
  EXPECT_EQ(Get("S", "unknown"), "\\q\\x41\\u12\\");
}

TEST_F(SettingsTest, UnreadableFileIsNeverOverwritten) {
  // A folder in the file's place cannot be read as a file, whoever runs the test.
  ASSERT_TRUE(QDir().mkpath(IniPath()));
  // Loading does not raise. The store starts empty and hands out defaults, and the trouble
  // surfaces when something is to be saved.
  KivoSettingsReopen();
  EXPECT_TRUE(KivoSettings->ReadSections().isEmpty());
  EXPECT_EQ(Get("S", "k", "default"), "default");
  Put("S", "k", "v");
  // The store has no idea what the unread file holds, so writing its own few values over it could
  // destroy the rest.
  EXPECT_THROW(KivoSettings->Save(), EKivoError);
  EXPECT_TRUE(QFileInfo(IniPath()).isDir());
}

// Needs no fixture: parsing and serializing work on text alone and touch neither a file nor the
// global store.
TEST(SettingsIniTest, ParsedTextSurvivesItsOwnWriter) {
  // Inputs that once looked risky for the reader: each must parse, and what it yields must
  // come back unchanged through the writer.
  const QByteArray inputs[] = {
      "[a]\nk=\\", "[a\\]\nk=v", "[a\\\\]\nk=v", "[\\]]\n\\==\\=", "[x]\n\\u0000=\\uD800",
      "[x]\n k = \\s", "[x]\r\r\nk=v\r", QByteArray("[x]\nk=\0v", 8), "[x]\n\\;=1\n;=2",
      "[x]\nk\\=v", "[\xEF\xBB\xBF]\nk=v", "[ ]\nk=v", "[x]\n=",
  };
  for (const QByteArray &input : inputs) {
    SCOPED_TRACE(input.toStdString());
    // The first parse may skip lines, as with "=", which has no key. Its skip count is therefore
    // not checked, only that of the second parse, which reads the writer's own text.
    const TKivoIniData first = TKivoSettings::ParseText(input);
    const TKivoIniData second = TKivoSettings::ParseText(first.Serialize());
    EXPECT_TRUE(first == second);
    EXPECT_EQ(second.SkippedLines(), 0);
  }
}

} // namespace
