// The language files' readers and lookup, kivo-lang's template, build and round trip, and
// the language step of environment creation.

#include "environment_fixture.h"

#include "kivolang.h"
#include "languagewriter.h"
#include "placeholders.h"
#include "sourcetexts.h"

#include "context/kideenvironmentprefs.h"
#include "kvcore/kvcmhuff.h"
#include "kvcore/kverror.h"
#include "kvcore/kvstream.h"
#include "kvcore/kvtrans.h"
#include "language/languagefile.h"
#include "language/loadlanguage.h"
#include "language/transtables.h"

#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A file's values as stored: coded with the core's coder.
QByteArray Stored(const QByteArray &values) {
  // The callbacks handed to Compress capture nothing, so they reach the streams through these
  // static pointers. A call must set both before it compresses, because they still point at the
  // previous call's streams, which are gone. Two calls must not overlap.
  static TMemoryStream *in = nullptr, *out = nullptr;
  TMemoryStream source(values), target;
  in = &source;
  out = &target;
  Compress(8, 13, [](void *b, std::uint16_t n) { return static_cast<std::uint16_t>(in->Read(b, n)); },
           [](const void *b, std::uint16_t n) { return static_cast<std::uint16_t>(out->Write(b, n)); });
  return target.ToByteArray();
}

// A base table of texts in the given sort order, layout 0 or 1.
QByteArray BaseTable(const QStringList &texts, const std::vector<std::uint16_t> &order, std::uint8_t layout = 1,
                     std::int32_t count = -1) {
  // Writes the values in file order: the number 1, the entry count, the sort order, the layout
  // byte, then the texts. A negative count stands for the true number of texts. Any other count is
  // written as given, so 70000 with 6 texts claims far more entries than follow.
  TMemoryStream values;
  TStreamHelper out(values);
  out.WriteInteger(1);
  out.WriteInteger(count < 0 ? static_cast<std::int32_t>(texts.size()) : count);
  // The entry numbers count from 1 and are written unchecked, so a case can pass one twice or one
  // past the count.
  for (std::uint16_t n : order)
    out.Write16(n);
  out.WriteByte(layout);
  for (const QString &t : texts) {
    out.WriteString(t);
    // Layout 1 puts five more values after a text, the first of which reads back as BaseFlags 7.
    // Layout 0 goes straight on to the next text, and the details then read back as zero or empty.
    if (layout == 1) {
      out.WriteInteger(7);
      out.WriteString(QStringLiteral("notes"));
      out.WriteString(QStringLiteral("file.cpp:1"));
      out.WriteString(QString());
      out.WriteInteger(20250101);
    }
  }
  return Stored(values.ToByteArray());
}

// The file carries no count: the n-th translation belongs to the n-th text of the base table read
// before it. A list shorter than the base table therefore gives a file that ends too early. An
// untranslated text still needs its empty string, or the translations after it would move to the
// wrong texts.
QByteArray LanguageFile(const QString &name, const QStringList &translations, std::uint8_t layout = 1) {
  TMemoryStream values;
  TStreamHelper out(values);
  out.WriteInteger(1);
  out.WriteByte(0);
  out.WriteString(name);
  out.WriteString(QStringLiteral("(c)"));
  out.WriteString(QString());
  out.WriteInteger(0);
  out.WriteByte(layout);
  for (const QString &t : translations) {
    out.WriteString(t);
    // These details belong to layout 1 alone. The string reads back as TransNotes, and with layout
    // 0 it reads back empty.
    if (layout == 1) {
      out.WriteInteger(3);
      out.WriteString(QStringLiteral("checked"));
      out.WriteInteger(20250101);
    }
  }
  return Stored(values.ToByteArray());
}

