// Shortcut entries: stored values, publishing on menu items, key texts, writing back,
// executing, and the lookup of the key routing.
#include "kivo_test.h"
#include "shell/kideshortcutlist.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>

namespace {
// Gives the tests direct access to the stored text of an entry. An entry takes its keys from the
// settings when it is constructed and puts them back with WriteKeys, so Store comes before the
// construction and Stored after the writing.
class ShortCutTest : public KivoTest {
protected:
  void Store(const QString &name, const QString &value) {
    // The lock selects the section for as long as it lives, so the name below needs no section of
    // its own.
    TKivoSettingsLock lock(QStringLiteral("ShortCuts"));
    KivoSettings->WriteString(name, value);
  }
  QString Stored(const QString &name) {
    TKivoSettingsLock lock(QStringLiteral("ShortCuts"));
    // The default is a text that no entry writes, which tells a missing value from an empty one.
    return KivoSettings->ReadString(name, QStringLiteral("<none>"));
  }
};

struct TStoredCase {
  const char *Value;
  TKivoShortCut16 Key1, Key2;
  const char *MenuText; // what the menu item shows
  const char *KeyText;
};
// Each value is read by an entry whose default is Ctrl+V. Only the empty value leaves that
// default; text that cannot be read, such as "abc", gives no shortcut at all. The first stroke
// decides: without a usable one the second is dropped, while "16459;x" loses only its second
// stroke and stays Ctrl+K.
const TStoredCase StoredCases[] = {
    {"", 0x4000 | 'V', 0, "Ctrl+V", "Ctrl+V"},     // nothing stored: the defaults
    {"16459;66", 16459, 66, "", "Ctrl+K+B"},       // two strokes: never on the menu
    {"0;66", 0, 0, "", ""},                        // no first stroke, no shortcut at all
    {"16459", 16459, 0, "Ctrl+K", "Ctrl+K"},
    {"abc", 0, 0, "", ""},
    {"x;66", 0, 0, "", ""},
    {"16459;x", 16459, 0, "Ctrl+K", "Ctrl+K"},
    {"16393;66", 16393, 66, "", "Ctrl++B"},        // Ctrl+Tab: only the modifier shows
    {"16459;9", 16459, 9, "", "Ctrl+K+"},          // a Tab second stroke shows nothing
    {"99999", 0, 0, "", ""},                       // out of the 16-bit range
};
} // namespace

TEST_F(ShortCutTest, EntryWithoutNameIsStoredUnderKivoAtDescription) {
  TKivoShortCut header(QString(), QStringLiteral("Edit Menu Actions"), nullptr, 0, 0);
  EXPECT_EQ(header.Name(), QStringLiteral("Kivo@Edit Menu Actions"));
  EXPECT_TRUE(header.IsHeader());
  // A given name is used as it is, without the prefix.
  TKivoShortCut named(QStringLiteral("TEditor@Tools | Run"), QStringLiteral("Run"), nullptr, 0, 0);
  EXPECT_EQ(named.Name(), QStringLiteral("TEditor@Tools | Run"));
}

TEST_F(ShortCutTest, StoredValuesGiveStrokesMenuTextAndKeyText) {
  for (const TStoredCase &c : StoredCases) {
    Store(QStringLiteral("Kivo@Paste Selection"), QString::fromLatin1(c.Value));
    // A fresh action for each row, so that a shortcut published by the row before cannot be taken
    // for this one's.
    QAction paste(QStringLiteral("&Paste"));
    TKivoShortCut entry(QString(), QStringLiteral("Paste Selection"), &paste, 0x4000 | 'V', 0);
    EXPECT_EQ(entry.Key1(), c.Key1) << c.Value;
    EXPECT_EQ(entry.Key2(), c.Key2) << c.Value;
    // The portable form is the same on each platform, while the native one may use other names for
    // the keys.
    EXPECT_EQ(paste.shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(c.MenuText)) << c.Value;
    EXPECT_EQ(entry.KeyText(), QString::fromLatin1(c.KeyText)) << c.Value;
  }
}

