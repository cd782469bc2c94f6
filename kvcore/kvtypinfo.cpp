/*
 * Backs run-time type information for published properties: shared type objects, class
 * descriptions with their property lists, a registry of classes by name, and generic reading,
 * writing, comparing and copying of values. A class description gathers its declared properties
 * and, on first request, merges them with its parent's into one list and a name index. The generic
 * functions switch on a property's kind to pick the one accessor pair that applies, and copying
 * walks the source's merged list while looking names up in the target's. Types are matched by
 * address throughout, so a type object must never be duplicated or moved.
 */
#include "kvcore/kvtypinfo.h"

#include "kvcore/kvclass.h"
#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <deque>

namespace {
const TKivoTypeInfo *Keep(TKivoTypeInfo info) {
  // Types are compared by address, so each made type lives until the process ends.
  static std::deque<TKivoTypeInfo> made;
  // A deque leaves its existing elements where they are when one is appended, so pointers handed
  // out earlier stay valid; a vector would move them as it grows.
  made.push_back(std::move(info));
  return &made.back();
}

using TClassRegistry = std::unordered_map<QString, const TKivoClassInfo *, TKivoNameHash, TKivoNameEqual>;
// The map is built on first use, so a class can register while other static objects are still
// being initialised.
TClassRegistry &ClassRegistry() {
  static TClassRegistry registry;
  return registry;
}
} // namespace

// The function-local static gives the same address on each call, which is what makes comparing
// types by pointer work.
const TKivoTypeInfo *TypeInfoInteger() {
  static const TKivoTypeInfo t{TTypeKind::tkInteger, QStringLiteral("Integer"), {}};
  return &t;
}
const TKivoTypeInfo *TypeInfoBoolean() {
  static const TKivoTypeInfo t{TTypeKind::tkEnumeration, QStringLiteral("Boolean"), {QStringLiteral("False"), QStringLiteral("True")}};
  return &t;
}
const TKivoTypeInfo *TypeInfoDouble() {
  static const TKivoTypeInfo t{TTypeKind::tkFloat, QStringLiteral("Double"), {}};
  return &t;
}
const TKivoTypeInfo *TypeInfoString() {
  static const TKivoTypeInfo t{TTypeKind::tkString, QStringLiteral("String"), {}};
  return &t;
}
// Shares the kind tkInteger with Integer but is a separate object, so editors can tell them apart
// and AssignProperties does not copy one into the other.
const TKivoTypeInfo *TypeInfoColor() {
  static const TKivoTypeInfo t{TTypeKind::tkInteger, QStringLiteral("TColor"), {}};
  return &t;
}
const TKivoTypeInfo *TypeInfoVariant() {
  static const TKivoTypeInfo t{TTypeKind::tkVariant, QStringLiteral("Variant"), {}};
  return &t;
}
const TKivoTypeInfo *TypeInfoBytes() {
  static const TKivoTypeInfo t{TTypeKind::tkBytes, QStringLiteral("TKivoPicture"), {}};
  return &t;
}
const TKivoTypeInfo *TypeInfoStrings() {
  static const TKivoTypeInfo t{TTypeKind::tkString, QStringLiteral("TStrings"), {}};
  return &t;
}

const TKivoTypeInfo *MakeEnumType(const QString &name, const QStringList &names) {
  return Keep(TKivoTypeInfo{TTypeKind::tkEnumeration, name, names});
}

const TKivoTypeInfo *MakeSetType(const QString &name, const QStringList &memberNames) {
  // Each member takes one bit of a std::int64_t, member i being bit i, so 64 is the most a value
  // can hold.
  if (memberNames.size() > 64)
    KivoError(QStringLiteral("A set type cannot have more than 64 members"));
  return Keep(TKivoTypeInfo{TTypeKind::tkSet, name, memberNames});
}

