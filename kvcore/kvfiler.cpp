/*
 * Turns component trees into a byte stream and back. The writer puts out a component's class name,
 * its name, a property list closed by an end mark, then the child count and the children; the
 * reader takes exactly that sequence, so a change on one side needs its match on the other. Both
 * build the same name table in order of first appearance, so a stream must be read from its start
 * by a single reader. References travel as paths and are only collected here, for the project
 * manager to resolve afterwards. Input that does not fit raises EKivoError, and half-built trees
 * are freed by their unique_ptr.
 */
#include "kvcore/kvfiler.h"

#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtrans.h"

#include <cmath>

namespace {
// Deeper trees than this are taken for damage; real reports nest a handful of levels.
constexpr int MaxDepth = 200;

// These values are stored in streams, so existing ones must keep their numbers and a new one needs
// a case in the writer, in SkipValue and in SetValue.
enum VariantTag : std::uint8_t { vtNull = 0, vtBool, vtInt, vtDouble, vtString };

// Name references: 0 ends a list, 1 brings a new name, n >= 2 repeats name n - 2.
constexpr int NameEnd = 0;
constexpr int NameNew = 1;

// By the class information rather than dynamic_cast, which compares type names across
// libraries and is asked for every component read.
bool IsScopeItem(const TKivoComponent *c) {
  // Null counts as no scope item.
  const TKivoClassInfo *cls = c ? c->ClassType() : nullptr;
  return cls && (cls->InheritsFrom(TKivoPage::StaticClass()) || cls->InheritsFrom(TKivoProjectItem::StaticClass()));
}

// Never returns, so code after a failed check can rely on the checked value.
[[noreturn]] void Damaged(const QString &what) { KivoError(Trans("Damaged project stream: %1").arg(what)); }
} // namespace

// ---------------------------------------------------------------------------

void TKivoWriter::WriteName(const QString &name) {
  // Writing the names A, B, A gives 1 "A", 1 "B", 2: A has index 0 in the table and is repeated as
  // 0 + 2.
  auto it = FNames.constFind(name);
  if (it != FNames.constEnd()) {
    FHelper.WriteIndex(it.value() + 2);
    return;
  }
  FHelper.WriteIndex(NameNew);
  FHelper.WriteString(name);
  // The size is taken before the insertion, so it is the new name's index, matching the position
  // at which the reader appends it.
  FNames.insert(name, static_cast<int>(FNames.size()));
}

void TKivoWriter::WriteReference(const TKivoComponent *component) {
  // Null becomes an empty path, for which the reader records no reference.
  FHelper.WriteString(component ? component->ReferencePath() : QString());
}

void TKivoWriter::WriteComponent(const TKivoComponent *component, bool withChildren) {
  // The item the component came from, so that a reader can map references among
  // copied components onto their copies.
  const TKivoComponent *item = IsScopeItem(component) ? nullptr : component->ProjectItem();
  // Written once, ahead of the outermost component only; the recursion goes through
  // WriteComponentBody, which does not repeat it. It is empty for a page or project item, which is
  // its own scope.
  FHelper.WriteString(item ? item->Name() : QString());
  WriteComponentBody(component, withChildren);
}

void TKivoWriter::WriteComponentBody(const TKivoComponent *component, bool withChildren) {
  const TKivoClassInfo *cls = component->ClassType();
  WriteName(cls->ClassName());
  FHelper.WriteString(component->Name());
  // Values equal to the class prototype are left out, so a reader gets them from the fresh
  // instance it creates. Changing a class's default therefore changes what existing streams yield.
  WriteProperties(component, cls->Prototype());
  if (!withChildren) {
    // The zero is still needed, because ReadTree expects a child count after each property list.
    FHelper.WriteIndex(0);
    return;
  }
  FHelper.WriteIndex(component->ChildCount());
  for (const auto &child : component->Children())
    WriteComponentBody(child.get(), true);
}

