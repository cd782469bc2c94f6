/*
 * Matches a key and its modifier flags against one fixed table and calls the main form's command
 * for it. Route asks Find for the row and runs the row's function; since that function receives
 * the key and flags too, Align can serve all the arrow rows. The table is constant and nothing
 * else is kept between calls.
 */
#include "shell/kidekeyrouter.h"

#include "context/kidealigncommands.h"
#include "shell/mainform.h"

#include <iterator>

const TKideRoutedKey TKideKeyRouter::FKeys[] = {
    {scKivoShift, KivoVK::Left, true, &TKideKeyRouter::Align},
    {scKivoShift, KivoVK::Right, true, &TKideKeyRouter::Align},
    {scKivoShift, KivoVK::Up, true, &TKideKeyRouter::Align},
    {scKivoShift, KivoVK::Down, true, &TKideKeyRouter::Align},
    {scKivoShift, KivoVK::Insert, false, &TKideKeyRouter::Paste},
    {scKivoShift, KivoVK::Delete, false, &TKideKeyRouter::Cut},
    {scKivoCtrl, KivoVK::Left, true, &TKideKeyRouter::Align},
    {scKivoCtrl, KivoVK::Right, true, &TKideKeyRouter::Align},
    {scKivoCtrl, KivoVK::Up, true, &TKideKeyRouter::Align},
    {scKivoCtrl, KivoVK::Down, true, &TKideKeyRouter::Align},
    {scKivoCtrl, KivoVK::Insert, false, &TKideKeyRouter::Copy},
};

std::span<const TKideRoutedKey> TKideKeyRouter::Keys() { return FKeys; }

// The flags have to equal the row's exactly, so Ctrl+Shift+Left finds no row.
const TKideRoutedKey *TKideKeyRouter::Find(int key, TKivoShortCut16 shift) {
  for (const TKideRoutedKey &k : FKeys)
    if (k.Shift == shift && k.Key == key)
      return &k;
  return nullptr;
}

bool TKideKeyRouter::Route(TMainForm &form, int &key, TKivoShortCut16 shift) {
  const TKideRoutedKey *row = Find(key, shift);
  if (!row)
    return false;
  if (!row->InDesigner || form.DesignerFocused()) {
    row->Run(form, key, shift);
    key = 0;
  }
  // True also when an arrow was left alone outside the designer: key then keeps its value for the
  // focused control, and the caller still skips its shortcut lookup.
  return true;
}

// The alignment table names the command of each arrow with Shift (size) and Ctrl (nudge).
void TKideKeyRouter::Align(TMainForm &form, int key, TKivoShortCut16 shift) {
  if (const TKideAlignCommand *command = KivoAlignCommandForKey(KivoMakeShortCut(key, shift)))
    form.RunKivoAlign(command->Code);
}

void TKideKeyRouter::Paste(TMainForm &form, int, TKivoShortCut16) { form.PasteClick(); }
void TKideKeyRouter::Cut(TMainForm &form, int, TKivoShortCut16) { form.CutClick(); }
void TKideKeyRouter::Copy(TMainForm &form, int, TKivoShortCut16) { form.CopyClick(); }