// The sort order of texts as the lookup compares them.
std::vector<std::uint16_t> Order(const QStringList &texts) {
  std::vector<std::uint16_t> order;
  // The numbers start at 1, as the file wants them, so the comparison below takes 1 off to index
  // the list. Six texts start out as 1 to 6 and are then rearranged.
  for (int i = 0; i < texts.size(); ++i)
    order.push_back(static_cast<std::uint16_t>(i + 1));
  // The reader refuses an order that does not ascend, so the sort has to use TransCompare and not
  // the plain string order.
  std::sort(order.begin(), order.end(),
            [&](std::uint16_t a, std::uint16_t b) { return TransCompare(texts[a - 1], texts[b - 1]) < 0; });
  return order;
}

// msgfmt's verdict on a PO text, warnings included; empty when it is clean.
QString Msgfmt(const QString &file) {
  // A missing tool gives a text, not the empty verdict, so the callers that expect an empty string
  // fail with the reason instead of passing unchecked.
  if (QStandardPaths::findExecutable(QStringLiteral("msgfmt")).isEmpty())
    return QStringLiteral("msgfmt is not installed (scripts/setup-debian.sh installs gettext)");
  QProcess p;
  // The compiled catalogue goes to /dev/null because just the messages and the exit code matter
  // here.
  p.start(QStringLiteral("msgfmt"), {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), file});
  p.waitForFinished();
  const QString out = QString::fromUtf8(p.readAllStandardError());
  // A warning leaves the exit code at 0 but writes to standard error, so both are tested. The code
  // is appended so that a failure without output still gives a text, for example "1".
  return p.exitCode() == 0 && out.isEmpty() ? QString() : out + QString::number(p.exitCode());
}

// The texts are not in sorted order, mix upper and lower case at their start, and end with one
// that has no translation, so the sort order and the fallback both matter in a lookup.
const QStringList Texts = {QStringLiteral("&File"), QStringLiteral("Open"), QStringLiteral("Zoom %1%"),
                           QStringLiteral("apple"), QStringLiteral("Banana"), QStringLiteral("Untranslated")};
// Matches Texts position by position. The empty last string makes the lookup of "Untranslated"
// give back the text itself.
const QStringList German = {QStringLiteral("&Datei"), QStringLiteral("Öffnen"), QStringLiteral("Zoom %1%"),
                            QStringLiteral("Apfel"), QStringLiteral("Banane"), QString()};

TEST(TransTablesTest, ALookupFindsEveryTextAndOnlyItsExactSpelling) {
  TTransTables t;
  t.ReadBaseTable(BaseTable(Texts, Order(Texts)));
  t.ReadLanguageTable(LanguageFile(QStringLiteral("Deutsch"), German));
  EXPECT_EQ(t.Header().Name, QStringLiteral("Deutsch"));
  // Entries count from 1, so Entry(1) is "&File", the first of Texts, and Entry(2) is "Open".
  EXPECT_EQ(t.Entry(1).BaseFlags, 7);
  EXPECT_EQ(t.Entry(1).BaseLocation, QStringLiteral("file.cpp:1"));
  EXPECT_EQ(t.Entry(2).TransNotes, QStringLiteral("checked"));
  // The loop goes through the whole table, not one sample, because a wrong step in a search over
  // the sort order could miss just some of the texts.
  for (int i = 0; i < Texts.size(); ++i)
    EXPECT_EQ(t.Lookup(Texts[i]), German[i].isEmpty() ? Texts[i] : German[i]) << Texts[i].toStdString();
  EXPECT_EQ(t.Lookup(QStringLiteral("Not in the table")), QStringLiteral("Not in the table"));
  EXPECT_EQ(t.Lookup(QStringLiteral("open")), QStringLiteral("open")) << "a case-only difference is no match";
  EXPECT_EQ(t.Lookup(QStringLiteral("APPLE")), QStringLiteral("APPLE"));
  EXPECT_EQ(TTransTables().Lookup(QStringLiteral("Open")), QStringLiteral("Open")) << "no table";
}

