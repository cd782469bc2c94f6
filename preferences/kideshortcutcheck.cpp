/*
 * Judges a redefined shortcut by its two strokes. The first is tested against the reserved keys,
 * then the pair against the other entries of the list, and the first objection comes back as text.
 * Nothing is changed or shown here, which is left to the caller.
 */
#include "preferences/kideshortcutcheck.h"

#include "context/ikideshortcuts.h"
#include "kvcore/kvtrans.h"

namespace {

constexpr int VK_F4 = KivoVK::F1 + 3;
constexpr int VK_F12 = KivoVK::F1 + 11;

// Keys that type a character: a shortcut needs Ctrl or Alt with them.
bool TypesCharacter(int key) {
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 0xBA && key <= 0xC0) ||
         (key >= 0xDB && key <= 0xDE);
}

} // namespace

bool KivoReservedShortCut(TKivoShortCut16 key1) {
  const int key = KivoShortCutKey(key1);
  const TKivoShortCut16 shift = KivoShortCutShift(key1);
  if (key >= KivoVK::F1 && key <= VK_F12) {
    // The modifiers must match exactly, so Shift+F1 and Ctrl+F4 are free while F1 alone and Alt+F4
    // are refused.
    if (key == KivoVK::F1 && shift == scKivoNone)
      return true;
    return key == VK_F4 && shift == scKivoAlt;
  }
  if (TypesCharacter(key))
    return (shift & (scKivoCtrl | scKivoAlt)) == 0;
  return true;
}

QString KivoShortCutConflict(const IKideShortCutList &list, const IKideShortCut &shortCut) {
  if (KivoReservedShortCut(shortCut.Key1()))
    return KivoFormat(Trans(QStringLiteral("Reserved key definition found (%s).")), {shortCut.KeyText()});
  for (int i = 0; i < list.Count(); ++i) {
    const IKideShortCut *other = list.ShortCut(i);
    if (other == &shortCut || other->Key1() != shortCut.Key1())
      continue;
    if (other->Key2() == shortCut.Key2())
      return KivoFormat(Trans(QStringLiteral("Duplicate key definition found (%s).")), {Trans(other->Desc())});
    // Two sequences may share a first stroke: Ctrl+K, C and Ctrl+K, D go together. Ctrl+K alone
    // beside Ctrl+K, C does not, as the first press could mean either.
    if (other->Key2() != 0 && shortCut.Key2() != 0)
      continue;
    return KivoFormat(Trans(QStringLiteral("Ambiguous key definition found (%s).")), {Trans(other->Desc())});
  }
  return QString();
}
