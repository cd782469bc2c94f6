#pragma once
// Add-on packages and the registration lists that remember which package registered what.
//
// Every registration record is a TPackageItemReg: it notes the package whose
// registration procedure was running when it was made. Every registration list is a
// TPackageItemList<T> and announces itself to the package manager, so unloading a
// package takes exactly its records out of every list before its code goes.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct TKivoPackageInfo;
class TPackageReg;

using TPackageProcPtr = void (*)();

// ---------------------------------------------------------------------------------------
// Records and lists

class TPackageItemReg {
public:
  // Takes the package now registering, if any.
  TPackageItemReg();
  TPackageItemReg(const TPackageItemReg &) = delete;
  TPackageItemReg &operator=(const TPackageItemReg &) = delete;
  virtual ~TPackageItemReg() = default;
  TPackageReg *PackageReg() const { return FPackageReg; }

private:
  TPackageReg *const FPackageReg;
};

// The part of every registration list the package manager sees.
class TPackageItemListBase {
public:
  TPackageItemListBase();
  TPackageItemListBase(const TPackageItemListBase &) = delete;
  TPackageItemListBase &operator=(const TPackageItemListBase &) = delete;
  virtual ~TPackageItemListBase();
  // Destroys every record of the package, from the last to the first.
  virtual void RemoveItemsInPackage(TPackageReg *packageReg) = 0;
};

// An ordered list that owns its records.
template <class T> class TPackageItemList : public TPackageItemListBase {
public:
  ~TPackageItemList() override { Clear(); }

  int Count() const { return static_cast<int>(FItems.size()); }
  T *Items(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
  int IndexOf(const T *item) const {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i].get() == item)
        return static_cast<int>(i);
    return -1;
  }
  T *Add(std::unique_ptr<T> item) { return Insert(Count(), std::move(item)); }
  T *Insert(int index, std::unique_ptr<T> item) {
    T *p = item.get();
    FItems.insert(FItems.begin() + index, std::move(item));
    return p;
  }
  // Destroys the record. It leaves the list before its destructor runs, so a destructor
  // that looks at the list does not see it half gone.
  void Remove(T *item) {
    const int i = IndexOf(item);
    if (i < 0)
      return;
    std::unique_ptr<T> gone = std::move(FItems[static_cast<size_t>(i)]);
    FItems.erase(FItems.begin() + i);
  }
  void RemoveItemsInPackage(TPackageReg *packageReg) override {
    for (int i = Count() - 1; i >= 0; --i) {
      if (i >= Count())
        continue;
      if (Items(i)->PackageReg() == packageReg)
        Remove(Items(i));
    }
  }
  // Destroys every record, the last first.
  void Clear() {
    while (!FItems.empty())
      Remove(FItems.back().get());
  }
  template <class F> T *FindIf(F &&pred) const {
    for (const auto &item : FItems)
      if (pred(*item))
        return item.get();
    return nullptr;
  }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  std::vector<std::unique_ptr<T>> FItems;
};

// ---------------------------------------------------------------------------------------
// Packages

// One loaded package.
class TPackageReg {
public:
  // Loads the package at the absolute path fileName; raises the core's error with the
  // platform's message when it cannot be loaded as a package.
  explicit TPackageReg(const QString &fileName);
  TPackageReg(const TPackageReg &) = delete;
  TPackageReg &operator=(const TPackageReg &) = delete;
  // Unloads the module.
  ~TPackageReg();

  const QString &FileName() const { return FFileName; }
  const QString &Description() const { return FDescription; }
  std::uint64_t Module() const { return FModule; }
  // The module names the package contains, in its own order.
  QStringList ModuleNames() const;
  // The Qt resource folder of the package's images; empty when it has none.
  QString ResourcePrefix() const;
  // The named procedure of the package, or nil.
  TPackageProcPtr FindProc(const QString &name) const;
  // Whether address lies in the package's loaded code or data.
  bool Contains(const void *address) const;

  // Runs the registration procedure of every module; true when none raised.
  bool Register();
  // Keeps the module mapped when it is destroyed: something outside the registration
  // lists still refers to its code.
  void KeepLoaded() { FKeepLoaded = true; }
  bool KeptLoaded() const { return FKeepLoaded; }

private:
  QString FFileName;
  std::uint64_t FModule = 0;
  QString FDescription;
  void *FHandle = nullptr;
  const void *FBase = nullptr;
  const TKivoPackageInfo *FInfo = nullptr;
  bool FKeepLoaded = false;
};