TEST(TransTablesTest, LayoutZeroStillTranslatesWithEmptyDetails) {
  TTransTables t;
  t.ReadBaseTable(BaseTable(Texts, Order(Texts), 0));
  t.ReadLanguageTable(LanguageFile(QStringLiteral("Deutsch"), German, 0));
  EXPECT_EQ(t.Lookup(QStringLiteral("Open")), QStringLiteral("Öffnen"));
  EXPECT_EQ(t.Entry(1).BaseFlags, 0);
  EXPECT_TRUE(t.Entry(1).BaseNotes.isEmpty());
  EXPECT_TRUE(t.Entry(2).TransNotes.isEmpty());
  // The name can be read from the language file alone, without a base table and in either layout.
  EXPECT_EQ(ReadLanguageNameFrom(LanguageFile(QStringLiteral("Deutsch"), German, 0)), QStringLiteral("Deutsch"));
}

// What describes the case and Says is a part of the message expected. Bytes is a function so that
// the file is built when its case runs; the one above the size limit would otherwise take its
// memory for the whole run.
struct TBadFile {
  const char *What;
  std::function<QByteArray()> Bytes;
  const char *Says;
};

class BadBaseTableTest : public ::testing::TestWithParam<TBadFile> {};

// A good pair of files is read first, so that the refused table has something to spoil. The count
// and a translated lookup then show that the read left nothing half replaced.
TEST_P(BadBaseTableTest, IsRefusedAndTheTablesStayAsTheyWere) {
  TTransTables t;
  t.ReadBaseTable(BaseTable(Texts, Order(Texts)));
  t.ReadLanguageTable(LanguageFile(QStringLiteral("Deutsch"), German));
  try {
    // A read that returns normally is the failure. FAIL leaves the test at once, so the checks
    // after the catch run just when the table was refused.
    t.ReadBaseTable(GetParam().Bytes());
    FAIL() << "read";
  } catch (const EKivoError &e) {
    EXPECT_TRUE(e.Message().contains(QLatin1String(GetParam().Says))) << e.Message().toStdString();
  }
  EXPECT_EQ(t.Count(), Texts.size());
  EXPECT_EQ(t.Lookup(QStringLiteral("Open")), QStringLiteral("Öffnen"));
}

// The first two cases and the empty one spoil the coded bytes. The others are coded correctly and
// carry wrong values, so they get past the unpacking to the checks behind it. The two false counts
// meet different checks: 70000 is over the limit of 65535, while 5000 is within it but more than
// the data can hold.
const TBadFile BadBaseTables[] = {
    {"damaged", [] { QByteArray b = BaseTable(Texts, Order(Texts)); b[b.size() / 2] = char(b[b.size() / 2] ^ 0x55); b[3] = 0; return b; }, "damaged"},
    {"truncated", [] { return BaseTable(Texts, Order(Texts)).left(20); }, "ends too early"},
    {"cut after its sort order",
     [] {
       QByteArray values;
       TMemoryStream s;
       TStreamHelper out(s);
       // Written by hand because BaseTable writes complete texts. With layout 0 the second text
       // follows the first directly: "a" reads well, then the length 40 promises bytes that the
       // values do not have. The coding itself is whole, so the message differs from that of a
       // truncated file.
       out.WriteInteger(1);
       out.WriteInteger(2);
       out.Write16(1);
       out.Write16(2);
       out.WriteByte(0);
       out.WriteString(QStringLiteral("a"));
       out.WriteIndex(40); // a text of 40 bytes, which are not there
       return Stored(s.ToByteArray());
     },
     "Unexpected end"},
    {"badly ordered", [] { std::vector<std::uint16_t> o = Order(Texts); std::swap(o[0], o[1]); return BaseTable(Texts, o); }, "not ascending"},
    {"with an entry twice in its sort order", [] { std::vector<std::uint16_t> o = Order(Texts); o[1] = o[0]; return BaseTable(Texts, o); }, "twice"},
    {"with an entry number past its count", [] { std::vector<std::uint16_t> o = Order(Texts); o[0] = 99; return BaseTable(Texts, o); }, "numbered 1 to 6"},
    {"with a text twice", [] { const QStringList t = {QStringLiteral("a"), QStringLiteral("a")}; return BaseTable(t, {1, 2}); }, "not ascending"},
    {"claiming more than 65,535 entries", [] { return BaseTable(Texts, Order(Texts), 1, 70000); }, "at most 65535"},
    {"claiming more entries than it holds", [] { return BaseTable(Texts, Order(Texts), 1, 5000); }, "more than its data"},
    {"unpacking to more than 64 MB", [] { return Stored(QByteArray(KideMaxLanguageDataSize + 1, '\0')); }, "unpacks to more than"},
    {"empty", [] { return QByteArray(); }, "ends too early"},
};
INSTANTIATE_TEST_SUITE_P(Files, BadBaseTableTest, ::testing::ValuesIn(BadBaseTables), KivoCaseNameOf<TBadFile>);

