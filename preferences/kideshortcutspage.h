#pragma once
// The Shortcuts page of the preference dialog: every shortcut entry of the main window in
// a grid, and the capture of new keys. "Define 1 Key" takes the next key (with the
// modifiers held) as the single stroke, "Define 2 Keys" the next two as a sequence,
// "Clear" removes the keys. A key takes effect the moment it is accepted; a refused one
// leaves the entry without keys.
//
//   idle --Define 1--> first key awaited --a key--> checked, effective, idle
//   idle --Define 2--> first key awaited --a key--> second key awaited --a key--> checked, idle
//
// Modifier keys alone never end a capture; while they are held the cell shows them
// ("Ctrl+"). The dialog hands every key to KeyDown and KeyUp before its controls see it.

#include "kvcore/kvkeys.h"

#include <QWidget>

class IKideShortCut;
class IKideShortCutList;
class QPushButton;
class QTableWidget;

class TKideShortCutsPage : public QWidget {
  Q_OBJECT
public:
  TKideShortCutsPage(IKideShortCutList *list, QWidget *parent = nullptr);

  // A key went down or up (a virtual key code with its modifier flags). KeyDown returns
  // whether the capture took the key, which then goes no further.
  bool KeyDown(int key, TKivoShortCut16 shift);
  void KeyUp(int key, TKivoShortCut16 shift);
  // The buttons; fromKeyboard for their accelerators Alt+1 and Alt+2.
  void Define1Click(bool fromKeyboard);
  void Define2Click(bool fromKeyboard);
  void ClearClick();
  // Validation of one entry: false, with the message shown and the entry cleared, when it
  // is refused.
  bool Validate(IKideShortCut *shortCut);

  bool Defining() const { return DefineKey1 || DefineKey2; }
  // Set by every definition and every Clear; the preferences then write the section anew.
  bool Changed() const { return FChanged; }
  void SetChanged(bool changed) { FChanged = changed; }
  QTableWidget *Grid() const { return FGrid; }
  QPushButton *Define1Button() const { return FDefine1; }
  QPushButton *Define2Button() const { return FDefine2; }
  QPushButton *ClearButton() const { return FClear; }
  // The selected row's entry; nil without a list.
  IKideShortCut *Selected() const;

  bool DefineKey1 = false;
  bool DefineKey2 = false;
  IKideShortCut *KivoSC = nullptr;
  int AbsorbKey = 0;

private:
  void Fill();
  void StartDefinition(QPushButton *button, int accelerator, bool fromKeyboard, bool twoKeys);
  bool Capture(int key, TKivoShortCut16 shift, bool final);
  void Finish(QPushButton *button, int lastKey);
  void ShowKeys();
  void RowChanged(int row, int previous);
  void StyleRow(int row);

  IKideShortCutList *FList;
  QTableWidget *FGrid;
  QPushButton *FDefine1;
  QPushButton *FDefine2;
  QPushButton *FClear;
  bool FChanged = false;
  bool FMovingBack = false;
};
