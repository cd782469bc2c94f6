/*
 * Picks the editor class for a property from records that pair a type, an optional component class
 * and an optional property name with an editor. Registration puts new records at the front and a
 * lookup takes the first record that fits, so registration order alone decides between several
 * that fit. When none fits, or no list exists, the default for the type is used. Two hooks lead
 * here, one for registering and one for lookups.
 */
#include "registry/kideregpropeditor.h"

#include "registry/kideregistryhost.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvtrans.h"

TKivoPropertyEditorList *KivoPropertyEditorList = nullptr;

namespace {
void RegisterPropertyEditor(const TKivoTypeInfo *propType, const TKivoClassInfo *componentClass, const QString &propName,
                            const TKivoPropertyEditorClass *editorClass) {
  // A null component class and an empty name are accepted and mean no restriction. A repeat of all
  // four values is dropped and the old record keeps its place, so registering again does not move
  // it to the front.
  if (!KivoPropertyEditorList || !propType || !editorClass ||
      KivoPropertyEditorList->Find(propType, componentClass, propName, editorClass))
    return;
  RegisterStatus(KivoFormat(Trans(QStringLiteral("Registering %s property editor...")), {KideClassDisplayName(editorClass->ClassName())}));
  // With a record for one property name added first and an unrestricted one for the same type
  // added second, the second wins for that name too.
  KivoPropertyEditorList->Insert(0, std::make_unique<TKivoPropertyEditorReg>(propType, componentClass, propName, editorClass));
}

const TKivoPropertyEditorClass *FindPropertyEditor(const TKivoTypeInfo *propType, const TKivoClassInfo *componentClass,
                                                   const QString &propName) {
  return KivoPropertyEditorList ? KivoPropertyEditorList->FindEditorMatch(propType, componentClass, propName)
                                : DefaultPropertyEditorClass(propType);
}

bool IsClassType(const TKivoTypeInfo *t) {
  // A null ClassType fails here, which lets TypeMatches call InheritsFrom without a check of its
  // own.
  return t && t->ClassType && (t->Kind == TTypeKind::tkClass || t->Kind == TTypeKind::tkComponent);
}

bool TypeMatches(const TKivoTypeInfo *registered, const TKivoTypeInfo *asked) {
  if (registered == asked)
    return true;
  // A class type serves its descendants too; a sub-object type does not serve a
  // reference type of the same class, nor the other way round.
  return IsClassType(registered) && IsClassType(asked) && registered->Kind == asked->Kind &&
         asked->ClassType->InheritsFrom(registered->ClassType);
}
} // namespace

TKivoPropertyEditorReg::TKivoPropertyEditorReg(const TKivoTypeInfo *propType, const TKivoClassInfo *controlClass,
                                               const QString &propName, const TKivoPropertyEditorClass *editorClass)
    : FPropType(propType), FPropName(KideOwnString(propName)), FControlClass(controlClass), FEditorClass(editorClass) {}

TKivoPropertyEditorReg *TKivoPropertyEditorList::Find(const TKivoTypeInfo *propType, const TKivoClassInfo *controlClass,
                                                      const QString &propName,
                                                      const TKivoPropertyEditorClass *editorClass) const {
  return FindIf([&](const TKivoPropertyEditorReg &r) {
    return r.PropType() == propType && r.ControlClass() == controlClass && r.EditorClass() == editorClass &&
           r.PropName().compare(propName, Qt::CaseInsensitive) == 0;
  });
}

const TKivoPropertyEditorClass *TKivoPropertyEditorList::FindEditorMatch(const TKivoTypeInfo *propType,
                                                                         const TKivoClassInfo *controlClass,
                                                                         const QString &propName) const {
  const TKivoPropertyEditorReg *r = FindIf([&](const TKivoPropertyEditorReg &e) {
    // A record narrowed to a component class cannot match a lookup that passes no class.
    return TypeMatches(e.PropType(), propType) &&
           (!e.ControlClass() || (controlClass && controlClass->InheritsFrom(e.ControlClass()))) &&
           (e.PropName().isEmpty() || e.PropName().compare(propName, Qt::CaseInsensitive) == 0);
  });
  return r ? r->EditorClass() : DefaultPropertyEditorClass(propType);
}

void KIDERegPropertyEditorStart() {
  if (KivoPropertyEditorList)
    return;
  KivoPropertyEditorList = new TKivoPropertyEditorList;
  RegisterKivoPropertyEditorHook = RegisterPropertyEditor;
  RegisterFindPropertyEditorClassHook = FindPropertyEditor;
}

void KIDERegPropertyEditorStop() {
  // The hook is cleared only while it still holds this function, so one installed by other code
  // stays.
  if (RegisterKivoPropertyEditorHook == RegisterPropertyEditor)
    RegisterKivoPropertyEditorHook = nullptr;
  if (RegisterFindPropertyEditorClassHook == FindPropertyEditor)
    RegisterFindPropertyEditorClassHook = nullptr;
  delete std::exchange(KivoPropertyEditorList, nullptr);
}