// Called again for each nested object. Without defaults nothing can be compared, so values are
// written even when they are ordinary.
void TKivoWriter::WriteProperties(const TKivoPersistent *obj, const TKivoPersistent *defaults) {
  for (const TKivoPropInfo *p : obj->ClassType()->Properties()) {
    const TTypeKind kind = p->Kind();
    // Nested objects come before the read-only test because they are filled in place, never
    // assigned; the reader makes the same exception.
    if (kind == TTypeKind::tkClass) {
      const TKivoPersistent *sub = p->GetObj(obj);
      if (!sub)
        continue;
      const TKivoPersistent *subDefaults = defaults ? p->GetObj(defaults) : nullptr;
      if (subDefaults && PropValueEquals(obj, defaults, p))
        continue;
      WriteName(p->Name);
      FHelper.WriteByte(static_cast<std::uint8_t>(kind));
      WriteProperties(sub, subDefaults);
      continue;
    }
    if (p->ReadOnly())
      continue;
    // References are not compared with the prototype's; the next test writes them whenever they
    // are set.
    if (defaults && kind != TTypeKind::tkComponent && PropValueEquals(obj, defaults, p))
      continue;
    if (kind == TTypeKind::tkComponent && !p->GetObj(obj))
      continue;
    WriteName(p->Name);
    // The kind lets a reader step over the value of a property it does not have.
    FHelper.WriteByte(static_cast<std::uint8_t>(kind));
    switch (kind) {
    // Enumerations and sets are stored by ordinal, not by name, so reordering the names changes
    // what stored values mean.
    case TTypeKind::tkInteger:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet: FHelper.WriteInt64(p->GetOrd(obj)); break;
    case TTypeKind::tkFloat: FHelper.WriteDouble(p->GetFloat(obj)); break;
    case TTypeKind::tkString: FHelper.WriteString(p->GetStr(obj)); break;
    case TTypeKind::tkComponent: WriteReference(static_cast<const TKivoComponent *>(p->GetObj(obj))); break;
    case TTypeKind::tkBytes: FHelper.WriteBytes(p->GetVar(obj).toByteArray()); break;
    case TTypeKind::tkVariant: {
      const QVariant v = p->GetVar(obj);
      switch (v.typeId()) {
      case QMetaType::UnknownType: FHelper.WriteByte(vtNull); break;
      case QMetaType::Bool: FHelper.WriteByte(vtBool); FHelper.WriteByte(v.toBool() ? 1 : 0); break;
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong: FHelper.WriteByte(vtInt); FHelper.WriteInt64(v.toLongLong()); break;
      case QMetaType::Double:
      case QMetaType::Float: FHelper.WriteByte(vtDouble); FHelper.WriteDouble(v.toDouble()); break;
      // Types without a tag of their own are stored as text and come back as strings.
      default: FHelper.WriteByte(vtString); FHelper.WriteString(v.toString()); break;
      }
      break;
    }
    // Dealt with at the top of the loop.
    case TTypeKind::tkClass: break;
    }
  }
  // Closes this list only; a nested object's list has its own end mark.
  FHelper.WriteIndex(NameEnd);
}

// ---------------------------------------------------------------------------

TKivoReader::TKivoReader(TStreamHelper &helper, TKivoProjectManager *refs, bool pasting, bool renaming)
    : FHelper(helper), FRefs(refs), FPasting(pasting), FRenaming(renaming) {}

QString TKivoReader::ReadName(bool allowEnd) {
  const int index = ReadNameIndex(allowEnd);
  return index < 0 ? QString() : FNames[index];
}

int TKivoReader::ReadNameIndex(bool allowEnd) {
  std::int32_t code = FHelper.ReadIndex();
  if (code == NameEnd) {
    if (!allowEnd)
      Damaged(Trans("a name is missing"));
    return -1;
  }
  if (code == NameNew) {
    QString n = FHelper.ReadString();
    if (n.isEmpty())
      Damaged(Trans("an empty name"));
    if (n.size() > KivoMaxNameLength)
      Damaged(Trans("a class or property name of %1 characters").arg(n.size()));
    FNames.append(n);
    return static_cast<int>(FNames.size() - 1);
  }
  // With one name in the table, code 2 gives index 0, while code 3 would give index 1 and is
  // refused.
  if (code - 2 >= FNames.size())
    Damaged(Trans("name reference %1 out of range").arg(code));
  return code - 2;
}

const TKivoPropInfo *TKivoReader::PropertyOf(std::vector<TKnownProperty> &known, const TKivoClassInfo *cls, int index) {
  // Names may have been added since the last lookup for this class. Growing to the whole table
  // keeps the access below in range.
  if (static_cast<size_t>(index) >= known.size())
    known.resize(static_cast<size_t>(FNames.size()));
  TKnownProperty &k = known[static_cast<size_t>(index)];
  if (!k.Known) {
    k.Prop = cls->FindProperty(FNames[index]);
    // Set even when nothing was found, so a property the class lacks is searched for once.
    k.Known = true;
  }
  return k.Prop;
}

