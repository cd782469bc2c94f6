#pragma once
// Component editors: the commands offered for a selected component of a class.

#include "registry/kidepackages.h"

#include "kvcore/kvtool.h"

class TKivoClassInfo;

class TKivoComponentEditorReg : public TPackageItemReg {
public:
  TKivoComponentEditorReg(const TKivoClassInfo *controlClass, const TKivoComponentEditorClass *editorClass)
      : FControlClass(controlClass), FEditorClass(editorClass) {}
  const TKivoClassInfo *ControlClass() const { return FControlClass; }
  const TKivoComponentEditorClass *EditorClass() const { return FEditorClass; }

private:
  const TKivoClassInfo *FControlClass;
  const TKivoComponentEditorClass *FEditorClass;
};

// The most recently registered record is first.
class TKivoComponentEditorList : public TPackageItemList<TKivoComponentEditorReg> {
public:
  TKivoComponentEditorReg *Find(const TKivoClassInfo *controlClass, const TKivoComponentEditorClass *editorClass) const;
  // The editor of the first record registered for the class or one of its ancestors.
  const TKivoComponentEditorClass *FindEditorMatch(const TKivoClassInfo *controlClass) const;
};

extern TKivoComponentEditorList *KivoComponentEditorList;

void KIDERegComponentEditorStart();
void KIDERegComponentEditorStop();