TEST_F(ShortCutTest, WriteKeysStoresOnlyWhatDiffersFromTheDefaults) {
  QAction action;
  TKivoShortCut entry(QStringLiteral("Test@Run"), QStringLiteral("Run"), &action, 0x4000 | 'R', 0);
  entry.WriteKeys();
  EXPECT_EQ(Stored(QStringLiteral("Test@Run")), QStringLiteral("<none>"));

  entry.SetKey1(16459);
  entry.SetKey2(66);
  entry.WriteKeys();
  EXPECT_EQ(Stored(QStringLiteral("Test@Run")), QStringLiteral("16459;66"));

  // No keys is different from the default Ctrl+R, so it must be stored, as "0". If nothing were
  // written, the default would come back at the next start.
  entry.Clear();
  EXPECT_EQ(entry.Key1(), 0);
  EXPECT_EQ(entry.Key2(), 0);
  entry.WriteKeys();
  EXPECT_EQ(Stored(QStringLiteral("Test@Run")), QStringLiteral("0"));

  // Redefined back to its defaults after the preferences erased the section: nothing is
  // written, so the next run starts from the defaults again.
  KivoSettings->EraseSection(QStringLiteral("ShortCuts"));
  entry.SetKey1(0x4000 | 'R');
  entry.SetKey2(0);
  entry.WriteKeys();
  EXPECT_EQ(Stored(QStringLiteral("Test@Run")), QStringLiteral("<none>"));
}

TEST_F(ShortCutTest, StrokesSurviveASettingsRoundTrip) {
  {
    QAction action;
    TKivoShortCut entry(QStringLiteral("Test@Both"), QStringLiteral("Both"), &action, 0, 0);
    entry.SetKey1(16459);
    entry.SetKey2(66);
    entry.WriteKeys();
    // Saving and reopening sends the values through the settings file, so the second entry cannot
    // read them from memory.
    KivoSettings->Save();
  }
  KivoSettingsReopen();
  QAction action;
  TKivoShortCut again(QStringLiteral("Test@Both"), QStringLiteral("Both"), &action, 0, 0);
  EXPECT_EQ(again.Key1(), 16459);
  EXPECT_EQ(again.Key2(), 66);
  // The stored strokes replace the current keys but not the default, which WriteKeys needs for its
  // comparison.
  EXPECT_EQ(again.Default1(), 0);
}

TEST_F(ShortCutTest, ExecuteRunsTheHandlerWhateverTheEnabledState) {
  QAction action;
  // Execute does not look at the enabled state, nor at the visibility of the button below; a
  // caller that cares has to check first.
  action.setEnabled(false);
  QSignalSpy triggered(&action, &QAction::triggered);
  TKivoShortCut entry(QStringLiteral("Test@Action"), QStringLiteral("Action"), &action, 0, 0);
  entry.Execute();
  EXPECT_EQ(triggered.count(), 1);

  QPushButton button;
  button.setVisible(false);
  QSignalSpy clicked(&button, &QPushButton::clicked);
  TKivoShortCut control(QStringLiteral("Test@Button"), QStringLiteral("Button"), &button, 0, 0);
  control.Execute();
  EXPECT_EQ(clicked.count(), 1);

  TKivoShortCut header(QString(), QStringLiteral("Header"), nullptr, 0, 0);
  header.Execute(); // nothing to run, and no failure
  EXPECT_EQ(triggered.count(), 1);
}

TEST_F(ShortCutTest, ExecuteAfterTheCommandIsFreedDoesNothing) {
  auto action = std::make_unique<QAction>();
  TKivoShortCut entry(QStringLiteral("Test@Gone"), QStringLiteral("Gone"), action.get(), 0, 0);
  // The entry does not own its command and notices when it is deleted. From then on it counts as a
  // heading, and Execute has nothing to run.
  action.reset();
  EXPECT_TRUE(entry.IsHeader());
  entry.Execute();
}