TEST(TransTablesTest, ATruncatedLanguageFileIsRefusedAndKeepsTheTranslations) {
  TTransTables t;
  t.ReadBaseTable(BaseTable(Texts, Order(Texts)));
  t.ReadLanguageTable(LanguageFile(QStringLiteral("Deutsch"), German));
  // The header of this file is whole and names another language, but 3 translations cannot serve 6
  // entries. The name must stay "Deutsch" as well, so the header may not be taken over before the
  // translations have been read.
  EXPECT_THROW(t.ReadLanguageTable(LanguageFile(QStringLiteral("Français"), German.mid(0, 3))), EKivoError);
  EXPECT_EQ(t.Header().Name, QStringLiteral("Deutsch"));
  EXPECT_EQ(t.Lookup(QStringLiteral("Open")), QStringLiteral("Öffnen"));
}

// ---------------------------------------------------------------------------------------
// kivo-lang

TEST(KivoLangTest, ExtractsTheTextsOfEveryFormOfCall) {
  TSourceTexts texts;
  // The sample mixes texts to take with strings to leave. Joined literals count as one text, and
  // both branches of a condition are taken. The include, the comment, the object name, the
  // unmarked table string, the setting key and the brackets around "none" must not appear.
  ExtractSourceTexts(QStringLiteral("a.cpp"), QStringLiteral(R"SRC(
#include "not/a/text.h"
// Trans("not in a comment")
void F() {
  Trans("Plain");
  Trans(QStringLiteral("Wrapped %1")).arg(x);
  label->setText(QStringLiteral("Set " "joined"));
  auto *m = new QMenu(QStringLiteral("&File"), this);
  box->setToolTip(flag ? QStringLiteral("Yes tip") : QStringLiteral("No tip"));
  NewItem(menu, "ObjectNameMI", QStringLiteral("Cu&t"), &F::Cut);
  const char *const Table[] = {Translatable("In a table"), "NotMarked"};
  KivoSettings->ReadInteger(QStringLiteral("SettingKey"), 0);
  setText(QStringLiteral("(") + Trans(QStringLiteral("none")) + QStringLiteral(")"));
  Trans("Open");
}
)SRC"),
                     texts);
  // The comparison is with an ordered list, so the texts must also come in the order in which the
  // source has them.
  QStringList found;
  for (const TSourceText &t : texts.Texts())
    found << t.Text;
  EXPECT_EQ(found, (QStringList{QStringLiteral("Plain"), QStringLiteral("Wrapped %1"), QStringLiteral("Set joined"),
                                QStringLiteral("&File"), QStringLiteral("Yes tip"), QStringLiteral("No tip"),
                                QStringLiteral("Cu&t"), QStringLiteral("In a table"), QStringLiteral("none"),
                                QStringLiteral("Open")}));
  EXPECT_EQ(texts.Texts().front().Locations, QStringList{QStringLiteral("a.cpp:5")});
}

