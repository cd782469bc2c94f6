#pragma once
// Project editors: one instance per registered class, offered to every event handler.

#include "registry/kidepackages.h"

#include "kvcore/kvtool.h"

#include <QAction>

class TKivoProjectEditorReg : public TPackageItemReg {
public:
  // Makes the editor instance; a constructor that raises leaves no record.
  explicit TKivoProjectEditorReg(const TKivoProjectEditorClass *editorClass);
  // Takes the editor out of every event handler and lets go of it; the menu items it
  // contributed go too.
  ~TKivoProjectEditorReg() override;

  const TKivoProjectEditorClass *EditorClass() const { return FEditorClass; }
  TKivoProjectEditor *Editor() const { return FEditor; }

private:
  const TKivoProjectEditorClass *FEditorClass;
  TKivoProjectEditor *FEditor = nullptr;
  TKivoRef<TKivoProjectEditor> IEditor;
};

class TKivoProjectEditorList : public TPackageItemList<TKivoProjectEditorReg> {
public:
  TKivoProjectEditorReg *Find(const TKivoProjectEditorClass *editorClass) const;
};

extern TKivoProjectEditorList *KivoProjectEditorList;


void KIDERegProjectEditorStart();
void KIDERegProjectEditorStop();
