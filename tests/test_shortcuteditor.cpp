// The shortcut editor of the preference dialog, driven with clicks on its buttons and
// keys typed into the dialog: the capture of one key and of two-key sequences, and the
// refusal of reserved, duplicate and ambiguous keys.
#include "preferences_fixture.h"

#include "context/ikideshortcuts.h"
#include "preferences/kideshortcutspage.h"
#include "shell/kideshortcutlist.h"

#include <QPushButton>
#include <QTableWidget>

namespace {

// Opens the dialog on the Shortcuts page and gives the tests helpers that address a row by its
// description. Define chooses a row, presses a define button and types the keys; Entry and Cell
// then show the two sides of the result, the stored entry and the text in the grid.
class ShortCutEditorTest : public PreferencesTest {
protected:
  void SetUp() override {
    PreferencesTest::SetUp();
    LoadNewProject();
    ShowWindow();
    OpenDialog();
    // The page is shown before its widgets are fetched, and the check stops the setup if the
    // dialog stayed on another page.
    Dialog()->ShowPage(QStringLiteral("Shortcuts"));
    ASSERT_EQ(Dialog()->CurrentPage(), QStringLiteral("Shortcuts"));
    Page = Dialog()->ShortCutsPage;
    Grid = Page->Grid();
  }
  // Compares the first column, where headings and entries both stand, and gives the first match or
  // -1.
  int RowOf(const QString &desc) const {
    for (int i = 0; i < Grid->rowCount(); ++i)
      if (Grid->item(i, 0)->text() == desc)
        return i;
    return -1;
  }
  TKivoShortCut *Entry(const QString &desc) const {
    const int row = RowOf(desc);
    // The row number is used directly as the index into the action list, so grid and list must
    // keep the same order, headings included.
    return row < 0 ? nullptr : Form()->ActionList().Items(row);
  }
  void Choose(const QString &desc) {
    const int row = RowOf(desc);
    ASSERT_GE(row, 0) << desc.toStdString();
    Grid->setCurrentCell(row, 0);
    // Setting the current cell is only a request: the page holds the row while a key is awaited.
    // Without this check a refused change would define a key for the wrong entry.
    ASSERT_EQ(Grid->currentRow(), row);
  }
  // desc must name a row that exists, because the item is used without a check.
  QString Cell(const QString &desc) const { return Grid->item(RowOf(desc), 1)->text(); }
  // A key as the user types it into the dialog.
  void Type(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(Grid, key, mods); }
  // Gives the entry one key, or two, with the dialog's buttons and the keyboard.
  void Define(const QString &desc, Qt::Key key, Qt::KeyboardModifiers mods, Qt::Key second = Qt::Key_unknown) {
    Choose(desc);
    // Qt::Key_unknown as the second key stands for a definition of one key, and picks the button
    // for it.
    QTest::mouseClick(second == Qt::Key_unknown ? Page->Define1Button() : Page->Define2Button(), Qt::LeftButton);
    // The capture must be running before a key is typed, or the grid would take the key as
    // ordinary input.
    ASSERT_TRUE(Page->Defining());
    Type(key, mods);
    // The second key is typed without modifiers, which is how a sequence such as Ctrl+K+B is made.
    if (second != Qt::Key_unknown)
      Type(second);
  }

  // Both belong to the dialog opened in SetUp and are only borrowed here.
  TKideShortCutsPage *Page = nullptr;
  QTableWidget *Grid = nullptr;
};

// One attempt to define a key for "Delete Selection". A refused row has 0 for both keys and the
// exact message; an accepted row has the keys and an empty message.
struct TKeyCase {
  const char *What;
  Qt::Key Key;
  Qt::KeyboardModifiers Mods;
  Qt::Key Second; // Qt::Key_unknown for a single key
  TKivoShortCut16 Key1, Key2; // as accepted; 0, 0 when refused
  const char *Message;        // the refusal, empty when accepted
};

// GoogleTest finds this by its name and prints the description of a failing case instead of its
// bytes.
void PrintTo(const TKeyCase &c, std::ostream *os) { *os << c.What; }

class ShortCutKeyTest : public ShortCutEditorTest, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(ShortCutKeyTest, KeyIsTakenOrRefusedWithItsMessage) {
  const TKeyCase &c = GetParam();
  TKivoShortCut *entry = Entry(QStringLiteral("Delete Selection"));
  ASSERT_NE(entry, nullptr);
  Define(QStringLiteral("Delete Selection"), c.Key, c.Mods, c.Second);

