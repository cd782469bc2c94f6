#pragma once
// The checks a redefined shortcut must pass before it takes effect: its first key may
// not be reserved, it may not repeat another shortcut's keys, and it may not make another
// shortcut ambiguous (one being the first stroke of the other's two-stroke sequence).

#include "kvcore/kvkeys.h"

#include <QString>

class IKideShortCut;
class IKideShortCutList;

// Whether a first stroke is kept for the environment and the system: F1 alone, Alt+F4,
// digits, letters and punctuation without Ctrl or Alt, and every key that is neither a
// function key nor one of those.
bool KivoReservedShortCut(TKivoShortCut16 key1);

// The (translated) refusal of shortcut within list, empty when it is accepted. Only the
// first conflict, in list order, is told.
QString KivoShortCutConflict(const IKideShortCutList &list, const IKideShortCut &shortCut);
