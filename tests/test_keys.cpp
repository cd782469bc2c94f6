// The one map between Qt's keys and the stored 16-bit shortcut values, and the texts.
#include "kivo_test.h"
#include "kvcore/kvkeys.h"

namespace {
// One row feeds both directions of the mapping, so Text has to be the exact spelling the formatter
// produces as well as something the parser accepts.
struct TKeyCase {
  const char *What;
  int QtKey;
  Qt::KeyboardModifiers Mods;
  // The low byte holds the key code and the high bits the modifiers: 0x2000 Shift, 0x4000 Ctrl,
  // 0x8000 Alt. Ctrl+K is 16384 + 75 = 16459, and Ctrl+F4 is 16384 + 115 = 16499.
  TKivoShortCut16 Value;
  const char *Text;
};

// Different Qt inputs may share a value: Backtab gives 0x2000 | 9 with or without Shift. The
// keypad modifier can also select another code, as minus is 109 on the keypad but 189 in the main
// block.
const TKeyCase KeyCases[] = {
    {"Ctrl+K", Qt::Key_K, Qt::ControlModifier, 16459, "Ctrl+K"},
    {"plain letter", Qt::Key_B, Qt::NoModifier, 66, "B"},
    {"F1", Qt::Key_F1, Qt::NoModifier, 112, "F1"},
    {"F11", Qt::Key_F11, Qt::NoModifier, 122, "F11"},
    {"Ctrl+F4", Qt::Key_F4, Qt::ControlModifier, 16499, "Ctrl+F4"},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, 46, "Del"},
    {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, 0x2000 | 46, "Shift+Del"},
    {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, 0x4000 | 45, "Ctrl+Ins"},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, 27, "Esc"},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, 9, "Tab"},
    {"Shift+Tab arrives as Backtab", Qt::Key_Backtab, Qt::ShiftModifier, 0x2000 | 9, "Shift+Tab"},
    {"Backtab without its Shift", Qt::Key_Backtab, Qt::NoModifier, 0x2000 | 9, "Shift+Tab"},
    {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 0x4000 | 9, "Ctrl+Tab"},
    {"Alt+F", Qt::Key_F, Qt::AltModifier, 0x8000 | 70, "Alt+F"},
    {"Shift+Ctrl+Alt+X", Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 0xE000 | 88,
     "Shift+Ctrl+Alt+X"},
    {"Meta has no flag", Qt::Key_A, Qt::MetaModifier, 65, "A"},
    {"digit", Qt::Key_7, Qt::NoModifier, 55, "7"},
    {"keypad digit", Qt::Key_5, Qt::KeypadModifier, 101, "Num 5"},
    {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, 107, "Num +"},
    {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, 109, "Num -"},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 13, "Enter"},
    {"keypad Home with Num Lock off", Qt::Key_Home, Qt::KeypadModifier, 36, "Home"},
    {"main block minus", Qt::Key_Minus, Qt::NoModifier, 189, "-"},
    {"Shift+1 arrives as !", Qt::Key_Exclam, Qt::ShiftModifier, 0x2000 | 49, "Shift+1"},
    {"arrow", Qt::Key_Left, Qt::ShiftModifier, 0x2000 | 37, "Shift+Left"},
    {"page down", Qt::Key_PageDown, Qt::NoModifier, 34, "PgDn"},
};

// KivoTest already supplies the gtest base, so only the parameter interface is added here.
class KeyMapTest : public KivoTest, public ::testing::WithParamInterface<TKeyCase> {};
} // namespace

TEST_P(KeyMapTest, QtKeyGivesStoredValueAndText) {
  const TKeyCase &c = GetParam();
  EXPECT_EQ(KivoShortCutFromKey(c.QtKey, c.Mods), c.Value) << c.What;
  EXPECT_EQ(KivoShortCutText(c.Value), QString::fromLatin1(c.Text)) << c.What;
  EXPECT_EQ(KivoTextToShortCut(QString::fromLatin1(c.Text)), c.Value) << c.What;
  // Back to Qt and again to the value: nothing is lost on the way.
  const QKeyCombination key = KivoShortCutToKey(c.Value);
  // Values are compared rather than Qt keys because the map is many-to-one: Meta+A is stored as
  // 65, which no longer records Meta.
  EXPECT_EQ(KivoShortCutFromKey(key), c.Value) << c.What;
}

// Generated test names end in the row's index, so inserting a row renumbers those after it; What
// identifies the row in a failure.
INSTANTIATE_TEST_SUITE_P(Table, KeyMapTest, ::testing::ValuesIn(KeyCases));

TEST_F(KivoTest, KeyMapHasNoValueForUnknownKeysAndZero) {
  // Ctrl must not leak through on its own: the result is 0, not 0x4000.
  EXPECT_EQ(KivoShortCutFromKey(Qt::Key_unknown, Qt::ControlModifier), 0);
  EXPECT_EQ(KivoShortCutFromKey(Qt::Key_VolumeUp, Qt::NoModifier), 0);
  EXPECT_TRUE(KivoShortCutText(0).isEmpty());
  EXPECT_TRUE(KivoShortCutText(scKivoCtrl).isEmpty()); // modifiers without a key
  EXPECT_TRUE(KivoShortCutToSequence(0).isEmpty());
  // Text that ends after a modifier, or names an unknown key, rejects the whole shortcut instead
  // of keeping the Ctrl flag.
  EXPECT_EQ(KivoTextToShortCut(QStringLiteral("Ctrl+")), 0);
  EXPECT_EQ(KivoTextToShortCut(QStringLiteral("Ctrl+Nothing")), 0);
  // Parsing ignores case, although formatting yields "Ctrl+K".
  EXPECT_EQ(KivoTextToShortCut(QStringLiteral("ctrl+k")), 16459);
}

TEST_F(KivoTest, KeyMapSequenceIsWhatMenusShow) {
  EXPECT_EQ(KivoShortCutToSequence(16459), QKeySequence(Qt::CTRL | Qt::Key_K));
  // Letters are stored as their uppercase character code, so 'Z' can be combined directly with the
  // flag.
  EXPECT_EQ(KivoShortCutToSequence(0x4000 | 'Z'), QKeySequence::fromString(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(KivoShortCutToSequence(122), QKeySequence(Qt::Key_F11));
}
