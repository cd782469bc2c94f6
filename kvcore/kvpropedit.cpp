/*
 * Turns the properties of one or more selected objects into editable text and back. ValueText and
 * TextToValue convert for a single instance, and the base class builds GetValue and SetValue on
 * them, so a kind of property mostly overrides the conversions and its attributes. Set and class
 * properties also unfold into sub-rows, which are property editors themselves. The functions at
 * the end choose the editor class for a property, asking an installed hook first and then going by
 * the type's kind. Bad input is reported through KivoError.
 */
#include "kvcore/kvpropedit.h"

#include "kvcore/kvclass.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvtrans.h"

#include <QLocale>
#include <cmath>
#include <utility>

namespace {

// Reads decimal, or hexadecimal after "$", "0x" or "-$": "$1F" gives 31 and "-$10" gives -16.
// Surrounding spaces are ignored, and text that does not parse, or does not fit 64 bits, is an
// error.
qint64 ParseInteger(const QString &text) {
  const QString t = text.trimmed();
  bool ok = false;
  qint64 v = 0;
  if (t.startsWith(QLatin1Char('$')))
    v = t.mid(1).toLongLong(&ok, 16);
  else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    v = t.mid(2).toLongLong(&ok, 16);
  else if (t.startsWith(QLatin1String("-$")))
    v = -t.mid(2).toLongLong(&ok, 16);
  else
    v = t.toLongLong(&ok, 10);
  if (!ok)
    KivoError(Trans("'%1' is not a valid integer value").arg(text));
  return v;
}

double ParseFloat(const QString &text) {
  bool ok = false;
  // The C locale is tried first, so "1.5" means the same for every user; the user's own locale
  // then gets a chance with forms such as a decimal comma.
  double v = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok)
    v = QLocale().toDouble(text.trimmed(), &ok);
  // "inf" and "nan" parse, but are no value a property can hold.
  if (!ok || !std::isfinite(v))
    KivoError(Trans("'%1' is not a valid floating point value").arg(text));
  return v;
}

// Names are compared before numbers, ignoring case. A number is taken as a position in the list:
// with three names, "2" picks the last and "3" is refused.
int ParseEnum(const TKivoTypeInfo *type, const QString &text) {
  const QString t = text.trimmed();
  for (int i = 0; i < type->EnumNames.size(); ++i)
    if (type->EnumNames[i].compare(t, Qt::CaseInsensitive) == 0)
      return i;
  bool ok = false;
  const int v = t.toInt(&ok);
  if (ok && v >= 0 && v < type->EnumNames.size())
    return v;
  KivoError(Trans("'%1' is not one of the allowed values: %2").arg(text, type->EnumNames.join(QStringLiteral(", "))));
}

bool IsBoolean(const TKivoTypeInfo *type) { return type == TypeInfoBoolean(); }

// One member of a set, shown as a Boolean row below the set.
class TKivoSetMemberEditor : public TKivoPropertyEditor {
public:
  // The row edits the same property as its set, on the same instances; the member index is also
  // the number of its bit.
  TKivoSetMemberEditor(const TKivoPropInfo *prop, const TKivoPersistentList &instances, int member)
      : TKivoPropertyEditor(prop, instances), FMember(member) {}
  QString Name() const override { return PropType()->EnumNames.value(FMember); }
  TKivoPropAttrs GetAttributes() const override {
    return TKivoPropertyEditor::GetAttributes() | paValueList;
  }
  QStringList GetValues() const override { return TypeInfoBoolean()->EnumNames; }

protected:
  QString ValueText(int index) const override {
    const std::int64_t set = GetPropValue(Instance(index), PropOf(index)).toLongLong();
    // For a set value of 5 (binary 101), member 2 shifts to 1 and reads as true, member 1 shifts
    // to 2 and reads as false.
    return TypeInfoBoolean()->EnumNames.value((set >> FMember) & 1 ? 1 : 0);
  }
  QVariant TextToValue(const QString &text, int index) const override {
    const bool on = ParseEnum(TypeInfoBoolean(), text) == 1;
    // The current set is read from each instance, so only this bit changes and instances keep
    // their other members even where they differ. From 5, switching member 1 on gives 7 and
    // switching member 0 off gives 4.
    std::int64_t set = GetPropValue(Instance(index), PropOf(index)).toLongLong();
    const std::int64_t bit = std::int64_t(1) << FMember;
    set = on ? (set | bit) : (set & ~bit);
    return QVariant::fromValue<qint64>(set);
  }

private:
  int FMember;
};

} // namespace

