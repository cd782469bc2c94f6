#pragma once
// Type information of published properties, and the class registry.
//
// Every persistent class describes itself with a TKivoClassInfo: its name, its parent
// class, a factory and the properties it publishes. The property panel lists them, the
// property editor registry matches on their types, and the streams write and read them.

#include "kvcore/kvglobal.h"
#include "kvcore/kvnamehash.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

class TKivoPersistent;
class TKivoClassInfo;

enum class TTypeKind : std::uint8_t {
  tkInteger = 1,  // whole number (also colours)
  tkEnumeration,  // ordinal with names; Boolean is one
  tkFloat,        // double
  tkString,       // text
  tkSet,          // bit set over an enumeration (at most 64 members)
  tkClass,        // sub-object owned by its holder, of a TKivoPersistent class
  tkComponent,    // reference to another component, resolved by name on load
  tkVariant,      // any value QVariant holds (null, bool, integer, float, string)
  tkBytes,        // binary data (pictures)
};

// A named type. Property editors are registered per type, so each type is one object.
struct KVCORE_API TKivoTypeInfo {
  TTypeKind Kind;
  QString Name;
  QStringList EnumNames;                     // tkEnumeration, and tkSet's members
  const TKivoClassInfo *ClassType = nullptr; // tkClass and tkComponent
  std::int64_t MinValue = INT32_MIN;         // tkInteger
  std::int64_t MaxValue = INT32_MAX;
};

// The standard types.
KVCORE_API const TKivoTypeInfo *TypeInfoInteger();
KVCORE_API const TKivoTypeInfo *TypeInfoBoolean();
KVCORE_API const TKivoTypeInfo *TypeInfoDouble();
KVCORE_API const TKivoTypeInfo *TypeInfoString();
KVCORE_API const TKivoTypeInfo *TypeInfoColor();   // "TColor", 0x00BBGGRR
KVCORE_API const TKivoTypeInfo *TypeInfoVariant();
KVCORE_API const TKivoTypeInfo *TypeInfoBytes();
KVCORE_API const TKivoTypeInfo *TypeInfoStrings(); // "TStrings": lines joined by '\n'

// What a number property measures. Each measure has one range, in the table below;
// the stream reader refuses values outside it, the property editors name it in their
// message, and the setters of the standard components clamp into it, so no way a number
// gets in can carry it past what the view and the painter can handle.
enum class TKivoMeasure : std::uint8_t {
  kmNone,        // no range beyond being finite
  kmPosition,    // Left, Top: inches from the parent's corner
  kmSize,        // Width, Height, margins, radii, spacings: inches
  kmLineWidth,   // line and frame widths: points or pixels, as the width type says
  kmFontSize,    // points
  kmZoom,        // percent
  kmUnitsFactor, // display units per inch
};

struct TKivoMeasureRange {
  double Min;
  double Max;
  const char *Unit; // shown after the bounds, passed through Trans; empty for none
};

// The ranges, indexed by TKivoMeasure. Positions nest at most 200 levels deep, so a page
// coordinate stays within 200,000 inches: about 3e8 device pixels at 1,600 % and 96 dpi,
// well inside the 32-bit coordinates the view and the painter round to. Font sizes stop
// where twentieths of a point still fit 16 bits; a 100-point line at the highest zoom is
// about 2,100 pixels wide.
inline constexpr TKivoMeasureRange KivoMeasureRanges[] = {
    /* kmNone        */ {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), ""},
    /* kmPosition    */ {-1000.0, 1000.0, "inches"},
    /* kmSize        */ {0.0, 1000.0, "inches"},
    /* kmLineWidth   */ {0.0, 100.0, ""},
    /* kmFontSize    */ {1.0, 1638.0, "points"},
    /* kmZoom        */ {10.0, 1600.0, "%"},
    /* kmUnitsFactor */ {1.0, 100.0, "units per inch"},
};

constexpr const TKivoMeasureRange &KivoMeasureRange(TKivoMeasure m) { return KivoMeasureRanges[static_cast<int>(m)]; }
// Whether v is finite and within the measure's range.
constexpr bool KivoInRange(TKivoMeasure m, double v) {
  return v == v && v >= KivoMeasureRange(m).Min && v <= KivoMeasureRange(m).Max;
}
// v brought into the measure's range; a value that is not a number gives fallback.
constexpr double KivoClampToRange(TKivoMeasure m, double v, double fallback) {
  if (v != v)
    return fallback;
  const TKivoMeasureRange &r = KivoMeasureRange(m);
  return v < r.Min ? r.Min : v > r.Max ? r.Max : v;
}
// "Width must be between 0 and 1,000 inches", translated, with the bounds in the user's
// locale (grouped as in English when that locale is the plain C one).
KVCORE_API QString KivoRangeMessage(const QString &propName, TKivoMeasure m);

struct KVCORE_API TKivoPropInfo {
  QString Name;
  const TKivoTypeInfo *PropType = nullptr;
  const TKivoClassInfo *Owner = nullptr; // the class that declared it
  TKivoMeasure Measure = TKivoMeasure::kmNone; // the range of a tkFloat property

