/*
 * Translates keys between three forms: a Qt key with modifiers, the 16-bit stored number and the
 * text people read. Letters, digits and function keys are computed as offsets into runs of
 * consecutive codes; other keys are looked up in two constant tables. KeyRows serves both
 * directions and supplies the names, while ShiftedRows is used only on the way in from Qt. A key
 * without a code becomes 0, an empty combination or an empty string, which the calling functions
 * pass on as no shortcut.
 */
#include "kvcore/kvkeys.h"

#include <array>

namespace {

// One row per virtual key that Qt has a key for: the code, the Qt key it comes back as,
// whether that key is on the keypad, and the name shortcut texts use.
struct TKeyRow {
  int VK;
  int QtKey;
  bool Keypad;
  // KivoTextToShortCut matches against these same names, so after rewording one, texts that use
  // the old wording no longer parse.
  const char *Name;
};

// Each code occurs once, and so does each pair of Qt key and keypad flag, so row order does not
// affect a lookup. Keep both unique when adding rows.
constexpr TKeyRow KeyRows[] = {
    {KivoVK::Back, Qt::Key_Backspace, false, "BkSp"},
    {KivoVK::Tab, Qt::Key_Tab, false, "Tab"},
    {KivoVK::Return, Qt::Key_Return, false, "Enter"},
    {KivoVK::Shift, Qt::Key_Shift, false, "Shift"},
    {KivoVK::Control, Qt::Key_Control, false, "Ctrl"},
    {KivoVK::Menu, Qt::Key_Alt, false, "Alt"},
    {KivoVK::Pause, Qt::Key_Pause, false, "Pause"},
    {KivoVK::Capital, Qt::Key_CapsLock, false, "Caps Lock"},
    {KivoVK::Escape, Qt::Key_Escape, false, "Esc"},
    {KivoVK::Space, Qt::Key_Space, false, "Space"},
    {KivoVK::Prior, Qt::Key_PageUp, false, "PgUp"},
    {KivoVK::Next, Qt::Key_PageDown, false, "PgDn"},
    {KivoVK::End, Qt::Key_End, false, "End"},
    {KivoVK::Home, Qt::Key_Home, false, "Home"},
    {KivoVK::Left, Qt::Key_Left, false, "Left"},
    {KivoVK::Up, Qt::Key_Up, false, "Up"},
    {KivoVK::Right, Qt::Key_Right, false, "Right"},
    {KivoVK::Down, Qt::Key_Down, false, "Down"},
    {KivoVK::Snapshot, Qt::Key_Print, false, "Print Screen"},
    {KivoVK::Insert, Qt::Key_Insert, false, "Ins"},
    {KivoVK::Delete, Qt::Key_Delete, false, "Del"},
    {0x5D, Qt::Key_Menu, false, "Application"},
    {KivoVK::Multiply, Qt::Key_Asterisk, true, "Num *"},
    {KivoVK::Add, Qt::Key_Plus, true, "Num +"},
    {KivoVK::Subtract, Qt::Key_Minus, true, "Num -"},
    {KivoVK::Decimal, Qt::Key_Period, true, "Num ."},
    {KivoVK::Divide, Qt::Key_Slash, true, "Num /"},
    {KivoVK::NumLock, Qt::Key_NumLock, false, "Num Lock"},
    {KivoVK::Scroll, Qt::Key_ScrollLock, false, "Scroll Lock"},
    {0xBA, Qt::Key_Semicolon, false, ";"},
    {0xBB, Qt::Key_Equal, false, "="},
    {0xBC, Qt::Key_Comma, false, ","},
    {0xBD, Qt::Key_Minus, false, "-"},
    {0xBE, Qt::Key_Period, false, "."},
    {0xBF, Qt::Key_Slash, false, "/"},
    {0xC0, Qt::Key_QuoteLeft, false, "`"},
    {0xDB, Qt::Key_BracketLeft, false, "["},
    {0xDC, Qt::Key_Backslash, false, "\\"},
    {0xDD, Qt::Key_BracketRight, false, "]"},
    {0xDE, Qt::Key_Apostrophe, false, "'"},
};

// What Qt reports for a key typed with Shift on the common layout, and the key it sits on.
struct TShiftedRow {
  int QtKey;
  int VK;
};
// Asterisk and Plus also have keypad rows in KeyRows. That table is searched first, so keypad plus
// gives 0x6B and plus on the main block falls through to 0xBB here.
constexpr TShiftedRow ShiftedRows[] = {
    {Qt::Key_Exclam, '1'},      {Qt::Key_At, '2'},           {Qt::Key_NumberSign, '3'},   {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},     {Qt::Key_AsciiCircum, '6'},  {Qt::Key_Ampersand, '7'},    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},   {Qt::Key_ParenRight, '0'},   {Qt::Key_Colon, 0xBA},       {Qt::Key_Plus, 0xBB},
    {Qt::Key_Less, 0xBC},       {Qt::Key_Underscore, 0xBD},  {Qt::Key_Greater, 0xBE},     {Qt::Key_Question, 0xBF},
    {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BraceLeft, 0xDB},   {Qt::Key_Bar, 0xDC},         {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_QuoteDbl, 0xDE},
};

} // namespace