TEST(KivoLangTest, TheTemplateOfTheSourcesHoldsTheirTexts) {
  const TPoFile templ = MakeTemplate(ExtractAllTexts(QStringLiteral(KIVO_SOURCE_DIR)));
  for (const char *text : {"&File", "Align Left Edges", "Zoom %1%", "Base (English)", "The text printed.",
                           "Primary Color (dbl-click to edit)", "AutoSize property"})
    EXPECT_NE(templ.Find(QString::fromUtf8(text)), nullptr) << text;
  // Stops the test here if the entry is not found, since the next line uses the pointer.
  ASSERT_NE(templ.Find(QStringLiteral("Zoom %1%")), nullptr);
  EXPECT_EQ(templ.Find(QStringLiteral("Zoom %1%"))->Flags, QStringList{QStringLiteral("qt-format")});
  EXPECT_EQ(templ.Find(QStringLiteral("EnvironmentSection")), nullptr);
}

TEST(KivoLangTest, ATranslationMustKeepPlaceholdersAndAccelerator) {
  struct TCase {
    const char *Source, *Translation;
    bool Fine;
  };
  // Numbered placeholders may change places, as in "%2: %1 öffnen", but "%s" and "%d" may not,
  // because they take their arguments in order. A source with one accelerator needs exactly one in
  // the translation. "&&" is a literal ampersand and does not count, and the lone percent sign of
  // "100%" is no placeholder.
  const TCase cases[] = {
      {"Open %1 of %2", "%2: %1 öffnen", true},  {"Open %1", "Öffnen", false},
      {"Loading %s...", "Lade %s...", true},     {"%s of %d", "%d von %s", false},
      {"&File", "&Datei", true},                  {"&File", "Datei", false},
      {"&File", "&Da&tei", false},                {"Save && Close", "Speichern && schließen", true},
      {"\"%0:s\" in %1:s", "%1:s: \"%0:s\"", true}, {"100%", "100 %", true},
  };
  for (const TCase &c : cases)
    EXPECT_EQ(TranslationProblem(QString::fromUtf8(c.Source), QString::fromUtf8(c.Translation)).isEmpty(), c.Fine)
        << c.Source << " / " << c.Translation;
}

// Runs kivo-lang inside the test process on files in a temporary folder that goes away with the
// fixture. Run returns the exit code and collects the messages in Errors, which the tests print
// when a step fails.
class KivoLangFilesTest : public ::testing::Test {
protected:
  QString Path(const char *name) const { return FDir.filePath(QLatin1String(name)); }
  void Write(const char *name, const QByteArray &text) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // A file that cannot be opened reads as empty, so the check that follows in the test has to
  // notice it.
  static QByteArray Read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  int Run(const QStringList &args) { return KivoLangMain(args, Errors); }
  QTemporaryDir FDir;
  QString Errors;
};