  // Accessors by kind; only those of the property's kind are set.
  std::int64_t (*GetOrd)(const TKivoPersistent *) = nullptr;
  void (*SetOrd)(TKivoPersistent *, std::int64_t) = nullptr;
  double (*GetFloat)(const TKivoPersistent *) = nullptr;
  void (*SetFloat)(TKivoPersistent *, double) = nullptr;
  QString (*GetStr)(const TKivoPersistent *) = nullptr;
  void (*SetStr)(TKivoPersistent *, const QString &) = nullptr;
  // tkClass: the owned sub-object. tkComponent: the referenced component or nil.
  TKivoPersistent *(*GetObj)(const TKivoPersistent *) = nullptr;
  void (*SetObj)(TKivoPersistent *, TKivoPersistent *) = nullptr; // tkComponent only
  // tkVariant and tkBytes.
  QVariant (*GetVar)(const TKivoPersistent *) = nullptr;
  void (*SetVar)(TKivoPersistent *, const QVariant &) = nullptr;

  TTypeKind Kind() const { return PropType->Kind; }
  bool ReadOnly() const;
  // Declares what the property measures (for chaining onto the kvprop makers).
  TKivoPropInfo &&Measuring(TKivoMeasure m) && {
    Measure = m;
    return std::move(*this);
  }
};

using TKivoFactory = TKivoPersistent *(*)();

class KVCORE_API TKivoClassInfo {
public:
  TKivoClassInfo(QString className, const TKivoClassInfo *parent, TKivoFactory factory);
  TKivoClassInfo(const TKivoClassInfo &) = delete;
  TKivoClassInfo &operator=(const TKivoClassInfo &) = delete;

  const QString &ClassName() const { return FClassName; }
  const TKivoClassInfo *ClassParent() const { return FParent; }
  bool InheritsFrom(const TKivoClassInfo *ancestor) const;
  bool IsAbstract() const { return FFactory == nullptr; }
  // Creates a new instance; raises the core's error for abstract classes.
  std::unique_ptr<TKivoPersistent> Create() const;

  // All published properties, inherited ones first, in declaration order.
  const std::vector<const TKivoPropInfo *> &Properties() const;
  // Case-insensitive, as property names have always been matched.
  const TKivoPropInfo *FindProperty(const QString &name) const;
  // The instance default values are compared with when writing.
  const TKivoPersistent *Prototype() const;
  // The prototype if it has been made, without making it.
  const TKivoPersistent *ExistingPrototype() const { return FPrototype.get(); }
  // The type of properties holding an owned sub-object of this class (tkClass).
  const TKivoTypeInfo *TypeInfo() const;
  // The type of properties referring to a component of this class (tkComponent).
  const TKivoTypeInfo *RefTypeInfo() const;

  // Declaring properties (done once, when the class info is built).
  TKivoPropInfo &AddProperty(TKivoPropInfo prop);

private:
  void Seal() const;
  QString FClassName;
  const TKivoClassInfo *FParent;
  TKivoFactory FFactory;
  std::vector<TKivoPropInfo> FOwnProps;
  mutable std::vector<const TKivoPropInfo *> FAllProps;
  // Views of the names of the properties themselves, made once when the class is sealed.
  mutable std::unordered_map<QStringView, const TKivoPropInfo *, TKivoNameHash, TKivoNameEqual> FByName;
  mutable bool FSealed = false;
  mutable std::unique_ptr<TKivoPersistent> FPrototype;
  mutable std::unique_ptr<TKivoTypeInfo> FTypeInfo;
  mutable std::unique_ptr<TKivoTypeInfo> FRefTypeInfo;
};

// The class registry: classes by name, for the streams and for packages.
KVCORE_API void RegisterKivoClass(const TKivoClassInfo *cls);
KVCORE_API void UnregisterKivoClass(const TKivoClassInfo *cls);
KVCORE_API const TKivoClassInfo *FindKivoClass(const QString &className);
KVCORE_API std::vector<const TKivoClassInfo *> RegisteredKivoClasses();

// Generic access, for the property panel and for copying. Values are QVariants of the
// property's natural type: qint64 for ordinals, double, QString, QByteArray, the
// variant itself, and for references a TKivoPersistent* held as a pointer.
KVCORE_API QVariant GetPropValue(const TKivoPersistent *obj, const TKivoPropInfo *prop);
KVCORE_API void SetPropValue(TKivoPersistent *obj, const TKivoPropInfo *prop, const QVariant &value);
// Whether the property differs between two instances of the same class (sub-objects
// compared property by property).
KVCORE_API bool PropValueEquals(const TKivoPersistent *a, const TKivoPersistent *b, const TKivoPropInfo *prop);
// Copies every writable published property, recursing into sub-objects.
KVCORE_API void AssignProperties(TKivoPersistent *dest, const TKivoPersistent *source);
// Set values as text, "[fsBold,fsItalic]", and back.
KVCORE_API QString SetToString(const TKivoTypeInfo *type, std::int64_t value);
KVCORE_API std::int64_t StringToSet(const TKivoTypeInfo *type, const QString &text);

