/*
 * Loads add-on shared objects, runs their registration procedures and takes them out again in an
 * order that keeps their code mapped as long as something may need it. A package is checked,
 * opened and has its table validated in its constructor, then Register calls one procedure per
 * module while the manager holds that package as current, which is how new records learn their
 * owner. Withdrawal runs the other way: records leave the lists, listeners and the image hook are
 * told, classes are unregistered, and only then is the module closed. Live components decide
 * whether a package may be closed at all. Everything hangs off one manager that is made on demand
 * and freed by KIDEPackagesStop.
 */
#include "registry/kidepackages.h"

#include "kivo/kivopackage.h"
#include "registry/kidepackagefile.h"

#include "kvcore/kvclass.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvregularfile.h"
#include "kvcore/kvtrans.h"
#include "kvcore/kvtypinfo.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QMessageBox>
#include <algorithm>
#include <dlfcn.h>
#include <exception>

// May be replaced or set to null; Register tests it first, so with null a failure shows only in
// its return value.
TPackageErrorProc PackageErrorProc = ShowPackageErrorBox;
TPackageImagesProc ProcessPackageImagesProc = nullptr;
TPackageImagesProc ReleasePackageImagesProc = nullptr;

namespace {
// Holds null before the first PackageManager() call and again after KIDEPackagesStop, which lets
// PackageManagerExists answer without making a manager.
std::unique_ptr<TPackageManager> &ManagerInstance() {
  static std::unique_ptr<TPackageManager> manager;
  return manager;
}

// dlerror hands out its message once and clears it, so call this only once per failure; a second
// call gives "unknown error".
QString PlatformError() {
  const char *e = dlerror();
  return e ? QString::fromLocal8Bit(e) : Trans("unknown error");
}

QString ExceptionMessage(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const EKivoError &e) {
    return e.Message();
  } catch (const std::exception &e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    return Trans("Unknown exception");
  }
}

// Text from the package's table, copied so nothing of ours points into its data.
QString TableText(const char *text) { return text ? QString::fromUtf8(text) : QString(); }

// The names a refusal lists before it only counts the rest.
constexpr qsizetype MaxNamedUsers = 10;

QString PackageTitle(const TPackageReg *package) {
  return package->Description().isEmpty() ? package->FileName() : package->Description();
}

// With 12 users the text lists the first ten names followed by "and 2 more"; with ten or fewer it
// lists them all.
QString InUseMessage(const TPackageReg *package, const QStringList &users) {
  QString names = users.mid(0, MaxNamedUsers).join(QLatin1String(", "));
  if (users.size() > MaxNamedUsers)
    names = Trans("%1 and %2 more").arg(names).arg(users.size() - MaxNamedUsers);
  const QString text = users.size() == 1 ? Trans("The package %1 cannot be unloaded: %2 still uses it")
                                         : Trans("The package %1 cannot be unloaded: %2 still use it");
  // Both values go in through one arg call, so a "%2" inside a package title is not taken for a
  // placeholder.
  return text.arg(PackageTitle(package), names);
}
} // namespace

void ShowPackageErrorBox(const QString &message) {
  QMessageBox box(QMessageBox::Critical, KivoTitle, message, QMessageBox::Ok);
  box.exec();
}

// ---------------------------------------------------------------------------------------

TPackageItemReg::TPackageItemReg() : FPackageReg(PackageManagerExists() ? PackageManager()->CurrentPackage() : nullptr) {}

TPackageItemListBase::TPackageItemListBase() { PackageManager()->AddItemList(this); }

// A list may outlive the manager; asking first keeps this destructor from making a new manager
// just to leave it.
TPackageItemListBase::~TPackageItemListBase() {
  if (PackageManagerExists())
    PackageManager()->RemoveItemList(this);
}

// ---------------------------------------------------------------------------------------