int KivoVirtualKey(int qtKey, bool keypad) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
    return 'A' + (qtKey - Qt::Key_A);
  // The keypad flag picks the run: 5 gives 0x35 on the main block and 0x65 on the keypad.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return (keypad ? KivoVK::Numpad0 : '0') + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
    return KivoVK::F1 + (qtKey - Qt::Key_F1);
  // These are second Qt keys for a code that KeyRows already has, so the way back gives Key_Tab,
  // Key_Return and Key_Alt instead.
  switch (qtKey) {
  case Qt::Key_Backtab:
    return KivoVK::Tab;
  case Qt::Key_Enter:
    return KivoVK::Return;
  case Qt::Key_AltGr:
    return KivoVK::Menu;
  default:
    break;
  }
  // Keypad rows first, so that the keypad's operators are not taken for the main block's.
  for (const TKeyRow &row : KeyRows)
    if (row.QtKey == qtKey && row.Keypad == keypad)
      return row.VK;
  // Catches keypad keys that have no keypad row of their own, such as Home with the keypad flag
  // set, which gets the same code as the main Home key.
  for (const TKeyRow &row : KeyRows)
    if (row.QtKey == qtKey && !row.Keypad)
      return row.VK;
  for (const TShiftedRow &row : ShiftedRows)
    if (row.QtKey == qtKey)
      return row.VK;
  return 0;
}

TKivoShortCut16 KivoShiftFlags(Qt::KeyboardModifiers modifiers) {
  TKivoShortCut16 flags = 0;
  if (modifiers & Qt::ShiftModifier)
    flags |= scKivoShift;
  if (modifiers & Qt::ControlModifier)
    flags |= scKivoCtrl;
  if (modifiers & Qt::AltModifier)
    flags |= scKivoAlt;
  return flags;
}

TKivoShortCut16 KivoShortCutFromKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  // The keypad modifier has no flag in the stored value; it survives only through the choice of
  // key code made here.
  const int vk = KivoVirtualKey(qtKey, modifiers.testFlag(Qt::KeypadModifier));
  if (vk == 0)
    return 0;
  TKivoShortCut16 flags = KivoShiftFlags(modifiers);
  // Some platforms report Backtab without the Shift that produced it.
  if (qtKey == Qt::Key_Backtab)
    flags |= scKivoShift;
  // Shift+1 arriving as "!" ends up as 0x31 with 0x2000, which is 0x2031.
  return KivoMakeShortCut(vk, flags);
}

TKivoShortCut16 KivoShortCutFromKey(QKeyCombination key) {
  return KivoShortCutFromKey(static_cast<int>(key.key()), key.keyboardModifiers());
}

