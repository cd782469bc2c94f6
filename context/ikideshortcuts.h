#pragma once
// What the preferences ask of the main window's shortcut entries: every command's strokes,
// read and redefined in place, in the order the main window made them.

#include "kvcore/kvkeys.h"

#include <QString>

class IKideShortCut {
public:
  virtual ~IKideShortCut() = default;
  // The description shown to the user, already translated.
  virtual const QString &Desc() const = 0;
  // A category header carries no command and no keys.
  virtual bool IsHeader() const = 0;
  virtual TKivoShortCut16 Key1() const = 0;
  virtual void SetKey1(TKivoShortCut16 key) = 0;
  // The second stroke, taken without modifiers; 0 for a single stroke.
  virtual TKivoShortCut16 Key2() const = 0;
  virtual void SetKey2(TKivoShortCut16 key) = 0;
  virtual void Clear() = 0;
  // Makes the strokes effective on the command.
  virtual void Publish() = 0;
  // Stores the strokes in section "ShortCuts" when they differ from the defaults.
  virtual void WriteKeys() const = 0;
  virtual QString KeyText() const = 0;
};

class IKideShortCutList {
public:
  virtual ~IKideShortCutList() = default;
  virtual int Count() const = 0;
  virtual IKideShortCut *ShortCut(int index) const = 0;
};