TPackageReg::TPackageReg(const QString &fileName) : FFileName(fileName) {
  // Only a path of its own: a bare name would make the loader search the library path.
  if (fileName.isEmpty() || !QFileInfo(fileName).isAbsolute())
    KivoError(Trans("%1: a package must be given by its absolute path").arg(fileName));
  // Empty when the file does not exist; the loader then says so. Anything else that is
  // no regular file (a FIFO would hold the loader for good) is refused here.
  QByteArray image;
  if (QFileInfo::exists(fileName)) {
    QFile file(fileName);
    QString why;
    if (!KivoOpenRegularFile(file, why))
      KivoError(Trans("%1 cannot be loaded: %2").arg(fileName, why));
    // Must come before dlopen, which already runs the library's initialisers.
    CheckPackageOwnership(fileName);
    image = file.readAll();
  }
  FDescription = PackageDescriptionOrNone(image);
  RegisterStatus(KivoFormat(Trans("Loading %s package..."), {FDescription}));
  // A cut-off file maps fine and faults on first touch; what is not a shared object at
  // all the loader refuses with its own message.
  if (image.startsWith("\x7f" "ELF")) {
    try {
      CheckPackageSegments(image);
    } catch (const EKivoError &e) {
      KivoError(Trans("%1: %2").arg(fileName, e.Message()));
    }
  }
  const QByteArray path = QFile::encodeName(QDir::cleanPath(fileName));
  dlerror();
  // RTLD_NOW makes an unresolved function fail here instead of at its first call, and RTLD_LOCAL
  // keeps the package's symbols from serving libraries loaded later.
  FHandle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle)
    KivoError(PlatformError());
  // When a constructor throws, its destructor does not run, so every failure from here on has to
  // close the handle in the catch below.
  try {
    // Drops any older message, so that the text reported for a missing entry belongs to this
    // lookup.
    dlerror();
    void *entry = dlsym(FHandle, KIVO_PACKAGE_ENTRY_NAME);
    if (!entry)
      KivoError(Trans("%1 is not a Kivo package: %2").arg(fileName, PlatformError()));
    const TKivoPackageInfo *info = reinterpret_cast<TKivoPackageInfoFunc>(entry)();
    // Size is tested before AbiVersion is read. A larger table passes, while a smaller one is
    // refused because some field we read could lie beyond its end.
    if (!info || info->Size < sizeof(TKivoPackageInfo) || info->AbiVersion != KIVO_PACKAGE_ABI_VERSION)
      KivoError(Trans("%1 was built for another version of Kivo").arg(fileName));
    // ModuleNames and FindProc index these arrays by count without testing them again; a null
    // array is accepted only with a count of zero.
    if ((info->ModuleCount && !info->Modules) || (info->ProcCount && !info->Procs))
      KivoError(Trans("%1 has a damaged package table").arg(fileName));
    Dl_info where{};
    // The load address identifies the module in Contains. If the look-up fails, FBase stays null
    // and Contains answers false for every address.
    if (dladdr(entry, &where) && where.dli_fbase)
      FBase = where.dli_fbase;
    FInfo = info;
    if (FDescription.isEmpty())
      FDescription = TableText(info->Description);
  } catch (...) {
    dlclose(FHandle);
    throw;
  }
  FModule = reinterpret_cast<std::uintptr_t>(FHandle);
}

TPackageReg::~TPackageReg() {
  if (FHandle && !FKeepLoaded)
    dlclose(FHandle);
}

QStringList TPackageReg::ModuleNames() const {
  QStringList names;
  if (!FInfo)
    return names;
  // A null entry becomes an empty name and keeps its position; Register skips it.
  for (std::uint32_t i = 0; i < FInfo->ModuleCount; ++i)
    names.append(TableText(FInfo->Modules[i]));
  return names;
}

QString TPackageReg::ResourcePrefix() const { return FInfo ? TableText(FInfo->ResourcePrefix) : QString(); }

TPackageProcPtr TPackageReg::FindProc(const QString &name) const {
  if (!FInfo)
    return nullptr;
  // The comparison is byte for byte on UTF-8, so case matters, and entries lacking a name or a
  // procedure are passed over.
  const QByteArray wanted = name.toUtf8();
  for (std::uint32_t i = 0; i < FInfo->ProcCount; ++i) {
    const TKivoPackageProcEntry &e = FInfo->Procs[i];
    if (e.Name && e.Proc && wanted == e.Name)
      return e.Proc;
  }
  return nullptr;
}

bool TPackageReg::Contains(const void *address) const {
  if (!address || !FBase)
    return false;
  Dl_info where{};
  // Asks the loader which module the address belongs to and compares load addresses; a heap
  // address belongs to no module and gives false.
  return dladdr(address, &where) && where.dli_fbase == FBase;
}

