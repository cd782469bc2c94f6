#pragma once
// Keyboard shortcuts as stored values: a 16-bit number holding the virtual key code of
// the original platform in the low byte and the modifiers as flags, Shift 0x2000, Ctrl
// 0x4000, Alt 0x8000 (Ctrl+K is 16459). Settings written by earlier versions and by peers
// keep this encoding, so this is the one place where Qt's keys meet it, both ways, and
// where the texts shown for shortcuts are made.

#include "kvcore/kvglobal.h"

#include <QKeyCombination>
#include <QKeySequence>
#include <QString>
#include <cstdint>

using TKivoShortCut16 = std::uint16_t;

constexpr TKivoShortCut16 scKivoShift = 0x2000;
constexpr TKivoShortCut16 scKivoCtrl = 0x4000;
constexpr TKivoShortCut16 scKivoAlt = 0x8000;
constexpr TKivoShortCut16 scKivoNone = 0;

// Virtual key codes used by name elsewhere.
namespace KivoVK {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12, Pause = 0x13,
              Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24,
              Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E,
              Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F,
              F1 = 0x70, F24 = 0x87, NumLock = 0x90, Scroll = 0x91;
}

// The virtual key code of a Qt key, 0 for keys without one. keypad tells digits and
// operators of the numeric keypad from those of the main block.
KVCORE_API int KivoVirtualKey(int qtKey, bool keypad = false);
// The modifier flags of a Qt modifier set (Meta has none).
KVCORE_API TKivoShortCut16 KivoShiftFlags(Qt::KeyboardModifiers modifiers);
// The stored value of a key with modifiers; 0 when the key has no virtual key code.
// Shifted symbols (Shift+1 arrives as "!") and Shift+Tab (Backtab) give the key they are
// typed on, so the value does not depend on what Qt made of the shift.
KVCORE_API TKivoShortCut16 KivoShortCutFromKey(int qtKey, Qt::KeyboardModifiers modifiers);
KVCORE_API TKivoShortCut16 KivoShortCutFromKey(QKeyCombination key);

// A stored value back as a Qt key combination (an empty combination for 0 or for a code
// Qt has no key for), and as a key sequence for menus and actions.
KVCORE_API QKeyCombination KivoShortCutToKey(TKivoShortCut16 shortCut);
KVCORE_API QKeySequence KivoShortCutToSequence(TKivoShortCut16 shortCut);

// The virtual key code, and the modifier flags, of a stored value.
inline int KivoShortCutKey(TKivoShortCut16 shortCut) { return shortCut & 0xFF; }
inline TKivoShortCut16 KivoShortCutShift(TKivoShortCut16 shortCut) {
  return static_cast<TKivoShortCut16>(shortCut & (scKivoShift | scKivoCtrl | scKivoAlt));
}
inline TKivoShortCut16 KivoMakeShortCut(int virtualKey, TKivoShortCut16 shift) {
  return static_cast<TKivoShortCut16>((virtualKey & 0xFF) | shift);
}

// The name of a virtual key as shortcut texts show it ("K", "F1", "Del", "Tab", "Num 5");
// empty for codes without a name.
KVCORE_API QString KivoKeyName(int virtualKey);
// The text of a stored value: the modifiers "Shift+", "Ctrl+", "Alt+" in this order, then
// the key's name ("Ctrl+K", "Shift+Tab"); empty for 0.
KVCORE_API QString KivoShortCutText(TKivoShortCut16 shortCut);
// Reads such a text back (modifier names without regard to case); 0 when it is no
// shortcut text.
KVCORE_API TKivoShortCut16 KivoTextToShortCut(const QString &text);