// ---------------------------------------------------------------------------------------
// TKivoPropertyEditor

TKivoPropertyEditor::TKivoPropertyEditor(const TKivoPropInfo *prop, const TKivoPersistentList &instances)
    : FProp(prop), FInstances(instances) {
  // Rejecting a null property, type or instance here lets the other methods use them without
  // checking.
  if (!prop || !prop->PropType)
    KivoError(Trans("A property editor needs a property"));
  for (TKivoPersistent *p : FInstances)
    if (!p)
      KivoError(Trans("A property editor needs a property"));
}

const TKivoPropertyEditorClass *TKivoPropertyEditor::StaticClass() {
  static const TKivoPropertyEditorClass info(QStringLiteral("TKivoPropertyEditor"), nullptr,
                                             TKivoPropertyEditorClass::FactoryFor<TKivoPropertyEditor>());
  return &info;
}

// The selected objects may be of different classes. An instance that does not descend from the
// property's owner is served by its own property of the same name, and by the given one only if it
// has none.
const TKivoPropInfo *TKivoPropertyEditor::PropOf(int index) const {
  const TKivoPersistent *obj = Instance(index);
  if (FProp->Owner && obj->InheritsFrom(FProp->Owner))
    return FProp;
  const TKivoPropInfo *own = obj->ClassType()->FindProperty(FProp->Name);
  return own ? own : FProp;
}

// Descendants add their flags to these. Byte and class values have no text form to set, and a
// single instance with a read-only property makes the whole row read-only.
TKivoPropAttrs TKivoPropertyEditor::GetAttributes() const {
  TKivoPropAttrs attrs = paMultiSelect;
  const TTypeKind kind = PropType()->Kind;
  if (kind == TTypeKind::tkBytes || kind == TTypeKind::tkClass)
    attrs |= paReadOnly;
  for (int i = 0; i < InstanceCount(); ++i)
    if (PropOf(i)->ReadOnly())
      attrs |= paReadOnly;
  return attrs;
}

// Compares the shown text, not the stored values: with two decimals, 1.001 and 1.004 both show as
// 1.00 and count as equal. None or one instance is equal by definition.
bool TKivoPropertyEditor::AllEqual() const {
  for (int i = 1; i < InstanceCount(); ++i)
    if (ValueText(i) != ValueText(0))
      return false;
  return true;
}

// An empty result can mean no instances, differing values, or a value whose text is empty.
QString TKivoPropertyEditor::GetValue() const {
  if (InstanceCount() == 0 || !AllEqual())
    return QString();
  return ValueText(0);
}

void TKivoPropertyEditor::SetValue(const QString &text) {
  if (ReadOnly())
    KivoError(Trans("Property %1 is read-only").arg(Name()));
  // Every value is read before any is written, so bad text changes nothing.
  std::vector<QVariant> values;
  values.reserve(FInstances.size());
  // The text is converted once per instance because the result can differ: a set member is merged
  // into that instance's set, and a component name is looked up among that instance's candidates.
  for (int i = 0; i < InstanceCount(); ++i)
    values.push_back(TextToValue(text, i));
  for (int i = 0; i < InstanceCount(); ++i)
    SetPropValue(Instance(i), PropOf(i), values[static_cast<size_t>(i)]);
}