TEST_F(KivoLangFilesTest, ATemplateBuildsIntoFilesThatReadBackAsTheSamePo) {
  // The source lies below the folder given as root, so the reference must come out relative to
  // that root, as "shell/a.cpp:1".
  QDir(FDir.path()).mkpath(QStringLiteral("src/shell"));
  Write("src/shell/a.cpp", "void F() { Trans(\"&File\"); new QLabel(QStringLiteral(\"Open %1\")); Trans(\"Loading %s...\"); }\n");
  ASSERT_EQ(Run({QStringLiteral("extract"), QStringLiteral("--root"), Path("src"), QStringLiteral("-o"), Path("t.pot")}), 0)
      << Errors.toStdString();
  EXPECT_EQ(Msgfmt(Path("t.pot")), QString());
  const TPoFile templ = ReadPo(Read(Path("t.pot")), Path("t.pot"));
  ASSERT_EQ(templ.Entries.size(), 3u);
  EXPECT_EQ(templ.Entries[0].References, QStringList{QStringLiteral("shell/a.cpp:1")});

  // The template becomes a German file with two of its three entries translated. The third stays
  // empty to show that a gap survives the whole way and that its lookup gives the English text.
  TPoFile de = templ;
  de.Header.Str = PoHeader(QStringLiteral("de"), QStringLiteral("Deutsch"));
  de.Entries[0].Str = QStringLiteral("&Datei");
  de.Entries[0].TranslatorComments = {QStringLiteral("checked")};
  de.Entries[1].Str = QStringLiteral("%1 öffnen");
  Write("de.po", WritePo(de));
  EXPECT_EQ(Msgfmt(Path("de.po")), QString());
  ASSERT_EQ(Run({QStringLiteral("base"), Path("t.pot"), QStringLiteral("-o"), Path("BASE.RLF")}), 0) << Errors.toStdString();
  // The language file stores translations by position, so it is built against the same template as
  // the base table. Another template could pair them with the wrong texts.
  ASSERT_EQ(Run({QStringLiteral("language"), Path("de.po"), QStringLiteral("--template"), Path("t.pot"),
                 QStringLiteral("-o"), Path("de.rlf")}),
            0)
      << Errors.toStdString();

  TTransTables t;
  t.LoadBaseTable(Path("BASE.RLF"));
  t.LoadLanguageTable(Path("de.rlf"));
  EXPECT_EQ(t.Lookup(QStringLiteral("&File")), QStringLiteral("&Datei"));
  EXPECT_EQ(t.Lookup(QStringLiteral("Loading %s...")), QStringLiteral("Loading %s...")) << "untranslated";
  EXPECT_EQ(ReadLanguageName(Path("de.rlf")), QStringLiteral("Deutsch"));

  // The way back needs both binary files: the texts and references come from the base table, the
  // translations and their notes from the language file.
  ASSERT_EQ(Run({QStringLiteral("po"), Path("BASE.RLF"), Path("de.rlf"), QStringLiteral("-o"), Path("back.po")}), 0);
  EXPECT_EQ(Msgfmt(Path("back.po")), QString());
  const TPoFile back = ReadPo(Read(Path("back.po")), Path("back.po"));
  // Equal sizes come first, since the loop uses one index for both lists.
  ASSERT_EQ(back.Entries.size(), de.Entries.size());
  for (size_t i = 0; i < de.Entries.size(); ++i) {
    EXPECT_EQ(back.Entries[i].Id, de.Entries[i].Id);
    EXPECT_EQ(back.Entries[i].Str, de.Entries[i].Str);
    EXPECT_EQ(back.Entries[i].References, de.Entries[i].References);
    EXPECT_EQ(back.Entries[i].Flags, de.Entries[i].Flags);
    EXPECT_EQ(back.Entries[i].TranslatorComments, de.Entries[i].TranslatorComments);
  }
  EXPECT_EQ(back.HeaderField(QStringLiteral("X-Kivo-Language-Name")), QStringLiteral("Deutsch"));
}

TEST_F(KivoLangFilesTest, ABrokenPlaceholderIsRefusedWithItsLine) {
  Write("t.pot", WritePo(TPoFile{{{}, {}, {}, {}, QString(), PoHeader()}, {TPoEntry{{}, {}, {}, {}, QStringLiteral("Open %1"), QString()}}}));
  Write("de.po", "msgid \"\"\nmsgstr \"Language: de\\nX-Kivo-Language-Name: Deutsch\\n\"\n\n"
                 "msgid \"Open %1\"\n"
                 "msgstr \"Öffnen\"\n");
  EXPECT_EQ(Run({QStringLiteral("language"), Path("de.po"), QStringLiteral("--template"), Path("t.pot"),
                 QStringLiteral("-o"), Path("de.rlf")}),
            1);
  EXPECT_TRUE(Errors.contains(Path("de.po") + QStringLiteral(":5: the placeholders"))) << Errors.toStdString();
  // A refused translation must leave no output file behind that a later step could take for a
  // finished one.
  EXPECT_FALSE(QFile::exists(Path("de.rlf")));
}

// ---------------------------------------------------------------------------------------
// The shipped translations

class ShippedLanguageTest : public ::testing::TestWithParam<const char *> {};

