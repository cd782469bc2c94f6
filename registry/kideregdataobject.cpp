/*
 * Maps data object names to their classes. The entries are plain values, not package records, so
 * no registration list removes them; an unload listener drops those whose class lies in the
 * departing package instead. Start therefore ties the registry to both the core's hook and the
 * package manager, and stop undoes both ties before freeing it.
 */
#include "registry/kideregdataobject.h"

#include "registry/kidepackages.h"
#include "registry/kideregistryhost.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtrans.h"

#include <QMap>
#include <QStringList>
#include <utility>

namespace {
struct TEntry {
  QString Name; // as registered
  TKivoDataObjectReg Reg;
};

struct TRegistry {
  QMap<QString, TEntry> Entries; // keyed by the folded name
  int UnloadListener = 0;
};
TRegistry *Registry = nullptr;

void RegisterDataObject(const QString &name, const TKivoClassInfo *dataObjectClass) {
  if (!Registry)
    return;
  RegisterStatus(KivoFormat(Trans(QStringLiteral("Registering %s data object...")), {name}));
  // "Sales" and "SALES" share the key "sales"; the first one registered stays, with its own
  // spelling.
  const QString key = name.toLower();
  if (!Registry->Entries.contains(key))
    Registry->Entries.insert(key, TEntry{KideOwnString(name), TKivoDataObjectReg(dataObjectClass)});
}

// An entry for a package's class would point into its code once it is gone.
void DropPackage(TPackageReg *package) {
  if (!Registry)
    return;
  // erase returns the iterator after the removed entry, so the loop advances by itself only when
  // the entry is kept.
  for (auto it = Registry->Entries.begin(); it != Registry->Entries.end();)
    it = package->Contains(it->Reg.DataObjectClass()) ? Registry->Entries.erase(it) : std::next(it);
}
} // namespace

// The result points into the map, so it must not be kept past the unload of the class's package or
// the stop.
const TKivoDataObjectReg *FindKivoDataObjectReg(const QString &name) {
  if (!Registry)
    return nullptr;
  const auto it = Registry->Entries.constFind(name.toLower());
  return it == Registry->Entries.cend() ? nullptr : &it->Reg;
}

const TKivoClassInfo *FindKivoDataObjectClass(const QString &name) {
  const TKivoDataObjectReg *reg = FindKivoDataObjectReg(name);
  return reg ? reg->DataObjectClass() : nullptr;
}

QStringList KivoDataObjectNames() {
  QStringList names;
  if (Registry)
    for (const TEntry &e : std::as_const(Registry->Entries))
      names.append(e.Name);
  return names;
}

void KIDERegDataObjectStart() {
  if (Registry)
    return;
  Registry = new TRegistry;
  Registry->UnloadListener = PackageManager()->AddUnloadListener(DropPackage);
  RegisterKivoDataObjectHook = RegisterDataObject;
}

void KIDERegDataObjectStop() {
  if (RegisterKivoDataObjectHook == RegisterDataObject)
    RegisterKivoDataObjectHook = nullptr;
  if (!Registry)
    return;
  // Asking first keeps a late stop from creating a new manager just to remove a listener from it.
  if (PackageManagerExists())
    PackageManager()->RemoveUnloadListener(Registry->UnloadListener);
  delete std::exchange(Registry, nullptr);
}