TEST_F(ShortCutTest, LookupRunsSingleStrokesAndWaitsForSecondStrokes) {
  // Stored before the entry "Test@Two" is made. Its defaults are 0, so Ctrl+K then B comes from
  // here.
  Store(QStringLiteral("Test@Two"), QStringLiteral("16459;66"));
  QAction single, two, other;
  QSignalSpy singleRuns(&single, &QAction::triggered), twoRuns(&two, &QAction::triggered),
      otherRuns(&other, &QAction::triggered);
  TKideShortCutList list;
  list.Add(std::make_unique<TKivoShortCut>(QString(), QStringLiteral("Header"), nullptr, 0, 0));
  list.Add(std::make_unique<TKivoShortCut>(QStringLiteral("Test@Single"), QStringLiteral("Single"), &single,
                                           0x4000 | 'Z', 0));
  list.Add(std::make_unique<TKivoShortCut>(QStringLiteral("Test@Two"), QStringLiteral("Two"), &two, 0, 0));
  list.Add(std::make_unique<TKivoShortCut>(QStringLiteral("Test@Other"), QStringLiteral("Other"), &other, 'B', 0));

  // The last three fields are the total runs of each action so far, not the runs of the one step.
  struct TStep {
    const char *What;
    TKivoShortCut16 Key;
    bool Handled;
    TKivoShortCut16 Pending;
    int Single, Two, Other;
  };
  // 'B' is both the second stroke of Two and the whole shortcut of Other, so the pending stroke
  // decides which one runs. Shift+B still completes Two, since the second stroke is compared
  // without its modifiers. A 'Q' that completes nothing is reported as not handled, so the caller
  // may use it, and it drops the pending stroke.
  const TStep steps[] = {
      {"single stroke runs", 0x4000 | 'Z', true, 0, 1, 0, 0},
      {"first stroke waits", 16459, true, 16459, 1, 0, 0},
      {"second stroke with a modifier still completes", 0x2000 | 'B', true, 0, 1, 1, 0},
      {"B alone is the other entry", 'B', true, 0, 1, 1, 1},
      {"first stroke again", 16459, true, 16459, 1, 1, 1},
      {"a key completing nothing clears the pending stroke", 'Q', false, 0, 1, 1, 1},
      {"unknown key", 0x4000 | 'Q', false, 0, 1, 1, 1},
  };
  // The caller keeps the pending stroke between calls; Lookup both reads and changes it, and 0
  // means that none is awaited.
  TKivoShortCut16 pending = 0;
  for (const TStep &s : steps) {
    EXPECT_EQ(list.Lookup(s.Key, pending), s.Handled) << s.What;
    EXPECT_EQ(pending, s.Pending) << s.What;
    EXPECT_EQ(singleRuns.count(), s.Single) << s.What;
    EXPECT_EQ(twoRuns.count(), s.Two) << s.What;
    EXPECT_EQ(otherRuns.count(), s.Other) << s.What;
  }
  EXPECT_EQ(list.FindName(QStringLiteral("Test@Two"))->ActionItem(), &two);
  EXPECT_EQ(list.FindCommand(&other)->Name(), QStringLiteral("Test@Other"));
}

TEST_F(ShortCutTest, ParseStrokesTable) {
  const struct {
    const char *Text;
    TKivoShortCut16 Key1, Key2;
  } cases[] = {{"", 0, 0}, {"66", 66, 0}, {" 66 ", 66, 0}, {"16459;66", 16459, 66}, {"0;66", 0, 0},
               {"16459;", 16459, 0}, {";66", 0, 0}, {"-5", 0, 0}, {"16459;66;1", 16459, 0}};
  // Spaces around a number are accepted. A first stroke of 0, missing or negative makes both
  // strokes 0, and a third part spoils the second stroke but not the first: "16459;66;1" gives
  // 16459 and 0.
  for (const auto &c : cases) {
    const TKideStrokes s = KivoParseStrokes(QString::fromLatin1(c.Text));
    EXPECT_EQ(s.Key1, c.Key1) << c.Text;
    EXPECT_EQ(s.Key2, c.Key2) << c.Text;
  }
}
