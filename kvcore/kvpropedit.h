#pragma once
// Property editors: the data side of editing one property of the selected components.
//
// An editor turns the property's value into the text the property panel shows and the
// text typed there back into a value, offers a value list and sub-properties where the
// kind has them, and says through its attributes which in-place controls the panel
// should build (a drop-down list, an ellipsis button for a dialog, an expander). Which
// editor class serves a property is decided by the environment's registry, asked through
// FindPropertyEditorClass.

#include "kvcore/kvglobal.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtypinfo.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TKivoPersistent;
class TKivoPropertyEditor;

using TKivoPersistentList = std::vector<TKivoPersistent *>;
using TKivoPropertyEditorClass = TKivoToolClassOf<TKivoPropertyEditor, const TKivoPropInfo *, const TKivoPersistentList &>;

// What an editor offers; the panel builds its in-place controls from these.
enum TKivoPropAttr : unsigned {
  paValueList = 0x01,     // GetValues gives the values of a drop-down list
  paSortList = 0x02,      // ... to be shown sorted
  paDialog = 0x04,        // Edit opens a dialog (an ellipsis button)
  paSubProperties = 0x08, // GetSubProperties gives rows to expand into
  paReadOnly = 0x10,      // the text cannot be typed into
  paMultiSelect = 0x20,   // may edit several components at once
};
using TKivoPropAttrs = unsigned;

// The base editor, also the one for kinds without an editor of their own (sets, binary
// data): it converts every kind to and from text the plain way.
class KVCORE_API TKivoPropertyEditor {
public:
  using TToolClass = TKivoPropertyEditorClass;
  // Edits prop of every instance; prop may be declared by a class the instances share
  // or by each of them under the same name.
  TKivoPropertyEditor(const TKivoPropInfo *prop, const TKivoPersistentList &instances);
  TKivoPropertyEditor(const TKivoPropertyEditor &) = delete;
  TKivoPropertyEditor &operator=(const TKivoPropertyEditor &) = delete;
  virtual ~TKivoPropertyEditor() = default;

  static const TKivoPropertyEditorClass *StaticClass();
  virtual const TKivoToolClass *ToolClass() const { return StaticClass(); }

  const TKivoPropInfo *PropInfo() const { return FProp; }
  const TKivoTypeInfo *PropType() const { return FProp->PropType; }
  // The row's name: the property's, or for a row standing for a part of it, the part's.
  virtual QString Name() const { return FProp->Name; }
  int InstanceCount() const { return static_cast<int>(FInstances.size()); }
  TKivoPersistent *Instance(int index) const { return FInstances.at(static_cast<size_t>(index)); }
  // The property as the instance's own class declares it (falls back to PropInfo).
  const TKivoPropInfo *PropOf(int index) const;

  virtual TKivoPropAttrs GetAttributes() const;
  bool ReadOnly() const { return (GetAttributes() & paReadOnly) != 0; }
  // Whether every instance has the same value.
  bool AllEqual() const;
  // The value as text; empty when the instances disagree.
  virtual QString GetValue() const;
  // Reads text as a value and writes it to every instance; raises the core's error for
  // text that is no value of the property, and for a read-only property.
  virtual void SetValue(const QString &text);
  // The values of the drop-down list.
  virtual QStringList GetValues() const { return {}; }
  // Opens the property's dialog; the base has none.
  virtual void Edit() {}
  // The rows the property expands into.
  virtual std::vector<std::unique_ptr<TKivoPropertyEditor>> GetSubProperties() const { return {}; }

protected:
  // The text of one instance's value, and the conversion back (both by kind).
  virtual QString ValueText(int index) const;
  virtual QVariant TextToValue(const QString &text, int index) const;

private:
  const TKivoPropInfo *FProp;
  TKivoPersistentList FInstances;
};

// Whole numbers: decimal, or hexadecimal after "$" or "0x"; a number outside the type's
// range is refused with a message that names the range.
class KVCORE_API TKivoIntegerPropertyEditor : public TKivoPropertyEditor {
  KIVO_TOOL_CLASS(TKivoIntegerPropertyEditor, TKivoPropertyEditor)
public:
  using TKivoPropertyEditor::TKivoPropertyEditor;
};

// Floating point, shown with FloatPropPrecision decimals. Text that is no finite number,
// or a number outside the range of the property's measure, is refused with a message
// that names the range ("Width must be between 0 and 1,000 inches").
class KVCORE_API TKivoFloatPropertyEditor : public TKivoPropertyEditor {
  KIVO_TOOL_CLASS(TKivoFloatPropertyEditor, TKivoPropertyEditor)
public:
  using TKivoPropertyEditor::TKivoPropertyEditor;
};

class KVCORE_API TKivoStringPropertyEditor : public TKivoPropertyEditor {
  KIVO_TOOL_CLASS(TKivoStringPropertyEditor, TKivoPropertyEditor)
public:
  using TKivoPropertyEditor::TKivoPropertyEditor;
};

// Enumerations (Boolean among them): one of the names, from a list.
class KVCORE_API TKivoEnumPropertyEditor : public TKivoPropertyEditor {
  KIVO_TOOL_CLASS(TKivoEnumPropertyEditor, TKivoPropertyEditor)
public:
  using TKivoPropertyEditor::TKivoPropertyEditor;
  TKivoPropAttrs GetAttributes() const override;
  QStringList GetValues() const override;
};

class KVCORE_API TKivoBooleanPropertyEditor : public TKivoEnumPropertyEditor {
  KIVO_TOOL_CLASS(TKivoBooleanPropertyEditor, TKivoEnumPropertyEditor)
public:
  using TKivoEnumPropertyEditor::TKivoEnumPropertyEditor;
};