QString KivoRangeMessage(const QString &propName, TKivoMeasure m) {
  const TKivoMeasureRange &r = KivoMeasureRange(m);
  // The C locale writes 1000 ungrouped, which reads badly in a message.
  const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
  // Fifteen significant digits keep a bound such as 1638 in plain notation instead of exponent
  // form.
  const auto number = [&](double v) { return locale.toString(v, 'g', 15); };
  const QString unit = QString::fromLatin1(r.Unit);
  // Measures without a unit, such as kmLineWidth, end after the upper bound: "between 0 and 100".
  // Passing the arguments to arg together keeps a "%1" inside a property name from being filled
  // in.
  if (unit.isEmpty())
    return Trans("%1 must be between %2 and %3").arg(propName, number(r.Min), number(r.Max));
  return Trans("%1 must be between %2 and %3 %4").arg(propName, number(r.Min), number(r.Max), Trans(unit));
}

bool TKivoPropInfo::ReadOnly() const {
  switch (Kind()) {
  case TTypeKind::tkInteger:
  case TTypeKind::tkEnumeration:
  case TTypeKind::tkSet: return SetOrd == nullptr;
  case TTypeKind::tkFloat: return SetFloat == nullptr;
  case TTypeKind::tkString: return SetStr == nullptr;
  case TTypeKind::tkClass: return false; // edited through its own properties
  case TTypeKind::tkComponent: return SetObj == nullptr;
  case TTypeKind::tkVariant:
  case TTypeKind::tkBytes: return SetVar == nullptr;
  }
  // Reached only if Kind holds a value outside the enumeration; such a property counts as
  // read-only.
  return true;
}

// ---------------------------------------------------------------------------

TKivoClassInfo::TKivoClassInfo(QString className, const TKivoClassInfo *parent, TKivoFactory factory)
    : FClassName(std::move(className)), FParent(parent), FFactory(factory) {}

// The walk starts at this class, so a class inherits from itself; a null ancestor gives false.
bool TKivoClassInfo::InheritsFrom(const TKivoClassInfo *ancestor) const {
  for (const TKivoClassInfo *c = this; c; c = c->FParent)
    if (c == ancestor)
      return true;
  return false;
}

std::unique_ptr<TKivoPersistent> TKivoClassInfo::Create() const {
  if (!FFactory)
    KivoError(Trans("Cannot create an instance of the abstract class %1").arg(FClassName));
  return std::unique_ptr<TKivoPersistent>(FFactory());
}

// The returned reference lasts only until the next AddProperty, which may move the vector's
// elements. Declare all properties before a derived class is asked for its list: that list points
// into this vector, and clearing FSealed here rebuilds only this class's own.
TKivoPropInfo &TKivoClassInfo::AddProperty(TKivoPropInfo prop) {
  prop.Owner = this;
  FOwnProps.push_back(std::move(prop));
  FSealed = false;
  return FOwnProps.back();
}

// Asking the parent for Properties seals it first, so the whole chain is merged from the root
// down. With a parent listing Left, Top and own properties Top, Color, the result is Left, own
// Top, Color.
void TKivoClassInfo::Seal() const {
  if (FSealed)
    return;
  FAllProps.clear();
  FByName.clear();
  if (FParent)
    FAllProps = FParent->Properties();
  for (const TKivoPropInfo &p : FOwnProps) {
    // A redeclared property replaces the inherited one in place.
    auto it = std::find_if(FAllProps.begin(), FAllProps.end(),
                           [&](const TKivoPropInfo *q) { return q->Name.compare(p.Name, Qt::CaseInsensitive) == 0; });
    if (it != FAllProps.end())
      *it = &p;
    else
      FAllProps.push_back(&p);
  }
  FByName.reserve(FAllProps.size());
  for (const TKivoPropInfo *p : FAllProps)
    FByName.emplace(QStringView(p->Name), p);
  // Set last, so a merge interrupted by an exception is started afresh on the next call.
  FSealed = true;
}

const std::vector<const TKivoPropInfo *> &TKivoClassInfo::Properties() const {
  Seal();
  return FAllProps;
}

const TKivoPropInfo *TKivoClassInfo::FindProperty(const QString &name) const {
  Seal();
  const auto it = FByName.find(QStringView(name));
  return it == FByName.end() ? nullptr : it->second;
}