class TPackageManager {
public:
  TPackageManager() = default;
  TPackageManager(const TPackageManager &) = delete;
  TPackageManager &operator=(const TPackageManager &) = delete;
  ~TPackageManager();

  // Loads the package and, with regIt, registers it. Returns the listed package, or nil
  // when a registration procedure raised (the package is then withdrawn). A load error
  // is raised and changes nothing.
  TPackageReg *LoadPackage(const QString &fileName, bool regIt);
  // Registers every listed package, in list order.
  void RegisterPackages();
  // Takes every record of the package out of every list, then unloads it. While a
  // component of one of the package's classes lives, freeing or saving it would run code
  // that is gone: the unload is refused with the core's error naming those components,
  // and nothing changes.
  void UnloadPackage(TPackageReg *packageReg);
  // Every package, the last loaded first. A package still in use is withdrawn from the
  // lists but stays mapped, so that its components can still be freed.
  void UnloadPackages();
  // The names of the live components of the package's classes, oldest first.
  QStringList ComponentsUsing(const TPackageReg *packageReg) const;

  const std::vector<std::unique_ptr<TPackageReg>> &PackageList() const { return FPackageList; }
  int PackageCount() const { return static_cast<int>(FPackageList.size()); }
  TPackageReg *CurrentPackage() const { return FCurrentPackage; }
  // The module of the package now registering, or of this library itself.
  std::uint64_t RegisteringModule() const;
  const std::vector<TPackageItemListBase *> &PackageItemListList() const { return FPackageItemListList; }

  // Called, in the order added, just before a package's module is unloaded, after its
  // records are gone: registries that keep other data keyed by the package's classes
  // drop it here. Returns an identifier for RemoveUnloadListener.
  int AddUnloadListener(std::function<void(TPackageReg *)> listener);
  void RemoveUnloadListener(int id);

private:
  friend class TPackageItemListBase;
  friend class TPackageReg;
  void AddItemList(TPackageItemListBase *list) { FPackageItemListList.push_back(list); }
  void RemoveItemList(TPackageItemListBase *list);
  void RemoveItemsInPackage(TPackageReg *packageReg);
  void SetCurrentPackage(TPackageReg *package) { FCurrentPackage = package; }
  // Everything of the package outside the lists, before its module goes.
  void ReleasePackage(TPackageReg *packageReg);
  // Removes the package's records, releases it and destroys it; a package still in use
  // is kept mapped.
  void WithdrawPackage(TPackageReg *packageReg);

  std::vector<std::unique_ptr<TPackageReg>> FPackageList;
  std::vector<TPackageItemListBase *> FPackageItemListList;
  TPackageReg *FCurrentPackage = nullptr;
  std::vector<std::pair<int, std::function<void(TPackageReg *)>>> FUnloadListeners;
  int FNextListenerId = 1;
};

// The one package manager, made on first use.
TPackageManager *PackageManager();
// Whether the manager exists, without making it.
bool PackageManagerExists();

// The registration procedure's name for a module: "mycomps" gives "@Mycomps@KivoRegister$qqrv".
QString KivoRegisterProcName(const QString &moduleName);
// The module name as spelled in that name: first character upper-cased, the others
// lower-cased, ASCII letters only.
QString KivoSpellModuleName(const QString &moduleName);

// Shows the message of a registration procedure that raised (an error box with an OK
// button); tests replace it to capture the text.
using TPackageErrorProc = void (*)(const QString &message);
extern TPackageErrorProc PackageErrorProc;
void ShowPackageErrorBox(const QString &message);

// The image manager's part: it takes over a package's images before the package
// registers, and lets go of them before the package is unloaded. Nil until installed.
using TPackageImagesProc = void (*)(TPackageReg *package);
extern TPackageImagesProc ProcessPackageImagesProc;
extern TPackageImagesProc ReleasePackageImagesProc;

// The module of the package list: nothing at start; at stop every package is unloaded
// and the manager freed.
void KIDEPackagesStart();
void KIDEPackagesStop();
