/*
 * Keeps three tables that component classes fill by registering, and answers from them whether a
 * property is listed, by what alias it goes and how it is described. Starting allocates the tables
 * and points the core's hooks at the functions here; stopping undoes both. While the shared Lists
 * pointer is null, registrations are dropped and queries return their fallback. A query climbs
 * from the given class towards TKivoComponent and stops at the nearest class that settles the
 * matter, so a subclass's entry goes before its ancestor's.
 */
#include "propertypanel/kidepropvisibility.h"

#include "propertypanel/kidepanelprefs.h"

#include "kvcore/kvclass.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtrans.h"

#include <map>
#include <memory>
#include <utility>

namespace {

// The registration of one class. Its four lists are stored in the form Delimited gives them, ready
// for a search by whole name.
struct TKivoUserLevelReg {
  const TKivoClassInfo *ComponentClass = nullptr;
  // Nearest ancestor record; valid only while ParentKnown, filled by the first query.
  TKivoUserLevelReg *ParentUserLevelReg = nullptr;
  bool ParentKnown = false;
  QString Level1Props, Level2Props, DevProps, HideProps;
};

struct TKivoPropertyAlias {
  QString Alias;
};

struct TKivoPropDescReg {
  QString Desc;
};

// Keys are folded to upper case, so the maps' order and look-up ignore case.
struct TLists {
  std::map<QString, std::unique_ptr<TKivoUserLevelReg>> UserLevels;
  std::map<QString, std::unique_ptr<TKivoPropertyAlias>> Aliases;
  std::map<std::pair<const TKivoClassInfo *, QString>, std::unique_ptr<TKivoPropDescReg>> Descriptions;
};

TLists *Lists = nullptr;

QString Fold(const QString &s) { return s.toUpper(); }
// The semicolons at both ends make a search match whole names only: "Left;Top" is kept as
// ";LEFT;TOP;", where ";TOP;" is found but ";TO;" is not.
QString Delimited(const QString &s) { return QLatin1Char(';') + s.toUpper() + QLatin1Char(';'); }

// Uses Lists unchecked, so callers must have tested it.
TKivoUserLevelReg *FindUserLevel(const TKivoClassInfo *cls) {
  auto it = Lists->UserLevels.find(Fold(cls->ClassName()));
  return it == Lists->UserLevels.end() ? nullptr : it->second.get();
}

void RegisterProperties(const TKivoClassInfo *cls, const QString &level1, const QString &level2, const QString &dev,
                        const QString &hide) {
  if (!Lists || !cls)
    return;
  // Registering a class again replaces its four lists but keeps the record, so the parent links of
  // other records to it stay valid.
  auto &slot = Lists->UserLevels[Fold(cls->ClassName())];
  if (!slot) {
    slot = std::make_unique<TKivoUserLevelReg>();
    slot->ComponentClass = cls;
    // A record that lands between a class and its cached ancestor must be seen at once.
    for (const auto &[key, r] : Lists->UserLevels)
      r->ParentKnown = false;
  }
  slot->Level1Props = Delimited(level1);
  slot->Level2Props = Delimited(level2);
  slot->DevProps = Delimited(dev);
  slot->HideProps = Delimited(hide);
}

void RegisterAlias(const TKivoClassInfo *cls, const QString &propName, const QString &alias) {
  if (!Lists || !cls)
    return;
  auto &slot = Lists->Aliases[Fold(cls->ClassName() + QLatin1Char('|') + propName)];
  if (!slot)
    slot = std::make_unique<TKivoPropertyAlias>();
  slot->Alias = alias;
}

void SetDesc(const TKivoClassInfo *cls, const QString &propName, const QString &desc) {
  if (!Lists || !cls)
    return;
  // Keyed by the class pointer itself, while the other two tables go by class name.
  auto &slot = Lists->Descriptions[{cls, Fold(propName)}];
  if (!slot)
    slot = std::make_unique<TKivoPropDescReg>();
  slot->Desc = desc;
}

} // namespace