// Made on first request and owned by the class info; an abstract class has no factory and gives
// null, which callers must allow for.
const TKivoPersistent *TKivoClassInfo::Prototype() const {
  if (!FPrototype && FFactory)
    FPrototype.reset(FFactory());
  return FPrototype.get();
}

// Cached so that the type keeps one address. It differs from RefTypeInfo in kind alone, which
// decides whether a value is copied into or pointed at.
const TKivoTypeInfo *TKivoClassInfo::TypeInfo() const {
  if (!FTypeInfo)
    FTypeInfo = std::make_unique<TKivoTypeInfo>(TKivoTypeInfo{TTypeKind::tkClass, FClassName, {}, this});
  return FTypeInfo.get();
}

const TKivoTypeInfo *TKivoClassInfo::RefTypeInfo() const {
  if (!FRefTypeInfo)
    FRefTypeInfo = std::make_unique<TKivoTypeInfo>(TKivoTypeInfo{TTypeKind::tkComponent, FClassName, {}, this});
  return FRefTypeInfo.get();
}

// ---------------------------------------------------------------------------

void RegisterKivoClass(const TKivoClassInfo *cls) {
  // A later class of the same name takes over the entry.
  if (cls)
    ClassRegistry().insert_or_assign(cls->ClassName(), cls);
}

void UnregisterKivoClass(const TKivoClassInfo *cls) {
  if (!cls)
    return;
  auto &reg = ClassRegistry();
  // The entry goes only if it still points to this class: if A was replaced by a namesake B,
  // unregistering A leaves B in place.
  auto it = reg.find(QStringView(cls->ClassName()));
  if (it != reg.end() && it->second == cls)
    reg.erase(it);
}

const TKivoClassInfo *FindKivoClass(const QString &className) {
  const auto it = ClassRegistry().find(QStringView(className));
  return it == ClassRegistry().end() ? nullptr : it->second;
}

std::vector<const TKivoClassInfo *> RegisteredKivoClasses() {
  std::vector<const TKivoClassInfo *> all;
  all.reserve(ClassRegistry().size());
  for (const auto &entry : ClassRegistry())
    all.push_back(entry.second);
  // The hash map has no useful order, so sorting by name makes the result repeatable.
  std::sort(all.begin(), all.end(), [](auto *a, auto *b) { return a->ClassName() < b->ClassName(); });
  return all;
}

// ---------------------------------------------------------------------------

QVariant GetPropValue(const TKivoPersistent *obj, const TKivoPropInfo *prop) {
  switch (prop->Kind()) {
  case TTypeKind::tkInteger:
  case TTypeKind::tkEnumeration:
  case TTypeKind::tkSet: return QVariant::fromValue<qint64>(prop->GetOrd(obj));
  case TTypeKind::tkFloat: return prop->GetFloat(obj);
  case TTypeKind::tkString: return prop->GetStr(obj);
  case TTypeKind::tkClass:
  // The pointer is stored as void * from a TKivoPersistent *, and must be cast back to exactly
  // that type, as SetPropValue does.
  case TTypeKind::tkComponent: return QVariant::fromValue(static_cast<void *>(prop->GetObj(obj)));
  case TTypeKind::tkVariant:
  case TTypeKind::tkBytes: return prop->GetVar(obj);
  }
  return {};
}

void SetPropValue(TKivoPersistent *obj, const TKivoPropInfo *prop, const QVariant &value) {
  if (prop->ReadOnly())
    KivoError(Trans("Property %1 is read-only").arg(prop->Name));
  switch (prop->Kind()) {
  case TTypeKind::tkInteger:
  case TTypeKind::tkEnumeration:
  case TTypeKind::tkSet: prop->SetOrd(obj, value.toLongLong()); break;
  case TTypeKind::tkFloat: prop->SetFloat(obj, value.toDouble()); break;
  case TTypeKind::tkString: prop->SetStr(obj, value.toString()); break;
  // The holder keeps its sub-object; only the contents are copied into it, and a null source
  // changes nothing.
  case TTypeKind::tkClass: {
    auto *src = static_cast<TKivoPersistent *>(value.value<void *>());
    if (src)
      AssignProperties(prop->GetObj(obj), src);
    break;
  }
  case TTypeKind::tkComponent: prop->SetObj(obj, static_cast<TKivoPersistent *>(value.value<void *>())); break;
  case TTypeKind::tkVariant:
  case TTypeKind::tkBytes: prop->SetVar(obj, value); break;
  }
}

