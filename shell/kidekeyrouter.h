#pragma once
// The keys the main window handles itself while Shift or Ctrl alone is held, one row each:
// the arrows nudge and size the selection (while the page designer has the focus), Insert
// and Delete are the clipboard's older keys. A key without a row goes to the shortcut
// entries; a row whose place does not have the focus leaves the key to whoever has it.
//
//   if (!TKideKeyRouter::Route(*this, key, shift))
//     ShortCutLookup(key, shift);

#include "kvcore/kvkeys.h"

#include <span>

class TMainForm;

struct TKideRoutedKey {
  TKivoShortCut16 Shift; // scKivoShift or scKivoCtrl
  int Key;               // a virtual key code
  bool InDesigner;       // only while the page designer has the focus
  void (*Run)(TMainForm &form, int key, TKivoShortCut16 shift);
};

class TKideKeyRouter {
public:
  static std::span<const TKideRoutedKey> Keys();
  // The row of the key, nil when it has none.
  static const TKideRoutedKey *Find(int key, TKivoShortCut16 shift);
  // Runs the key's row when its place has the focus, and takes the key (0); false when the
  // key has no row.
  static bool Route(TMainForm &form, int &key, TKivoShortCut16 shift);

private:
  static void Align(TMainForm &form, int key, TKivoShortCut16 shift);
  static void Paste(TMainForm &form, int, TKivoShortCut16);
  static void Cut(TMainForm &form, int, TKivoShortCut16);
  static void Copy(TMainForm &form, int, TKivoShortCut16);
  static const TKideRoutedKey FKeys[];
};