// Checks the language files as built, and msgfmt then checks the PO file they come from. The texts
// without a translation are collected first, so one run lists them together.
TEST_P(ShippedLanguageTest, TranslatesEveryTextOfTheSources) {
  TTransTables t;
  t.LoadBaseTable(QStringLiteral(KIVO_BINARY_DIR "/bin/BASE.RLF"));
  t.LoadLanguageTable(QStringLiteral(KIVO_BINARY_DIR "/bin/") + QLatin1String(GetParam()) + QStringLiteral(".rlf"));
  QStringList missing;
  // Entry numbers run from 1 up to and including Count().
  for (std::int32_t n = 1; n <= t.Count(); ++n)
    if (t.Entry(n).TransText.isEmpty())
      missing << t.Entry(n).BaseText;
  EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts without a translation in po/" << GetParam() << ".po:\n"
                                 << missing.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Msgfmt(QStringLiteral(KIVO_SOURCE_DIR "/po/") + QLatin1String(GetParam()) + QStringLiteral(".po")),
            QString());
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguageTest, ::testing::Values("de", "fr"));

// ---------------------------------------------------------------------------------------
// The language step of environment creation

class LoadLanguageTest : public EnvironmentTest {
protected:
  // Puts the files in place and stores the choice before the environment is created, because
  // creation is the step that reads them.
  void BeforeEnvironment() override {
    QFile::copy(QStringLiteral(KIVO_BINARY_DIR "/bin/BASE.RLF"), ConfigDir() + QStringLiteral("/BASE.RLF"));
    QFile::copy(QStringLiteral(KIVO_BINARY_DIR "/bin/de.rlf"), ConfigDir() + QStringLiteral("/de.rlf"));
    QFile::copy(QStringLiteral(KIVO_BINARY_DIR "/bin/fr.rlf"), ConfigDir() + QStringLiteral("/fr.rlf"));
    QFile damaged(ConfigDir() + QStringLiteral("/damaged.rlf"));
    if (damaged.open(QIODevice::WriteOnly))
      damaged.write(QFile(ConfigDir() + QStringLiteral("/de.rlf")).exists() ? QByteArray("not coded at all") : QByteArray());
    // A null Chosen stores nothing, as at a first start. An empty string that is not null is
    // stored and means that English was chosen, so isNull must not become isEmpty here.
    if (!Chosen.isNull()) {
      TKivoSettingsLock lock(QStringLiteral("Environment"));
      KivoSettings->WriteString(QStringLiteral("LangFile"), Chosen);
    }
  }
  void TearDown() override {
    // Trans is global and outlives the environment. Setting it back after the teardown keeps the
    // language of one test out of the next.
    EnvironmentTest::TearDown();
    Trans = &TransIdentity;
  }
  // The menu is found by its object name, since its title is the very thing that changes with the
  // language.
  static QString MenuTitle() { return Form()->findChild<QMenu *>(QStringLiteral("Edit1"))->title(); }
  QString Chosen;
};

// Chosen has to be set before the inherited SetUp, which creates the environment. The sibling
// classes below keep the same order.
class GermanChosenTest : public LoadLanguageTest {
  void SetUp() override {
    Chosen = QStringLiteral("de.rlf");
    LoadLanguageTest::SetUp();
  }
};
TEST_F(GermanChosenTest, ShowsTheDesignerInGerman) {
  EXPECT_EQ(Trans, &TransLookup);
  EXPECT_EQ(LangFile, QStringLiteral("de.rlf"));
  EXPECT_EQ(MenuTitle(), QStringLiteral("&Bearbeiten"));
}

class MissingLanguageTest : public LoadLanguageTest {
  void SetUp() override {
    // No file of this name is copied into the settings folder.
    Chosen = QStringLiteral("gone.rlf");
    LoadLanguageTest::SetUp();
  }
};
TEST_F(MissingLanguageTest, ClearsTheSettingQuietly) {
  EXPECT_EQ(Trans, &TransIdentity);
  EXPECT_TRUE(LangFile.isEmpty());
  EXPECT_EQ(MenuTitle(), QStringLiteral("&Edit"));
  // A file that is gone is no problem to report, unlike a damaged one; the setting is just
  // emptied.
  EXPECT_TRUE(TakeLanguageLoadProblem().isEmpty());
}

