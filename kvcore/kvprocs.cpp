/*
 * Holds the callback variables and the list of global finders, and wraps some of the callbacks so
 * that a call does nothing while no procedure is installed. Code that calls through a variable
 * directly must make that test itself. FindGlobalComponent asks the registered finders in turn and
 * stops at the first that answers.
 */
#include "kvcore/kvprocs.h"

#include <algorithm>
#include <vector>

TKivoCompressStreamProc CompressStreamProc = nullptr;
TKivoCompressStreamProc UncompressStreamProc = nullptr;
TKivoModifiedProc ModifiedProc = nullptr;
TKivoOpenProjectItemProc OpenProjectItemProc = nullptr;
TKivoComponentProc AddComponentProc = nullptr;
TKivoComponentProc DeleteComponentProc = nullptr;
TKivoGetComponentNamesProc GetComponentNamesProc = nullptr;
TKivoNameChangeProc KivoNameChangeProc = nullptr;
TKivoProjectChangeProc ProjectChangeProc = nullptr;
TKivoCreateShortCutProc CreateShortCutProc = nullptr;
TKivoCreateControlProc CreateTextControlProc = nullptr;
TKivoCreateControlProc CreateDataTextControlProc = nullptr;
TKivoCreateControlProc CreateDataMemoControlProc = nullptr;

namespace {
// A function-local static is built on first use, so a finder can be registered even from another
// file's static initialiser.
std::vector<TFindGlobalComponent> &GlobalFinders() {
  static std::vector<TFindGlobalComponent> finders;
  return finders;
}
} // namespace

void RegisterFindGlobalComponentProc(TFindGlobalComponent proc) {
  auto &f = GlobalFinders();
  // Null and repeated registrations are dropped, so one unregister call is enough.
  if (proc && std::find(f.begin(), f.end(), proc) == f.end())
    f.push_back(proc);
}

void UnregisterFindGlobalComponentProc(TFindGlobalComponent proc) {
  auto &f = GlobalFinders();
  f.erase(std::remove(f.begin(), f.end(), proc), f.end());
}

TKivoComponent *FindGlobalComponent(const QString &name) {
  // A finder must not register or unregister finders while it is being asked, as changing the
  // vector can invalidate this loop's iterators.
  for (TFindGlobalComponent proc : GlobalFinders())
    if (TKivoComponent *c = proc(name))
      return c;
  return nullptr;
}

void AddComponent(TKivoComponent *component) {
  if (AddComponentProc && component)
    AddComponentProc(component);
}

void DeleteComponent(TKivoComponent *component) {
  if (DeleteComponentProc && component)
    DeleteComponentProc(component);
}

void KivoCreateShortCut(const QString &desc, QObject *command, const QString &name, std::uint16_t key1,
                        std::uint16_t key2) {
  if (CreateShortCutProc)
    CreateShortCutProc(desc, command, name, key1, key2);
}

void KivoModified(bool refresh) {
  if (ModifiedProc)
    ModifiedProc(refresh);
}