// The nearest record that settles the property decides. A level 2 property asked for at user level
// 0 is not refused by its record: the search goes on upwards, and an ancestor that has it in
// Level1Props still makes it visible.
bool KidePropertyVisible(const TKivoClassInfo *componentClass, const QString &propName) {
  // A property that no record settles is listed at user level 2 and at no other.
  const bool fallback = UserLevel == 2;
  if (!Lists || !componentClass)
    return fallback;
  const QString key = Delimited(propName);
  const TKivoClassInfo *top = TKivoComponent::StaticClass();
  const TKivoClassInfo *cls = componentClass;
  TKivoUserLevelReg *previous = nullptr;
  while (cls) {
    TKivoUserLevelReg *record = nullptr;
    // Each record remembers the next one above it, which saves climbing through unregistered
    // classes. The first look-up has no record to keep its result in, so it is made on each call.
    if (previous && previous->ParentKnown) {
      // May be null, meaning that no ancestor is registered; ParentKnown tells this apart from a
      // link not yet looked up.
      record = previous->ParentUserLevelReg;
    } else {
      for (const TKivoClassInfo *c = cls; c; c = c->ClassParent()) {
        // The assignment is intended. TKivoComponent itself is still looked up before the climb
        // ends there.
        if ((record = FindUserLevel(c)) || c == top)
          break;
      }
      if (previous) {
        previous->ParentUserLevelReg = record;
        previous->ParentKnown = true;
      }
    }
    if (!record)
      break;
    // Hiding is tested before the levels, so a name in both HideProps and Level1Props of one
    // record stays hidden.
    if (record->HideProps.contains(key, Qt::CaseInsensitive) ||
        (!DeveloperLevel && record->DevProps.contains(key, Qt::CaseInsensitive)))
      return false;
    if (record->Level1Props.contains(key, Qt::CaseInsensitive) ||
        (UserLevel != 0 && record->Level2Props.contains(key, Qt::CaseInsensitive)))
      return true;
    if (record->ComponentClass == top)
      break;
    previous = record;
    cls = record->ComponentClass->ClassParent();
  }
  return fallback;
}

QString KideFindPropertyAlias(const TKivoClassInfo *componentClass, const QString &propName) {
  if (Lists)
    for (const TKivoClassInfo *c = componentClass; c; c = c->ClassParent()) {
      auto it = Lists->Aliases.find(Fold(c->ClassName() + QLatin1Char('|') + propName));
      if (it != Lists->Aliases.end())
        return it->second->Alias;
      if (c == TKivoComponent::StaticClass())
        break;
    }
  return propName;
}

QString KideGetPropDesc(const TKivoClassInfo *componentClass, const QString &propName) {
  if (Lists)
    for (const TKivoClassInfo *c = componentClass; c; c = c->ClassParent()) {
      auto it = Lists->Descriptions.find({c, Fold(propName)});
      if (it != Lists->Descriptions.end())
        return it->second->Desc;
      if (c == TKivoComponent::StaticClass())
        break;
    }
  // In English, as the descriptions are: the panel translates what it shows.
  return QString::fromLatin1(Translatable("No description available."));
}

void KIDEPropVisibilityStart() {
  // A repeated start keeps the tables already filled and only sets the hooks again.
  if (!Lists)
    Lists = new TLists;
  RegisterKivoPropertiesHook = RegisterProperties;
  PropertyVisibleHook = KidePropertyVisible;
  RegisterKivoPropertyAliasHook = RegisterAlias;
  FindKivoPropertyAliasHook = KideFindPropertyAlias;
  SetPropDescHook = SetDesc;
  GetPropDescHook = KideGetPropDesc;
}

void KIDEPropVisibilityStop() {
  // Each hook is compared first, so a handler that something else installed in the meantime stays
  // in place.
  if (RegisterKivoPropertiesHook == RegisterProperties)
    RegisterKivoPropertiesHook = nullptr;
  if (PropertyVisibleHook == KidePropertyVisible)
    PropertyVisibleHook = nullptr;
  if (RegisterKivoPropertyAliasHook == RegisterAlias)
    RegisterKivoPropertyAliasHook = nullptr;
  if (FindKivoPropertyAliasHook == KideFindPropertyAlias)
    FindKivoPropertyAliasHook = nullptr;
  if (SetPropDescHook == SetDesc)
    SetPropDescHook = nullptr;
  if (GetPropDescHook == KideGetPropDesc)
    GetPropDescHook = nullptr;
  delete Lists;
  // The null makes later queries fall back and lets another start allocate fresh tables.
  Lists = nullptr;
}

bool KIDEPropVisibilityActive() { return Lists != nullptr; }