  // The capture ends after a refusal just as after an acceptance; the user has to press the button
  // again to retry.
  EXPECT_FALSE(Page->Defining());
  EXPECT_EQ(entry->Key1(), c.Key1);
  EXPECT_EQ(entry->Key2(), c.Key2);
  EXPECT_EQ(Cell(QStringLiteral("Delete Selection")), entry->KeyText());
  if (*c.Message) {
    // Compares the whole list, so a second message for the same key would fail too.
    EXPECT_EQ(Messages, QStringList{QString::fromLatin1(c.Message)});
  } else {
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
  }
  // What was accepted is in effect at once: a single key on the menu item; a sequence only
  // in the key routing, so never on the item; a refused key leaves nothing on it.
  const QKeySequence expected = c.Key2 == 0 ? KivoShortCutToSequence(c.Key1) : QKeySequence();
  // For Ctrl+K then B the second key is set, so an empty shortcut is expected here although Key1
  // holds Ctrl+K.
  EXPECT_EQ(Form()->DeleteMI->shortcut(), expected);
  EXPECT_FALSE(Page->Define1Button()->isChecked());
  EXPECT_FALSE(Page->Define2Button()->isChecked());
}

// Short names for the table. A key value is a modifier combined by OR with a letter or a virtual
// key code, as in Ctrl | 'K'.
constexpr TKivoShortCut16 Ctrl = scKivoCtrl, Shift = scKivoShift, Alt = scKivoAlt;

// The rows come in groups: reserved keys, accepted single keys, then conflicts with other entries.
// Shift makes F1 free but not A, which Shift alone still leaves as typed text. F4 is written as F1
// + 3 because the function keys have consecutive codes. Ctrl+C is taken by Copy, so the same key
// is a duplicate, and Ctrl+C as the start of a sequence is ambiguous.
const TKeyCase KeyCases[] = {
    {"F1 alone is reserved", Qt::Key_F1, Qt::NoModifier, Qt::Key_unknown, 0, 0, "Reserved key definition found (F1)."},
    {"Alt+F4 is reserved", Qt::Key_F4, Qt::AltModifier, Qt::Key_unknown, 0, 0,
     "Reserved key definition found (Alt+F4)."},
    {"A alone is reserved", Qt::Key_A, Qt::NoModifier, Qt::Key_unknown, 0, 0, "Reserved key definition found (A)."},
    {"Shift+A is reserved", Qt::Key_A, Qt::ShiftModifier, Qt::Key_unknown, 0, 0,
     "Reserved key definition found (Shift+A)."},
    {"Ctrl+Delete is reserved", Qt::Key_Delete, Qt::ControlModifier, Qt::Key_unknown, 0, 0,
     "Reserved key definition found (Ctrl+Del)."},
    {"Ctrl+Home is reserved", Qt::Key_Home, Qt::ControlModifier, Qt::Key_unknown, 0, 0,
     "Reserved key definition found (Ctrl+Home)."},
    {"Shift+F1 is accepted", Qt::Key_F1, Qt::ShiftModifier, Qt::Key_unknown, Shift | KivoVK::F1, 0, ""},
    {"Ctrl+A is accepted", Qt::Key_A, Qt::ControlModifier, Qt::Key_unknown, Ctrl | 'A', 0, ""},
    {"F4 alone is accepted", Qt::Key_F4, Qt::NoModifier, Qt::Key_unknown, KivoVK::F1 + 3, 0, ""},
    {"Alt+Shift+A is accepted", Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier, Qt::Key_unknown, Alt | Shift | 'A', 0,
     ""},
    {"Ctrl+C again is a duplicate of Copy", Qt::Key_C, Qt::ControlModifier, Qt::Key_unknown, 0, 0,
     "Duplicate key definition found (Copy Selection)."},
    {"Ctrl+C then B makes Copy ambiguous", Qt::Key_C, Qt::ControlModifier, Qt::Key_B, 0, 0,
     "Ambiguous key definition found (Copy Selection)."},
    {"Ctrl+K then B is a sequence of its own", Qt::Key_K, Qt::ControlModifier, Qt::Key_B, Ctrl | 'K', 'B', ""},
};

INSTANTIATE_TEST_SUITE_P(Table, ShortCutKeyTest, ::testing::ValuesIn(KeyCases),
                         [](const ::testing::TestParamInfo<TKeyCase> &info) {
                           // GoogleTest wants names of letters and digits that differ from each
                           // other. Other characters are dropped and the next letter is raised, so
                           // "Alt+F4 is reserved" becomes "AltF4IsReserved". Two descriptions that
                           // differ only in punctuation or spaces would collide.
                           std::string out;
                           bool upper = true;
                           for (const char *p = info.param.What; *p; ++p) {
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char may hold.
                             if (!std::isalnum(static_cast<unsigned char>(*p))) {
                               upper = true;
                               continue;
                             }
                             out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
                             upper = false;
                           }
                           return out;
                         });

} // namespace