QString TKivoPropertyEditor::ValueText(int index) const {
  const TKivoPropInfo *prop = PropOf(index);
  const QVariant v = GetPropValue(Instance(index), prop);
  const TKivoTypeInfo *type = prop->PropType;
  switch (type->Kind) {
  case TTypeKind::tkInteger: return QString::number(v.toLongLong());
  case TTypeKind::tkEnumeration: {
    const qint64 ord = v.toLongLong();
    // A value without a name is shown as its number.
    return ord >= 0 && ord < type->EnumNames.size() ? type->EnumNames[static_cast<int>(ord)] : QString::number(ord);
  }
  // Fixed notation, never an exponent; a negative precision counts as 0. With precision 2, 3.14159
  // shows as 3.14.
  case TTypeKind::tkFloat: return QString::number(v.toDouble(), 'f', std::max(0, FloatPropPrecision));
  case TTypeKind::tkString: return v.toString();
  case TTypeKind::tkSet: return SetToString(type, v.toLongLong());
  case TTypeKind::tkClass: {
    auto *sub = static_cast<TKivoPersistent *>(v.value<void *>());
    return sub ? QStringLiteral("(%1)").arg(sub->ClassName()) : QString();
  }
  case TTypeKind::tkComponent: {
    // The void pointer holds a TKivoPersistent, so it must be cast back to exactly that type
    // before going down to the component.
    auto *ref = dynamic_cast<TKivoComponent *>(static_cast<TKivoPersistent *>(v.value<void *>()));
    return ref ? ref->Name() : QString();
  }
  case TTypeKind::tkVariant: return v.toString();
  case TTypeKind::tkBytes: return v.toByteArray().isEmpty() ? Trans("(None)") : Trans("(Data)");
  }
  return QString();
}

QVariant TKivoPropertyEditor::TextToValue(const QString &text, int index) const {
  const TKivoTypeInfo *type = PropOf(index)->PropType;
  switch (type->Kind) {
  case TTypeKind::tkInteger: {
    const qint64 v = ParseInteger(text);
    // Both limits are themselves allowed.
    if (v < type->MinValue || v > type->MaxValue)
      KivoError(Trans("%1 must be between %2 and %3").arg(Name()).arg(type->MinValue).arg(type->MaxValue));
    return QVariant::fromValue<qint64>(v);
  }
  case TTypeKind::tkEnumeration: return QVariant::fromValue<qint64>(ParseEnum(type, text));
  case TTypeKind::tkFloat: {
    const double v = ParseFloat(text);
    // The measure comes from this instance's own property, so the permitted range may vary within
    // a selection.
    const TKivoMeasure measure = PropOf(index)->Measure;
    if (!KivoInRange(measure, v))
      KivoError(KivoRangeMessage(Name(), measure));
    return v;
  }
  case TTypeKind::tkString: return text;
  case TTypeKind::tkSet: return QVariant::fromValue<qint64>(StringToSet(type, text));
  // Empty text stores an empty variant, not an empty string.
  case TTypeKind::tkVariant: return text.isEmpty() ? QVariant() : QVariant(text);
  case TTypeKind::tkClass:
  case TTypeKind::tkComponent:
  case TTypeKind::tkBytes: break;
  }
  KivoError(Trans("Property %1 cannot be set as text").arg(Name()));
}

// ---------------------------------------------------------------------------------------
// The kinds

TKivoPropAttrs TKivoEnumPropertyEditor::GetAttributes() const {
  // Boolean names keep their declared order, false before true, while the names of other
  // enumerations may be sorted for display.
  return TKivoPropertyEditor::GetAttributes() | paValueList | (IsBoolean(PropType()) ? 0u : paSortList);
}

QStringList TKivoEnumPropertyEditor::GetValues() const { return PropType()->EnumNames; }

TKivoPropAttrs TKivoSetPropertyEditor::GetAttributes() const {
  return TKivoPropertyEditor::GetAttributes() | paSubProperties;
}