bool PropValueEquals(const TKivoPersistent *a, const TKivoPersistent *b, const TKivoPropInfo *prop) {
  switch (prop->Kind()) {
  case TTypeKind::tkInteger:
  case TTypeKind::tkEnumeration:
  case TTypeKind::tkSet: return prop->GetOrd(a) == prop->GetOrd(b);
  case TTypeKind::tkFloat: {
    double x = prop->GetFloat(a), y = prop->GetFloat(b);
    // NaN is unequal even to itself, so two NaNs are matched explicitly; otherwise such a value
    // would always seem changed.
    return x == y || (std::isnan(x) && std::isnan(y));
  }
  case TTypeKind::tkString: return prop->GetStr(a) == prop->GetStr(b);
  case TTypeKind::tkClass: {
    const TKivoPersistent *sa = prop->GetObj(a), *sb = prop->GetObj(b);
    if (!sa || !sb)
      return sa == sb;
    // The list comes from the first sub-object's class and its accessors are applied to both, so
    // the two must be of the same class.
    for (const TKivoPropInfo *p : sa->ClassType()->Properties())
      if (!PropValueEquals(sa, sb, p))
        return false;
    return true;
  }
  case TTypeKind::tkComponent: return prop->GetObj(a) == prop->GetObj(b);
  case TTypeKind::tkVariant:
  case TTypeKind::tkBytes: {
    QVariant x = prop->GetVar(a), y = prop->GetVar(b);
    // QVariant compares numbers across types, so without the type check an integer 1 would equal a
    // floating 1.0.
    return x.typeId() == y.typeId() && x == y;
  }
  }
  return false;
}

void AssignProperties(TKivoPersistent *dest, const TKivoPersistent *source) {
  if (!dest || !source)
    return;
  // The two objects may be of different classes: a property is copied only where the target has
  // one of the same name and the very same type object. References are copied as pointers, so both
  // objects then refer to the same component.
  for (const TKivoPropInfo *p : source->ClassType()->Properties()) {
    const TKivoPropInfo *d = dest->ClassType()->FindProperty(p->Name);
    if (!d || d->PropType != p->PropType)
      continue;
    if (p->Kind() == TTypeKind::tkClass)
      AssignProperties(d->GetObj(dest), p->GetObj(source));
    else if (!d->ReadOnly())
      SetPropValue(dest, d, GetPropValue(source, p));
  }
}

// Lists names in bit order and ignores bits beyond the last name. With members fsBold, fsItalic,
// fsUnderline, the value 5 (bits 0 and 2) gives "[fsBold,fsUnderline]", and 0 gives "[]".
QString SetToString(const TKivoTypeInfo *type, std::int64_t value) {
  QStringList names;
  for (int i = 0; i < type->EnumNames.size(); ++i)
    if (value & (std::int64_t(1) << i))
      names << type->EnumNames[i];
  return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The brackets are optional and spaces around members are dropped: "[fsBold, fsItalic]" with those
// as members 0 and 1 gives 1 | 2 = 3, and "[]" gives 0. Member names must match in case, and
// repeating one has no effect.
std::int64_t StringToSet(const TKivoTypeInfo *type, const QString &text) {
  QString t = text.trimmed();
  if (t.startsWith(QLatin1Char('[')))
    t.remove(0, 1);
  if (t.endsWith(QLatin1Char(']')))
    t.chop(1);
  std::int64_t v = 0;
  for (const QString &part : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    int i = type->EnumNames.indexOf(part.trimmed(), 0);
    if (i < 0)
      KivoError(Trans("Invalid set member %1").arg(part.trimmed()));
    v |= std::int64_t(1) << i;
  }
  return v;
}