TEST_F(ShortCutEditorTest, SequencesSharingAFirstKeyLiveTogetherButNotWithThatKeyAlone) {
  // Ctrl+K+C and Ctrl+K+B can be told apart by their second key, so both are accepted.
  Define(QStringLiteral("Delete Selection"), Qt::Key_K, Qt::ControlModifier, Qt::Key_C);
  Define(QStringLiteral("Help Contents"), Qt::Key_K, Qt::ControlModifier, Qt::Key_B);
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Entry(QStringLiteral("Help Contents"))->KeyText(), QStringLiteral("Ctrl+K+B"));
  // A two-stroke sequence never shows on the menu item; the key routing runs it.
  EXPECT_TRUE(Form()->HelpContentsMI->shortcut().isEmpty());

  // Ctrl+K alone would have to run at once and also wait for a second key. It conflicts with both
  // sequences defined above.
  Define(QStringLiteral("About Kivo"), Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Ambiguous key definition found (Delete Selection).")})
      << "only the first conflict is told";
  EXPECT_EQ(Entry(QStringLiteral("About Kivo"))->Key1(), 0);
}

TEST_F(ShortCutEditorTest, CellShowsHeldModifiersAndTheWaitForTheSecondKey) {
  Choose(QStringLiteral("Delete Selection"));
  QTest::mouseClick(Page->Define1Button(), Qt::LeftButton);
  // The cell is emptied as soon as the capture starts and then shows only what is being typed.
  EXPECT_EQ(Cell(QStringLiteral("Delete Selection")), QString());
  // Press and release are sent separately, because keyClick would release the key before the cell
  // could be looked at.
  QTest::keyPress(Grid, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(Cell(QStringLiteral("Delete Selection")), QStringLiteral("Ctrl+"));
  EXPECT_TRUE(Page->Defining()) << "a modifier alone ends nothing";
  QTest::keyRelease(Grid, Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(Cell(QStringLiteral("Delete Selection")), QString());
  Type(Qt::Key_F9, Qt::ControlModifier);
  EXPECT_EQ(Cell(QStringLiteral("Delete Selection")), QStringLiteral("Ctrl+F9"));

  Choose(QStringLiteral("Help Contents"));
  QTest::mouseClick(Page->Define2Button(), Qt::LeftButton);
  Type(Qt::Key_J, Qt::ControlModifier);
  // The trailing plus sign tells the user that the first key was taken and a second one is
  // awaited.
  EXPECT_EQ(Cell(QStringLiteral("Help Contents")), QStringLiteral("Ctrl+J+"));
  EXPECT_TRUE(Page->Defining());
  Type(Qt::Key_J);
  EXPECT_EQ(Cell(QStringLiteral("Help Contents")), QStringLiteral("Ctrl+J+J"));
  EXPECT_FALSE(Page->Defining());
}

TEST_F(ShortCutEditorTest, TheButtonsAcceleratorWhileAKeyIsAwaitedIsTheKey) {
  Choose(QStringLiteral("Delete Selection"));
  // Alt+1 starts the definition; its own key is not taken for the first key.
  QTest::keyPress(Grid, Qt::Key_1, Qt::AltModifier);
  EXPECT_TRUE(Page->Defining());
  EXPECT_TRUE(Page->Define1Button()->isChecked());
  QTest::keyPress(Grid, Qt::Key_1, Qt::AltModifier, -1); // the key repeats while held
  EXPECT_TRUE(Page->Defining());
  // The release ends the keystroke that pressed the button. Until then its repeats are ignored;
  // after it the same key counts as a new one.
  QTest::keyRelease(Grid, Qt::Key_1, Qt::AltModifier);
  // Pressed again while the key is awaited, Alt+1 is the key.
  Type(Qt::Key_1, Qt::AltModifier);
  EXPECT_FALSE(Page->Defining());
  // The accelerator of the button is not reserved: Alt+1 is stored like another key.
  EXPECT_EQ(Entry(QStringLiteral("Delete Selection"))->Key1(), Alt | '1');
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(ShortCutEditorTest, ClosingWaitsForTheDefinitionAndClearRemovesTheKeys) {
  Choose(QStringLiteral("Copy Selection"));
  QTest::mouseClick(Page->Define1Button(), Qt::LeftButton);
  // Neither OK nor Cancel may close the dialog in the middle of a capture, so both are tried.
  EXPECT_FALSE(PressOk()) << "OK does not close while a key is awaited";
  Dialog()->reject();
  EXPECT_TRUE(Dialog()->isVisible());
  // Rows cannot change meanwhile, and the navigation still changes pages.
  Grid->setCurrentCell(RowOf(QStringLiteral("Paste Selection")), 0);
  // The row is held, since the awaited key belongs to the entry on which the capture was started.
  EXPECT_EQ(Grid->currentRow(), RowOf(QStringLiteral("Copy Selection")));
  QTest::mouseClick(Page->ClearButton(), Qt::LeftButton);
  // Clear ends the capture as well as removing the keys, which is why OK closes the dialog at the
  // end.
  EXPECT_FALSE(Page->Defining());
  EXPECT_EQ(Entry(QStringLiteral("Copy Selection"))->Key1(), 0);
  EXPECT_TRUE(Form()->CopyMI->shortcut().isEmpty());
  EXPECT_TRUE(PressOk());
}

TEST_F(ShortCutEditorTest, HeadingRowsAreSteppedOver) {
  const int header = RowOf(QStringLiteral("Help Menu Actions"));
  // There must be an entry above the heading that is not row 0, as the steps below go from header
  // - 1 to header + 1 and back.
  ASSERT_GT(header, 1);
  EXPECT_EQ(Grid->currentRow(), 1) << "the second entry is selected first";
  Grid->setCurrentCell(header - 1, 0);
  QTest::keyClick(Grid, Qt::Key_Down);
  EXPECT_EQ(Grid->currentRow(), header + 1);
  QTest::keyClick(Grid, Qt::Key_Up);
  EXPECT_EQ(Grid->currentRow(), header - 1);
  Grid->setCurrentCell(1, 0);
  QTest::keyClick(Grid, Qt::Key_Up);
  EXPECT_EQ(Grid->currentRow(), 1) << "the heading in row 0 leads back to row 1";
}

TEST_F(ShortCutEditorTest, RedefinedKeysAreWrittenAtTheNextSaveAndLastARestart) {
  Define(QStringLiteral("Delete Selection"), Qt::Key_K, Qt::ControlModifier, Qt::Key_B);
  Define(QStringLiteral("Copy Selection"), Qt::Key_F7, Qt::ShiftModifier);
  // Cancel keeps what was accepted: it is in effect and written at the next save.
  Dialog()->reject();
  // Written after the dialog was dismissed, so the values found below can only come from the
  // entries themselves.
  KidePreferences()->SavePreferences();
  {
    // The lock picks the section for the reads, and its block ends before Restart.
    TKivoSettingsLock lock(QStringLiteral("ShortCuts"));
    // 16459 is Ctrl, 16384, plus 75 for 'K'; 66 is 'B'.
    EXPECT_EQ(KivoSettings->ReadString(QStringLiteral("Kivo@Delete Selection"), QString()), QStringLiteral("16459;66"));
    EXPECT_EQ(KivoSettings->ReadString(QStringLiteral("Kivo@Copy Selection"), QString()),
              QString::number(scKivoShift | (KivoVK::F1 + 6)));
    EXPECT_FALSE(KivoSettings->ValueExists(QStringLiteral("Kivo@Paste Selection"))) << "defaults are not written";
  }
  Restart();
  EXPECT_EQ(Form()->CopyMI->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F7));
  // The restart rebuilds the list from the settings, so the entry is looked up anew, by its stored
  // name with the "Kivo@" prefix.
  TKivoShortCut *entry = Form()->ActionList().FindName(QStringLiteral("Kivo@Delete Selection"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->KeyText(), QStringLiteral("Ctrl+K+B"));
}