std::vector<std::unique_ptr<TKivoPropertyEditor>> TKivoSetPropertyEditor::GetSubProperties() const {
  std::vector<std::unique_ptr<TKivoPropertyEditor>> rows;
  TKivoPersistentList instances;
  for (int i = 0; i < InstanceCount(); ++i)
    instances.push_back(Instance(i));
  // One row per member name; the position in the list becomes the bit number.
  for (int m = 0; m < PropType()->EnumNames.size(); ++m)
    rows.push_back(std::make_unique<TKivoSetMemberEditor>(PropInfo(), instances, m));
  return rows;
}

// True only when every instance has the member: for sets 5 and 4, member 2 is in both but member 0
// is not. An index out of range, or no instances, gives false.
bool TKivoSetPropertyEditor::HasMember(int member) const {
  if (member < 0 || member >= PropType()->EnumNames.size() || InstanceCount() == 0)
    return false;
  for (int i = 0; i < InstanceCount(); ++i)
    if (!((GetPropValue(Instance(i), PropOf(i)).toLongLong() >> member) & 1))
      return false;
  return true;
}

void TKivoSetPropertyEditor::SetMember(int member, bool on) {
  if (member < 0 || member >= PropType()->EnumNames.size())
    KivoError(Trans("'%1' is not one of the allowed values: %2").arg(member).arg(PropType()->EnumNames.join(QStringLiteral(", "))));
  auto rows = GetSubProperties();
  // Going through the member's row brings its read-only check and its merging with each instance's
  // other members. The range check above also keeps this index inside the rows.
  rows[static_cast<size_t>(member)]->SetValue(TypeInfoBoolean()->EnumNames.value(on ? 1 : 0));
}

TKivoPropAttrs TKivoClassPropertyEditor::GetAttributes() const {
  return TKivoPropertyEditor::GetAttributes() | paSubProperties;
}

// Opens the sub-objects of all instances as one group of rows. If any instance has no sub-object
// the result is empty, since the rows could not cover the whole selection.
std::vector<std::unique_ptr<TKivoPropertyEditor>> TKivoClassPropertyEditor::GetSubProperties() const {
  std::vector<std::unique_ptr<TKivoPropertyEditor>> rows;
  TKivoPersistentList subs;
  for (int i = 0; i < InstanceCount(); ++i) {
    const TKivoPropInfo *prop = PropOf(i);
    TKivoPersistent *sub = prop->GetObj ? prop->GetObj(Instance(i)) : nullptr;
    if (!sub)
      return rows;
    subs.push_back(sub);
  }
  if (subs.empty())
    return rows;
  // Editors are looked up by the class of the outer object, not of the sub-object, so a
  // registration for the component's class reaches its nested properties.
  const TKivoClassInfo *owner = Instance(0)->ClassType();
  // The rows follow the first instance's sub-object; for the others each row finds the matching
  // property by name in PropOf.
  for (const TKivoPropInfo *p : subs.front()->ClassType()->Properties())
    rows.push_back(FindPropertyEditorClass(p->PropType, owner, p->Name)->Create(p, subs));
  return rows;
}

TKivoPropAttrs TKivoComponentPropertyEditor::GetAttributes() const {
  // A component property that is not a reference holds a sub-object and behaves like a class
  // property throughout this editor.
  if (!IsReference())
    return TKivoClassPropertyEditor::GetAttributes();
  return TKivoPropertyEditor::GetAttributes() | paValueList | paSortList;
}