// Sets, written "[a,b]", with one Boolean row per member to expand into.
class KVCORE_API TKivoSetPropertyEditor : public TKivoPropertyEditor {
  KIVO_TOOL_CLASS(TKivoSetPropertyEditor, TKivoPropertyEditor)
public:
  using TKivoPropertyEditor::TKivoPropertyEditor;
  TKivoPropAttrs GetAttributes() const override;
  std::vector<std::unique_ptr<TKivoPropertyEditor>> GetSubProperties() const override;
  // Whether member (an index into the type's names) is in the set of every instance.
  bool HasMember(int member) const;
  void SetMember(int member, bool on);
};

// Owned sub-objects: shown as "(ClassName)", expanding into the sub-object's properties.
class KVCORE_API TKivoClassPropertyEditor : public TKivoPropertyEditor {
  KIVO_TOOL_CLASS(TKivoClassPropertyEditor, TKivoPropertyEditor)
public:
  using TKivoPropertyEditor::TKivoPropertyEditor;
  TKivoPropAttrs GetAttributes() const override;
  std::vector<std::unique_ptr<TKivoPropertyEditor>> GetSubProperties() const override;
};

// The default for class-typed properties: an owned sub-object is edited as by the class
// editor; a reference to another component by the name of the component, picked from
// the candidates the environment offers (GetComponentNamesProc).
class KVCORE_API TKivoComponentPropertyEditor : public TKivoClassPropertyEditor {
  KIVO_TOOL_CLASS(TKivoComponentPropertyEditor, TKivoClassPropertyEditor)
public:
  using TKivoClassPropertyEditor::TKivoClassPropertyEditor;
  TKivoPropAttrs GetAttributes() const override;
  QStringList GetValues() const override;
  std::vector<std::unique_ptr<TKivoPropertyEditor>> GetSubProperties() const override;

protected:
  QString ValueText(int index) const override;
  QVariant TextToValue(const QString &text, int index) const override;

private:
  bool IsReference() const { return PropType()->Kind == TTypeKind::tkComponent; }
};

// Colours (0x00BBGGRR), written as "$00BBGGRR"; a dialog picks them.
class KVCORE_API TKivoColorPropertyEditor : public TKivoIntegerPropertyEditor {
  KIVO_TOOL_CLASS(TKivoColorPropertyEditor, TKivoIntegerPropertyEditor)
public:
  using TKivoIntegerPropertyEditor::TKivoIntegerPropertyEditor;
  TKivoPropAttrs GetAttributes() const override;

protected:
  QString ValueText(int index) const override;
};

// Fonts: a sub-object with a dialog.
class KVCORE_API TKivoFontPropertyEditor : public TKivoClassPropertyEditor {
  KIVO_TOOL_CLASS(TKivoFontPropertyEditor, TKivoClassPropertyEditor)
public:
  using TKivoClassPropertyEditor::TKivoClassPropertyEditor;
  TKivoPropAttrs GetAttributes() const override { return TKivoClassPropertyEditor::GetAttributes() | paDialog; }
};

// Variants: empty text is null; "True"/"False", whole numbers and decimals are read as
// such, anything else is text.
class KVCORE_API TKivoVariantPropertyEditor : public TKivoPropertyEditor {
  KIVO_TOOL_CLASS(TKivoVariantPropertyEditor, TKivoPropertyEditor)
public:
  using TKivoPropertyEditor::TKivoPropertyEditor;

protected:
  QVariant TextToValue(const QString &text, int index) const override;
};

// Lists of lines: shown on one line, edited in a dialog.
class KVCORE_API TKivoStringsPropertyEditor : public TKivoStringPropertyEditor {
  KIVO_TOOL_CLASS(TKivoStringsPropertyEditor, TKivoStringPropertyEditor)
public:
  using TKivoStringPropertyEditor::TKivoStringPropertyEditor;
  TKivoPropAttrs GetAttributes() const override { return TKivoStringPropertyEditor::GetAttributes() | paDialog; }
};

// The editor class for a type's kind when nothing is registered for it.
KVCORE_API const TKivoPropertyEditorClass *DefaultPropertyEditorClass(const TKivoTypeInfo *propType);

using TRegisterKivoPropertyEditorHook = void (*)(const TKivoTypeInfo *propType, const TKivoClassInfo *componentClass,
                                                 const QString &propName, const TKivoPropertyEditorClass *editorClass);
using TRegisterFindPropertyEditorClassHook = const TKivoPropertyEditorClass *(*)(const TKivoTypeInfo *propType,
                                                                                 const TKivoClassInfo *componentClass,
                                                                                 const QString &propName);
extern KVCORE_API TRegisterKivoPropertyEditorHook RegisterKivoPropertyEditorHook;
extern KVCORE_API TRegisterFindPropertyEditorClassHook RegisterFindPropertyEditorClassHook;

// Registers editorClass for properties of propType, narrowed to componentClass and its
// descendants (nil for every class) and to one property name (empty for every name).
KVCORE_API void RegisterKivoPropertyEditor(const TKivoTypeInfo *propType, const TKivoClassInfo *componentClass,
                                           const QString &propName, const TKivoPropertyEditorClass *editorClass);
// The editor class for a property; never nil (the default for the kind when the hook is
// missing or gives none).
KVCORE_API const TKivoPropertyEditorClass *FindPropertyEditorClass(const TKivoTypeInfo *propType,
                                                                   const TKivoClassInfo *componentClass,
                                                                   const QString &propName);
// Makes the editor that FindPropertyEditorClass names for prop on these instances.
KVCORE_API std::unique_ptr<TKivoPropertyEditor> CreatePropertyEditor(const TKivoPropInfo *prop,
                                                                     const TKivoPersistentList &instances);