bool TPackageReg::Register() {
  bool result = true;
  const QStringList modules = ModuleNames();
  if (ProcessPackageImagesProc)
    ProcessPackageImagesProc(this);
  TPackageManager *manager = PackageManager();
  for (const QString &module : modules) {
    if (module.isEmpty())
      continue;
    // A module without a registration procedure is skipped and does not count as a failure.
    const TPackageProcPtr proc = FindProc(KivoRegisterProcName(module));
    if (!proc)
      continue;
    std::exception_ptr failure;
    // From here until the reset below, each TPackageItemReg constructed takes this package as its
    // owner.
    manager->SetCurrentPackage(this);
    try {
      proc();
    } catch (...) {
      failure = std::current_exception();
    }
    // Reset before the error is reported: the message box runs an event loop, and records made
    // there must not be credited to this package.
    manager->SetCurrentPackage(nullptr);
    if (failure) {
      QString text = Trans(QStringLiteral("\"%0:s\" occurred while registering package \"%1:s\", unit \"%2:s\""));
      text.replace(QLatin1String("%0:s"), ExceptionMessage(failure))
          .replace(QLatin1String("%1:s"), FFileName)
          .replace(QLatin1String("%2:s"), module);
      if (PackageErrorProc)
        PackageErrorProc(text);
      // The remaining modules are still registered; the caller decides what to do with a partly
      // registered package.
      result = false;
    }
  }
  return result;
}

// ---------------------------------------------------------------------------------------

TPackageManager *PackageManager() {
  auto &m = ManagerInstance();
  if (!m)
    m = std::make_unique<TPackageManager>();
  return m.get();
}

bool PackageManagerExists() { return ManagerInstance() != nullptr; }

TPackageManager::~TPackageManager() { UnloadPackages(); }

void TPackageManager::RemoveItemList(TPackageItemListBase *list) {
  auto it = std::find(FPackageItemListList.begin(), FPackageItemListList.end(), list);
  if (it != FPackageItemListList.end())
    FPackageItemListList.erase(it);
}

void TPackageManager::RemoveItemsInPackage(TPackageReg *packageReg) {
  // A record's destructor may make or end lists; walk a copy taken now.
  const std::vector<TPackageItemListBase *> lists = FPackageItemListList;
  // The copy may hold a list that an earlier round destroyed, so each pointer is looked up in the
  // current lists before it is used.
  for (TPackageItemListBase *list : lists)
    if (std::find(FPackageItemListList.begin(), FPackageItemListList.end(), list) != FPackageItemListList.end())
      list->RemoveItemsInPackage(packageReg);
}

void TPackageManager::ReleasePackage(TPackageReg *packageReg) {
  // Works on a copy so that a listener may add or remove listeners while it runs; one removed
  // during the walk is still called this time.
  const auto listeners = FUnloadListeners;
  for (const auto &l : listeners)
    l.second(packageReg);
  if (ReleasePackageImagesProc)
    ReleasePackageImagesProc(packageReg);
  // Classes the package's code made known to the streams, registered as components or not.
  for (const TKivoClassInfo *cls : RegisteredKivoClasses())
    if (packageReg->Contains(cls))
      UnregisterKivoClass(cls);
}

TPackageReg *TPackageManager::LoadPackage(const QString &fileName, bool regIt) {
  auto package = std::make_unique<TPackageReg>(fileName);
  // Without regIt the package is only listed, and RegisterPackages can register it later.
  if (!regIt || package->Register()) {
    FPackageList.push_back(std::move(package));
    return FPackageList.back().get();
  }
  // A failed registration may still have made components; their code must stay.
  if (!ComponentsUsing(package.get()).isEmpty())
    package->KeepLoaded();
  // The module is still mapped during both clean-up steps; it is closed, unless kept, when the
  // local pointer destroys the package on return.
  RemoveItemsInPackage(package.get());
  ReleasePackage(package.get());
  return nullptr;
}

void TPackageManager::RegisterPackages() {
  // Goes by index because a registration procedure that loads another package would grow the
  // vector and invalidate iterators. The result is not used, so a package that fails here stays
  // listed.
  for (size_t i = 0; i < FPackageList.size(); ++i)
    FPackageList[i]->Register();
}

QStringList TPackageManager::ComponentsUsing(const TPackageReg *packageReg) const {
  QStringList names;
  // One look-up per class: a project holds many components of few classes.
  QHash<const TKivoClassInfo *, bool> ofPackage;
  for (const TKivoComponent *c : LiveKivoComponents()) {
    const TKivoClassInfo *cls = c->ClassType();
    auto it = ofPackage.find(cls);
    if (it == ofPackage.end())
      it = ofPackage.insert(cls, packageReg->Contains(cls));
    // An unnamed component appears as its class name in parentheses, for example "(TFoo)".
    if (*it)
      names.append(c->Name().isEmpty() ? QStringLiteral("(%1)").arg(cls->ClassName()) : c->Name());
  }
  return names;
}