namespace {
// The condition handed through the void pointer of the filter callback. A null Class admits every
// class, and Self keeps an object from being offered as its own target.
struct TCandidateFilter {
  const TKivoClassInfo *Class;
  const TKivoPersistent *Self;
};

bool AcceptCandidate(TKivoComponent *candidate, void *arg) {
  const auto *f = static_cast<const TCandidateFilter *>(arg);
  if (!candidate || candidate == f->Self)
    return false;
  return !f->Class || candidate->InheritsFrom(f->Class);
}

// Walks the tree depth first and offers each match before its children. A rejected child is still
// searched, as its descendants may fit; the scope itself is not offered.
void CollectCandidates(TKivoComponent *scope, const TCandidateFilter &filter, const TKivoGetNameProc &nameProc) {
  for (const auto &child : scope->Children()) {
    // The cast only satisfies the callback's signature; AcceptCandidate reads the filter through a
    // const pointer.
    if (AcceptCandidate(child.get(), const_cast<TCandidateFilter *>(&filter)))
      nameProc(child->ReferencePath(), child.get());
    CollectCandidates(child.get(), filter, nameProc);
  }
}

// The components a reference property of instance may point to, by offered name.
std::vector<std::pair<QString, TKivoComponent *>> ReferenceCandidates(const TKivoPropInfo *prop, TKivoPersistent *instance) {
  std::vector<std::pair<QString, TKivoComponent *>> found;
  TCandidateFilter filter{prop->PropType->ClassType, instance};
  // The callback fills a local list by reference, so names must be delivered before
  // GetComponentNamesProc returns.
  const TKivoGetNameProc collect = [&](const QString &name, TKivoComponent *c) { found.emplace_back(name, c); };
  auto *component = dynamic_cast<TKivoComponent *>(instance);
  // An installed callback decides alone, even if it offers nothing. It receives a null component
  // when the instance is not one, for example a sub-object.
  if (GetComponentNamesProc) {
    GetComponentNamesProc(&AcceptCandidate, component, &filter, collect);
  } else if (component) {
    // Without the environment, offer what lies in the same project item.
    if (TKivoComponent *scope = component->ProjectItem())
      CollectCandidates(scope, filter, collect);
  }
  return found;
}
} // namespace

QStringList TKivoComponentPropertyEditor::GetValues() const {
  if (!IsReference() || InstanceCount() == 0)
    return {};
  QStringList names;
  // Only the first instance's candidates are listed. Names that differ just in case appear once,
  // the first one staying, which is also the one TextToValue picks.
  for (const auto &[name, c] : ReferenceCandidates(PropOf(0), Instance(0)))
    if (!names.contains(name, Qt::CaseInsensitive))
      names.append(name);
  return names;
}

std::vector<std::unique_ptr<TKivoPropertyEditor>> TKivoComponentPropertyEditor::GetSubProperties() const {
  if (IsReference())
    return {};
  return TKivoClassPropertyEditor::GetSubProperties();
}

QString TKivoComponentPropertyEditor::ValueText(int index) const {
  if (!IsReference())
    return TKivoClassPropertyEditor::ValueText(index);
  const TKivoPropInfo *prop = PropOf(index);
  auto *ref = dynamic_cast<TKivoComponent *>(prop->GetObj(Instance(index)));
  if (!ref)
    return QString();
  // Showing the offered name means the text can be entered again and finds the same component. A
  // target outside the candidates shows its plain name.
  for (const auto &[name, c] : ReferenceCandidates(prop, Instance(index)))
    if (c == ref)
      return name;
  return ref->Name();
}

QVariant TKivoComponentPropertyEditor::TextToValue(const QString &text, int index) const {
  if (!IsReference())
    return TKivoClassPropertyEditor::TextToValue(text, index);
  const QString t = text.trimmed();
  // Empty text clears the reference.
  if (t.isEmpty())
    return QVariant::fromValue(static_cast<void *>(nullptr));
  // Only offered candidates are accepted, so the class filter and the ban on self-reference also
  // hold for typed names. The pointer is stored as TKivoPersistent because that is the type
  // readers cast it back to.
  for (const auto &[name, c] : ReferenceCandidates(PropOf(index), Instance(index)))
    if (name.compare(t, Qt::CaseInsensitive) == 0)
      return QVariant::fromValue(static_cast<void *>(static_cast<TKivoPersistent *>(c)));
  KivoError(Trans("Component %1 not found").arg(t));
}

TKivoPropAttrs TKivoColorPropertyEditor::GetAttributes() const {
  return TKivoIntegerPropertyEditor::GetAttributes() | paDialog;
}