TKivoComponent *TKivoReader::ReadComponent(TKivoComponent *owner, TKivoComponent *parent) {
  if (!parent)
    KivoError(Trans("A component needs a parent to be read into"));
  const QString sourceOwner = FHelper.ReadString();
  // The whole tree is built before the parent is touched. ReadTree asks whether the component
  // accepts this parent class; the parent's own consent is asked next.
  std::unique_ptr<TKivoComponent> c = ReadTree(owner, parent->ClassType(), sourceOwner, 0);
  if (!parent->AcceptsChild(c->ClassType()))
    KivoError(Trans("%1 cannot hold a component of class %2").arg(KivoPrintable(parent->Name()), c->ClassName()));
  return parent->InsertChild(std::move(c));
}

// The caller owns the result. Only the component's side of the fit is checked, and not even that
// when parentClass is null.
std::unique_ptr<TKivoComponent> TKivoReader::ReadDetached(TKivoComponent *owner, const TKivoClassInfo *parentClass) {
  const QString sourceOwner = FHelper.ReadString();
  return ReadTree(owner, parentClass, sourceOwner, 0);
}

// The reference returned points into FScopes, so it must not be kept across a call for another
// scope, which may move the entries.
TKivoReader::TNameScope &TKivoReader::ScopeNames(TKivoComponent *scope) {
  auto it = FScopes.find(scope);
  // The null scope has a single entry with nothing to expire; any other entry counts only while
  // its component still lives.
  if (it != FScopes.end() && (!scope || it->Scope.Get() == scope))
    return *it;
  TNameScope &names = FScopes[scope];
  names = TNameScope{};
  if (scope) {
    names.Scope.Set(scope);
    // The scope's own name is taken too, so nothing inside it gets that name.
    names.Taken.insert(scope->Name().toLower());
    std::vector<const TKivoComponent *> stack{scope};
    while (!stack.empty()) {
      const TKivoComponent *c = stack.back();
      stack.pop_back();
      for (const auto &child : c->Children()) {
        names.Taken.insert(child->Name().toLower());
        stack.push_back(child.get());
      }
    }
  }
  return names;
}

// Keeps a free name as it is; otherwise strips trailing digits and numbers the base anew. Names
// are compared in lower case, so "memo1" collides with "Memo1".
QString TKivoReader::UniqueName(TKivoComponent *scope, const QString &name, const TKivoClassInfo *cls) {
  TNameScope &names = ScopeNames(scope);
  QString result = name;
  if (result.isEmpty() || names.Taken.contains(result.toLower())) {
    QString base = name;
    while (!base.isEmpty() && base.back().isDigit())
      base.chop(1);
    // A name that was empty or all digits leaves no base, so the class supplies one.
    if (base.isEmpty())
      base = BaseComponentName(cls);
    // Room for any number, so the new name keeps within the length limit.
    base.truncate(KivoMaxNameLength - 10);
    // Names are only ever added while the reader lives, so every number below the one
    // remembered is still taken.
    int &next = names.Next[base.toLower()];
    // A new entry starts at 0, hence the lower bound of 1. With Memo1 and Memo2 taken, a further
    // Memo1 tries 1 and 2, becomes Memo3 and leaves 4 as the next number.
    int i = std::max(next, 1);
    for (;; ++i) {
      result = base + QString::number(i);
      if (!names.Taken.contains(result.toLower()))
        break;
    }
    next = i + 1;
  }
  // Names kept unchanged are recorded as well, so a later component of the same stream cannot take
  // them again.
  names.Taken.insert(result.toLower());
  return result;
}