QKeyCombination KivoShortCutToKey(TKivoShortCut16 shortCut) {
  const int vk = KivoShortCutKey(shortCut);
  Qt::KeyboardModifiers mods;
  if (shortCut & scKivoShift)
    mods |= Qt::ShiftModifier;
  if (shortCut & scKivoCtrl)
    mods |= Qt::ControlModifier;
  if (shortCut & scKivoAlt)
    mods |= Qt::AltModifier;
  // 0 means no key found yet; a code that matches no branch and no row leaves it so.
  int key = 0;
  // Only capitals count as letters: the code of a lower-case "a", 0x61, is already keypad 1.
  if (vk >= 'A' && vk <= 'Z')
    key = Qt::Key_A + (vk - 'A');
  else if (vk >= '0' && vk <= '9')
    key = Qt::Key_0 + (vk - '0');
  else if (vk >= KivoVK::Numpad0 && vk <= KivoVK::Numpad0 + 9) {
    key = Qt::Key_0 + (vk - KivoVK::Numpad0);
    // Without this modifier, converting the result again would give the main block's digit, 0x35
    // instead of 0x65 for 5.
    mods |= Qt::KeypadModifier;
  } else if (vk >= KivoVK::F1 && vk <= KivoVK::F24)
    key = Qt::Key_F1 + (vk - KivoVK::F1);
  else
    for (const TKeyRow &row : KeyRows)
      if (row.VK == vk) {
        key = row.QtKey;
        if (row.Keypad)
          mods |= Qt::KeypadModifier;
        break;
      }
  // Modifiers are dropped along with the unknown key, so a value holding only flags also gives the
  // empty combination.
  if (key == 0)
    return QKeyCombination();
  return QKeyCombination(mods, static_cast<Qt::Key>(key));
}

QKeySequence KivoShortCutToSequence(TKivoShortCut16 shortCut) {
  const QKeyCombination key = KivoShortCutToKey(shortCut);
  // A default-constructed QKeyCombination holds Key_unknown, so this test recognises the empty
  // result of KivoShortCutToKey.
  if (key.key() == Qt::Key_unknown || key.toCombined() == 0)
    return QKeySequence();
  return QKeySequence(key);
}

QString KivoKeyName(int virtualKey) {
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
    return QString(QChar(virtualKey));
  if (virtualKey >= KivoVK::Numpad0 && virtualKey <= KivoVK::Numpad0 + 9)
    return QStringLiteral("Num %1").arg(virtualKey - KivoVK::Numpad0);
  if (virtualKey >= KivoVK::F1 && virtualKey <= KivoVK::F24)
    return QStringLiteral("F%1").arg(virtualKey - KivoVK::F1 + 1);
  for (const TKeyRow &row : KeyRows)
    if (row.VK == virtualKey)
      return QString::fromLatin1(row.Name);
  return QString();
}

QString KivoShortCutText(TKivoShortCut16 shortCut) {
  const QString name = KivoKeyName(KivoShortCutKey(shortCut));
  // Flags without a named key give no text at all, not a dangling "Ctrl+".
  if (name.isEmpty())
    return QString();
  QString text;
  if (shortCut & scKivoShift)
    text += QStringLiteral("Shift+");
  if (shortCut & scKivoCtrl)
    text += QStringLiteral("Ctrl+");
  if (shortCut & scKivoAlt)
    text += QStringLiteral("Alt+");
  return text + name;
}

TKivoShortCut16 KivoTextToShortCut(const QString &text) {
  static const std::array<std::pair<QLatin1String, TKivoShortCut16>, 3> modifiers = {{
      {QLatin1String("Shift+"), scKivoShift},
      {QLatin1String("Ctrl+"), scKivoCtrl},
      {QLatin1String("Alt+"), scKivoAlt},
  }};
  QString rest = text.trimmed();
  TKivoShortCut16 flags = 0;
  // Repeats until a full pass strips nothing, so modifiers may come in any order: "Alt+Shift+F4"
  // loses "Alt+" in the first pass and "Shift+" in the second. A repeated modifier just sets the
  // same flag again.
  for (bool found = true; found;) {
    found = false;
    for (const auto &[prefix, flag] : modifiers)
      if (rest.size() > prefix.size() && rest.startsWith(prefix, Qt::CaseInsensitive)) {
        flags |= flag;
        rest = rest.mid(prefix.size());
        found = true;
      }
  }
  if (rest.isEmpty())
    return 0;
  // Tries every code the low byte can hold except 0, using KivoKeyName so that reading and writing
  // share one set of names. "ctrl+num 5" matches at 0x65 and returns 0x4065.
  for (int vk = 1; vk <= 0xFF; ++vk) {
    const QString name = KivoKeyName(vk);
    if (!name.isEmpty() && name.compare(rest, Qt::CaseInsensitive) == 0)
      return KivoMakeShortCut(vk, flags);
  }
  return 0;
}
