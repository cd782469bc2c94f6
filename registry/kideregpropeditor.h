#pragma once
// The property editor registry: which editor class edits a property, by its type,
// narrowed to a component class and to a property name.

#include "registry/kidepackages.h"

#include "kvcore/kvpropedit.h"

#include <QString>

class TKivoPropertyEditorReg : public TPackageItemReg {
public:
  TKivoPropertyEditorReg(const TKivoTypeInfo *propType, const TKivoClassInfo *controlClass, const QString &propName,
                         const TKivoPropertyEditorClass *editorClass);
  const TKivoTypeInfo *PropType() const { return FPropType; }
  const QString &PropName() const { return FPropName; }
  const TKivoClassInfo *ControlClass() const { return FControlClass; }
  const TKivoPropertyEditorClass *EditorClass() const { return FEditorClass; }

private:
  const TKivoTypeInfo *FPropType;
  QString FPropName;
  const TKivoClassInfo *FControlClass;
  const TKivoPropertyEditorClass *FEditorClass;
};

// The most recently registered record is first.
class TKivoPropertyEditorList : public TPackageItemList<TKivoPropertyEditorReg> {
public:
  // The record with exactly these four values (the name without regard to case).
  TKivoPropertyEditorReg *Find(const TKivoTypeInfo *propType, const TKivoClassInfo *controlClass, const QString &propName,
                               const TKivoPropertyEditorClass *editorClass) const;
  // The editor of the first matching record, or the default for the type's kind.
  const TKivoPropertyEditorClass *FindEditorMatch(const TKivoTypeInfo *propType, const TKivoClassInfo *controlClass,
                                                  const QString &propName) const;
};

extern TKivoPropertyEditorList *KivoPropertyEditorList;

void KIDERegPropertyEditorStart();
void KIDERegPropertyEditorStop();