void TPackageManager::UnloadPackage(TPackageReg *packageReg) {
  // Compares addresses only, so a null pointer or a package already gone is ignored without being
  // dereferenced.
  const bool listed =
      std::any_of(FPackageList.begin(), FPackageList.end(), [&](const auto &p) { return p.get() == packageReg; });
  if (!listed)
    return;
  // Checked before anything is touched, so a refusal leaves the package fully registered.
  const QStringList users = ComponentsUsing(packageReg);
  if (!users.isEmpty())
    KivoError(InUseMessage(packageReg, users));
  WithdrawPackage(packageReg);
}

void TPackageManager::WithdrawPackage(TPackageReg *packageReg) {
  // UnloadPackages comes here without asking about users, so a package in use is not refused but
  // marked to stay mapped.
  if (!ComponentsUsing(packageReg).isEmpty()) {
    qWarning("Package %s still has live components; it stays loaded", qPrintable(packageReg->FileName()));
    packageReg->KeepLoaded();
  }
  RemoveItemsInPackage(packageReg);
  ReleasePackage(packageReg);
  // The records may have changed the list; find the package again.
  auto it = std::find_if(FPackageList.begin(), FPackageList.end(), [&](const auto &p) { return p.get() == packageReg; });
  if (it == FPackageList.end())
    return;
  // Moved out first, so the package has left the list by the time its destructor closes the module
  // at the end of this function.
  std::unique_ptr<TPackageReg> gone = std::move(*it);
  FPackageList.erase(it);
}

void TPackageManager::UnloadPackages() {
  // Reads the last entry afresh each round, since withdrawing a package shortens the list and may
  // change it in other ways.
  while (!FPackageList.empty())
    WithdrawPackage(FPackageList.back().get());
}

std::uint64_t TPackageManager::RegisteringModule() const {
  if (FCurrentPackage)
    return FCurrentPackage->Module();
  // Worked out once, on the first call made with no package registering. The handle serves only as
  // a number afterwards, which is why it can be closed at once.
  static const std::uint64_t own = [] {
    Dl_info where{};
    void *handle = nullptr;
    if (dladdr(reinterpret_cast<const void *>(&PackageManager), &where) && where.dli_fname) {
      // RTLD_NOLOAD returns a handle only for a library already loaded, but still adds a
      // reference, which the dlclose below gives back.
      handle = dlopen(where.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
      if (handle)
        dlclose(handle); // the library stays: it is the one running this code
    }
    if (!handle) {
      // A null name stands for the main program, used when the library cannot be found by its own
      // file name.
      handle = dlopen(nullptr, RTLD_LAZY);
      if (handle)
        dlclose(handle);
    }
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
  }();
  return own;
}

int TPackageManager::AddUnloadListener(std::function<void(TPackageReg *)> listener) {
  // Identifiers start at 1 and are not reused after a removal, so an old one cannot remove
  // somebody else's listener.
  const int id = FNextListenerId++;
  FUnloadListeners.emplace_back(id, std::move(listener));
  return id;
}

void TPackageManager::RemoveUnloadListener(int id) {
  std::erase_if(FUnloadListeners, [&](const auto &l) { return l.first == id; });
}

// ---------------------------------------------------------------------------------------

QString KivoSpellModuleName(const QString &moduleName) {
  // "myCOMPS" becomes "Mycomps". Digits, underscores and non-ASCII letters stay as they are, so
  // "_ABC" becomes "_abc": the first character uses up the upper-casing even when it is no letter.
  QString spelled = moduleName;
  for (qsizetype i = 0; i < spelled.size(); ++i) {
    const char16_t c = spelled[i].unicode();
    if (i == 0) {
      if (c >= u'a' && c <= u'z')
        spelled[i] = QChar(c - u'a' + u'A');
    } else if (c >= u'A' && c <= u'Z') {
      spelled[i] = QChar(c - u'A' + u'a');
    }
  }
  return spelled;
}

QString KivoRegisterProcName(const QString &moduleName) {
  return KivoFormat(QString::fromLatin1(KIVO_PACKAGE_REGISTER_FORMAT), {KivoSpellModuleName(moduleName)});
}

void KIDEPackagesStart() {}

void KIDEPackagesStop() {
  auto &m = ManagerInstance();
  if (!m)
    return;
  // Done before the reset because unique_ptr clears its pointer before it deletes; from within the
  // destructor, code calling PackageManager() would get a new, empty manager.
  m->UnloadPackages();
  m.reset();
}