std::unique_ptr<TKivoComponent> TKivoReader::ReadTree(TKivoComponent *owner, const TKivoClassInfo *parentClass,
                                                      const QString &sourceOwner, int depth) {
  // The nesting comes from the stream, so this bounds the recursion. The outermost component has
  // depth 0; 200 still passes, 201 does not.
  if (depth > MaxDepth)
    Damaged(Trans("components nested too deeply"));
  const QString className = ReadName(false);
  const TKivoClassInfo *cls = FindKivoClass(className);
  if (!cls || !cls->InheritsFrom(TKivoComponent::StaticClass()) || cls->IsAbstract())
    KivoError(Trans("Unknown component class %1").arg(KivoPrintable(className)));
  std::unique_ptr<TKivoComponent> c = CreateKivoComponent(cls);
  if (parentClass && !c->AcceptsParent(parentClass))
    KivoError(Trans("A component of class %1 cannot be placed in %2").arg(KivoPrintable(className), parentClass->ClassName()));
  const QString name = FHelper.ReadString();
  if (name.size() > KivoMaxNameLength)
    Damaged(Trans("a component name of %1 characters").arg(name.size()));
  // Registered under the name in the stream, not the one given below: Memo1 from Page1 is known as
  // Page1.Memo1 even if the copy becomes Memo2.
  if (FPasting && FRefs && !name.isEmpty()) {
    const QString oldPath = IsScopeItem(c.get()) || sourceOwner.isEmpty() ? name : sourceOwner + QLatin1Char('.') + name;
    FRefs->AddRenamed(oldPath, c.get());
  }
  if (FRenaming) {
    // Project items are unique across the project; components within their item.
    TKivoComponent *scope = IsScopeItem(c.get()) ? (FRefs ? static_cast<TKivoComponent *>(FRefs) : owner) : owner;
    c->SetNameQuiet(UniqueName(scope, name, cls));
  } else {
    c->SetNameQuiet(name);
  }
  c->SetOwner(owner);
  ReadProperties(c.get(), c.get(), depth);

  // Components inside a page or item belong to it; deeper containers pass it on.
  TKivoComponent *childOwner = IsScopeItem(c.get()) ? c.get() : owner;
  const std::int32_t count = FHelper.ReadCount(3);
  // The name from the stream is used even if the item was renamed, since the old paths are built
  // from it.
  const QString childSource = IsScopeItem(c.get()) ? name : sourceOwner;
  for (std::int32_t i = 0; i < count; ++i) {
    std::unique_ptr<TKivoComponent> child = ReadTree(childOwner, cls, childSource, depth + 1);
    if (!c->AcceptsChild(child->ClassType()))
      KivoError(Trans("%1 cannot hold a component of class %2").arg(KivoPrintable(className), child->ClassName()));
    // A child arrives here with its own subtree complete, and siblings keep their order in the
    // stream.
    c->InsertChild(std::move(child));
  }
  return c;
}

// Fills obj until the end mark; component is the one obj belongs to, kept through nested objects
// for recording references. With a null obj the values are discarded, but names still enter the
// table, because later references count on their positions.
void TKivoReader::ReadProperties(TKivoPersistent *obj, TKivoComponent *component, int depth) {
  if (depth > MaxDepth)
    Damaged(Trans("properties nested too deeply"));
  // The stream names each property by its index in the name table: a class's
  // properties are looked up once per name, not once per value.
  std::vector<TKnownProperty> *known = obj ? &FKnown[obj->ClassType()] : nullptr;
  // The pointer to the known properties stays valid while nested lists add classes, since an
  // unordered_map does not move its elements.
  for (;;) {
    const int index = ReadNameIndex(true);
    if (index < 0)
      return;
    // Reading a nested list can append to FNames and move its strings, so this reference must not
    // be used once the value has been read.
    const QString &name = FNames[index];
    const std::uint8_t kindByte = FHelper.ReadByte();
    // Relies on tkInteger and tkBytes being the lowest and highest kinds.
    if (kindByte < static_cast<std::uint8_t>(TTypeKind::tkInteger) || kindByte > static_cast<std::uint8_t>(TTypeKind::tkBytes))
      Damaged(Trans("unknown value kind %1 for %2").arg(kindByte).arg(KivoPrintable(name)));
    const auto kind = static_cast<TTypeKind>(kindByte);
    const TKivoPropInfo *prop = known ? PropertyOf(*known, obj->ClassType(), index) : nullptr;
    // A property this version does not know, or whose kind changed, is skipped.
    if (!prop || prop->Kind() != kind || (kind != TTypeKind::tkClass && prop->ReadOnly()))
      SkipValue(kind, depth);
    else
      SetValue(obj, component, prop, kind, depth);
  }
}