class DamagedLanguageTest : public LoadLanguageTest {
  void SetUp() override {
    Chosen = QStringLiteral("damaged.rlf");
    LoadLanguageTest::SetUp();
  }
};
TEST_F(DamagedLanguageTest, LeavesEnglishWithOneNoteNamingTheFile) {
  // The environment must come up in spite of the unreadable file. Without it the steps below would
  // have no window to work on.
  ASSERT_TRUE(KideEnvironmentExists());
  EXPECT_EQ(Trans, &TransIdentity);
  EXPECT_TRUE(LangFile.isEmpty());
  LoadNewProject();
  ShowWindow();
  // Lets queued work run before the messages are counted, so that a second note would be seen too.
  QApplication::processEvents();
  EXPECT_EQ(MenuTitle(), QStringLiteral("&Edit"));
  ASSERT_EQ(Messages.size(), 1) << Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Messages[0].contains(QStringLiteral("damaged.rlf"))) << Messages[0].toStdString();
}

class ExplicitlyEnglishTest : public LoadLanguageTest {
  void SetUp() override {
    Chosen = QStringLiteral("");
    // An environment made before in this process showed another language.
    Trans = &TransLookup;
    LoadLanguageTest::SetUp();
  }
};
// Trans pointed at the lookup before the environment was created, so creation itself must have set
// it back.
TEST_F(ExplicitlyEnglishTest, ReadsNoFileAndLeavesNoEarlierLanguage) {
  EXPECT_EQ(Trans, &TransIdentity);
  EXPECT_EQ(MenuTitle(), QStringLiteral("&Edit"));
}

// At the first start the user's locale chooses; once a choice is stored, even English,
// the locale no longer does.
struct TLocaleCase {
  const char *What;
  const char *Locale;
  const char *Stored; // null: the setting was never stored
  const char *LangFile;
  const char *EditMenu;
};

// The country does not matter where a file for the language exists: fr_CA finds fr.rlf. The last
// two rows share the locale of the first and differ just in what is stored, which shows that the
// stored value wins, even when it is empty.
const TLocaleCase LocaleCases[] = {
    {"never set under de_DE: German", "de_DE", nullptr, "de.rlf", "&Bearbeiten"},
    {"never set under fr_CA: French", "fr_CA", nullptr, "fr.rlf", "&Édition"},
    {"never set under it_IT, which has no file: English", "it_IT", nullptr, "", "&Edit"},
    {"never set under the C locale: English", "C", nullptr, "", "&Edit"},
    {"stored empty under de_DE: English", "de_DE", "", "", "&Edit"},
    {"stored French under de_DE: French", "de_DE", "fr.rlf", "fr.rlf", "&Édition"},
};

class LocaleChoiceTest : public LoadLanguageTest, public ::testing::WithParamInterface<TLocaleCase> {
  void SetUp() override {
    // The default locale has to be in place before SetUp, because the choice is made while the
    // environment is created.
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().Locale)));
    // A null Stored leaves Chosen null, so nothing is written. An empty one becomes a literal that
    // is empty but not null, which BeforeEnvironment still stores.
    if (GetParam().Stored)
      Chosen = *GetParam().Stored ? QString::fromUtf8(GetParam().Stored) : QStringLiteral("");
    LoadLanguageTest::SetUp();
  }
  void TearDown() override {
    LoadLanguageTest::TearDown();
    QLocale::setDefault(FLocale);
  }
  // Takes the default locale when the fixture is constructed, before SetUp changes it, so that
  // TearDown can restore it for the tests that follow.
  const QLocale FLocale;
};

TEST_P(LocaleChoiceTest, ChoosesTheLanguage) {
  EXPECT_EQ(LangFile, QString::fromUtf8(GetParam().LangFile));
  EXPECT_EQ(MenuTitle(), QString::fromUtf8(GetParam().EditMenu));
  EXPECT_TRUE(TakeLanguageLoadProblem().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleChoiceTest, ::testing::ValuesIn(LocaleCases), KivoCaseNameOf<TLocaleCase>);

} // namespace