QString TKivoColorPropertyEditor::ValueText(int index) const {
  // Keeps the low 32 bits so that negative values print in eight digits: 255 gives $000000FF and
  // -1 gives $FFFFFFFF.
  const auto v = static_cast<std::uint32_t>(GetPropValue(Instance(index), PropOf(index)).toLongLong());
  return QStringLiteral("$%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

// The text decides the type, trying the narrowest first: "true" becomes a Boolean, "12" an
// integer, "1.5" a double and the rest a string. Integers must come before doubles, which would
// accept "12" too. A string keeps its surrounding spaces.
QVariant TKivoVariantPropertyEditor::TextToValue(const QString &text, int index) const {
  (void)index;
  const QString t = text.trimmed();
  if (t.isEmpty())
    return QVariant();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
    return true;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
    return false;
  bool ok = false;
  const qint64 i = t.toLongLong(&ok);
  if (ok)
    return QVariant::fromValue<qint64>(i);
  const double d = QLocale::c().toDouble(t, &ok);
  if (ok)
    return d;
  return text;
}

// ---------------------------------------------------------------------------------------
// Registration

TRegisterKivoPropertyEditorHook RegisterKivoPropertyEditorHook = nullptr;
// Both hooks start out empty; until they are set, registrations are dropped and editors are chosen
// by kind alone.
TRegisterFindPropertyEditorClassHook RegisterFindPropertyEditorClassHook = nullptr;

const TKivoPropertyEditorClass *DefaultPropertyEditorClass(const TKivoTypeInfo *propType) {
  if (!propType)
    return TKivoPropertyEditor::StaticClass();
  switch (propType->Kind) {
  case TTypeKind::tkInteger: return TKivoIntegerPropertyEditor::StaticClass();
  case TTypeKind::tkEnumeration: return TKivoEnumPropertyEditor::StaticClass();
  case TTypeKind::tkFloat: return TKivoFloatPropertyEditor::StaticClass();
  case TTypeKind::tkString: return TKivoStringPropertyEditor::StaticClass();
  case TTypeKind::tkClass:
  // Shares an editor with tkClass, as the component editor falls back to class behaviour when the
  // property is not a reference.
  case TTypeKind::tkComponent: return TKivoComponentPropertyEditor::StaticClass();
  case TTypeKind::tkVariant: return TKivoVariantPropertyEditor::StaticClass();
  case TTypeKind::tkSet:
  case TTypeKind::tkBytes: break;
  }
  return TKivoPropertyEditor::StaticClass();
}

void RegisterKivoPropertyEditor(const TKivoTypeInfo *propType, const TKivoClassInfo *componentClass,
                                const QString &propName, const TKivoPropertyEditorClass *editorClass) {
  if (RegisterKivoPropertyEditorHook)
    RegisterKivoPropertyEditorHook(propType, componentClass, propName, editorClass);
}

const TKivoPropertyEditorClass *FindPropertyEditorClass(const TKivoTypeInfo *propType,
                                                        const TKivoClassInfo *componentClass, const QString &propName) {
  const TKivoPropertyEditorClass *found =
      RegisterFindPropertyEditorClassHook ? RegisterFindPropertyEditorClassHook(propType, componentClass, propName) : nullptr;
  // An abstract class cannot be created, so it is passed over like a missing one and callers can
  // use Create on the result.
  return found && !found->IsAbstract() ? found : DefaultPropertyEditorClass(propType);
}

std::unique_ptr<TKivoPropertyEditor> CreatePropertyEditor(const TKivoPropInfo *prop, const TKivoPersistentList &instances) {
  if (!prop)
    KivoError(Trans("A property editor needs a property"));
  // The class of the first instance takes part in the lookup, so a registration for a descendant
  // can apply; without instances the declaring class stands in.
  const TKivoClassInfo *owner = instances.empty() ? prop->Owner : instances.front()->ClassType();
  return FindPropertyEditorClass(prop->PropType, owner, prop->Name)->Create(prop, instances);
}