// Must consume exactly what WriteProperties wrote for the kind, or everything after it is misread.
void TKivoReader::SkipValue(TTypeKind kind, int depth) {
  switch (kind) {
  case TTypeKind::tkInteger:
  case TTypeKind::tkEnumeration:
  case TTypeKind::tkSet: FHelper.ReadInt64(); break;
  case TTypeKind::tkFloat: FHelper.ReadDouble(); break;
  case TTypeKind::tkString:
  case TTypeKind::tkComponent: FHelper.ReadString(); break;
  case TTypeKind::tkBytes: FHelper.ReadBytes(); break;
  case TTypeKind::tkClass: ReadProperties(nullptr, nullptr, depth + 1); break;
  case TTypeKind::tkVariant:
    switch (FHelper.ReadByte()) {
    case vtNull: break;
    case vtBool: FHelper.ReadByte(); break;
    case vtInt: FHelper.ReadInt64(); break;
    case vtDouble: FHelper.ReadDouble(); break;
    case vtString: FHelper.ReadString(); break;
    default: Damaged(Trans("unknown variant type"));
    }
    break;
  }
}

void TKivoReader::SetValue(TKivoPersistent *obj, TKivoComponent *component, const TKivoPropInfo *prop, TTypeKind kind,
                           int depth) {
  switch (kind) {
  case TTypeKind::tkInteger: {
    std::int64_t v = FHelper.ReadInt64();
    if (v < prop->PropType->MinValue || v > prop->PropType->MaxValue)
      Damaged(Trans("value %1 out of range for %2").arg(v).arg(prop->Name));
    prop->SetOrd(obj, v);
    break;
  }
  case TTypeKind::tkEnumeration: {
    std::int64_t v = FHelper.ReadInt64();
    if (v < 0 || v >= prop->PropType->EnumNames.size())
      Damaged(Trans("value %1 out of range for %2").arg(v).arg(prop->Name));
    prop->SetOrd(obj, v);
    break;
  }
  case TTypeKind::tkSet: {
    std::int64_t v = FHelper.ReadInt64();
    const auto n = prop->PropType->EnumNames.size();
    // One bit per name: with three names 7 passes, as 7 >> 3 is 0, and 8 is refused. From 64 names
    // on every bit may be in use, and a shift that wide would be undefined.
    if (n < 64 && (v < 0 || (static_cast<std::uint64_t>(v) >> n) != 0))
      Damaged(Trans("value %1 out of range for %2").arg(v).arg(prop->Name));
    prop->SetOrd(obj, v);
    break;
  }
  case TTypeKind::tkFloat: {
    double v = FHelper.ReadDouble();
    // Tested apart from the range, so NaN and infinities never reach the property.
    if (!std::isfinite(v))
      Damaged(Trans("invalid number for %1").arg(prop->Name));
    if (!KivoInRange(prop->Measure, v))
      Damaged(Trans("%1, not %2").arg(KivoRangeMessage(prop->Name, prop->Measure), QString::number(v)));
    prop->SetFloat(obj, v);
    break;
  }
  case TTypeKind::tkString: prop->SetStr(obj, FHelper.ReadString()); break;
  case TTypeKind::tkBytes: prop->SetVar(obj, QVariant(FHelper.ReadBytes())); break;
  // If the object does not exist, GetObj gives null and its list is read and dropped.
  case TTypeKind::tkClass: ReadProperties(prop->GetObj(obj), component, depth + 1); break;
  case TTypeKind::tkComponent: {
    QString path = FHelper.ReadString();
    // The target may come later in the stream, so the path is only noted. The property is left
    // untouched when there is no manager to collect it.
    if (!path.isEmpty() && FRefs && component)
      FRefs->AddForwardRef(component, obj, prop, path);
    break;
  }
  case TTypeKind::tkVariant: {
    QVariant v;
    switch (FHelper.ReadByte()) {
    case vtNull: break;
    case vtBool: v = FHelper.ReadByte() != 0; break;
    // Integers come back as 64-bit whatever width they were written from.
    case vtInt: v = QVariant::fromValue<qint64>(FHelper.ReadInt64()); break;
    case vtDouble: v = FHelper.ReadDouble(); break;
    case vtString: v = FHelper.ReadString(); break;
    default: Damaged(Trans("unknown variant type"));
    }
    prop->SetVar(obj, v);
    break;
  }
  }
}