// Declaring properties from captureless lambdas. C++20 lets a captureless lambda type
// be default-constructed, so each accessor becomes a plain function pointer.
namespace kvprop {
template <class T, class G, class S>
TKivoPropInfo Ord(const QString &name, const TKivoTypeInfo *type, G, S) {
  TKivoPropInfo p;
  p.Name = name;
  p.PropType = type;
  p.GetOrd = [](const TKivoPersistent *o) -> std::int64_t { return static_cast<std::int64_t>(G{}(*static_cast<const T *>(o))); };
  if constexpr (!std::is_same_v<S, std::nullptr_t>)
    p.SetOrd = [](TKivoPersistent *o, std::int64_t v) { S{}(*static_cast<T *>(o), v); };
  return p;
}
template <class T, class G, class S>
TKivoPropInfo Float(const QString &name, G, S, const TKivoTypeInfo *type = TypeInfoDouble()) {
  TKivoPropInfo p;
  p.Name = name;
  p.PropType = type;
  p.GetFloat = [](const TKivoPersistent *o) -> double { return G{}(*static_cast<const T *>(o)); };
  p.SetFloat = [](TKivoPersistent *o, double v) { S{}(*static_cast<T *>(o), v); };
  return p;
}
template <class T, class G, class S>
TKivoPropInfo Str(const QString &name, G, S, const TKivoTypeInfo *type = TypeInfoString()) {
  TKivoPropInfo p;
  p.Name = name;
  p.PropType = type;
  p.GetStr = [](const TKivoPersistent *o) -> QString { return G{}(*static_cast<const T *>(o)); };
  p.SetStr = [](TKivoPersistent *o, const QString &v) { S{}(*static_cast<T *>(o), v); };
  return p;
}
template <class T, class G>
TKivoPropInfo Object(const QString &name, const TKivoTypeInfo *type, G) {
  TKivoPropInfo p;
  p.Name = name;
  p.PropType = type;
  p.GetObj = [](const TKivoPersistent *o) -> TKivoPersistent * { return G{}(*static_cast<const T *>(o)); };
  return p;
}
template <class T, class Target, class G, class S>
TKivoPropInfo Ref(const QString &name, const TKivoTypeInfo *type, G, S) {
  TKivoPropInfo p;
  p.Name = name;
  // A reference is always of reference kind, whichever type of the class was passed.
  p.PropType = type && type->Kind == TTypeKind::tkComponent ? type : Target::StaticClass()->RefTypeInfo();
  p.GetObj = [](const TKivoPersistent *o) -> TKivoPersistent * { return G{}(*static_cast<const T *>(o)); };
  p.SetObj = [](TKivoPersistent *o, TKivoPersistent *v) { S{}(*static_cast<T *>(o), dynamic_cast<Target *>(v)); };
  return p;
}
template <class T, class G, class S>
TKivoPropInfo Var(const QString &name, const TKivoTypeInfo *type, G, S) {
  TKivoPropInfo p;
  p.Name = name;
  p.PropType = type;
  p.GetVar = [](const TKivoPersistent *o) -> QVariant { return G{}(*static_cast<const T *>(o)); };
  p.SetVar = [](TKivoPersistent *o, const QVariant &v) { S{}(*static_cast<T *>(o), v); };
  return p;
}
} // namespace kvprop

// Makes an enumeration or set type that lives for the whole run.
KVCORE_API const TKivoTypeInfo *MakeEnumType(const QString &name, const QStringList &names);
KVCORE_API const TKivoTypeInfo *MakeSetType(const QString &name, const QStringList &memberNames);

// Declares the class-info members of a persistent class.
#define KIVO_CLASS(Class)                                                                                              \
public:                                                                                                                \
  static const TKivoClassInfo *StaticClass();                                                                          \
  const TKivoClassInfo *ClassType() const override { return StaticClass(); }                                           \
                                                                                                                       \
private:

// Defines StaticClass; the body declares properties on `cls` of type TKivoClassInfo&.
#define KIVO_FACTORY(Class) ([]() -> TKivoPersistent * { return new Class(); })
#define KIVO_IMPLEMENT_CLASS(Class, ParentClassInfo, Factory)                                                         \
  static void Class##_DeclareProperties(TKivoClassInfo &cls);                                                          \
  const TKivoClassInfo *Class::StaticClass() {                                                                         \
    static TKivoClassInfo info(QStringLiteral(#Class), ParentClassInfo, Factory);                                     \
    /* a plain flag, not a static initialiser: declaring may ask for this class again */                              \
    static bool declared = false;                                                                                      \
    if (!declared) {                                                                                                   \
      declared = true;                                                                                                 \
      Class##_DeclareProperties(info);                                                                                 \
      RegisterKivoClass(&info);                                                                                        \
    }                                                                                                                  \
    return &info;                                                                                                      \
  }                                                                                                                    \
  static void Class##_DeclareProperties([[maybe_unused]] TKivoClassInfo &cls)
