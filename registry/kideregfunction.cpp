/*
 * Keeps the functions that the core's hook announces and finds their entry pointers again by
 * function and module name. The records belong to the package list, so a package's functions can
 * no longer be found once it is unloaded.
 */
#include "registry/kideregfunction.h"

#include "registry/kideregistryhost.h"

#include "kvcore/kvtool.h"

TKivoFunctionList *KivoFunctionList = nullptr;

namespace {
void RegisterFunction(void *function, const QString &functionName, const QString &moduleName) {
  // Both names together form the key: "Total" may be registered once for each of two modules, but
  // a second "TOTAL" for the same module is ignored and the first entry stays.
  if (!KivoFunctionList || !function || KivoFunctionList->Find(functionName, moduleName))
    return;
  KivoFunctionList->Add(std::make_unique<TKivoFunctionReg>(function, functionName, moduleName));
}
} // namespace

TKivoFunctionReg::TKivoFunctionReg(void *function, const QString &functionName, const QString &moduleName)
    : FFunction(function), FFunctionName(KideOwnString(functionName)), FModuleName(KideOwnString(moduleName)) {}

TKivoFunctionReg *TKivoFunctionList::Find(const QString &functionName, const QString &moduleName) const {
  return FindIf([&](const TKivoFunctionReg &r) {
    return r.FunctionName().compare(functionName, Qt::CaseInsensitive) == 0 &&
           r.ModuleName().compare(moduleName, Qt::CaseInsensitive) == 0;
  });
}

void *FindKivoFunction(const QString &functionName, const QString &moduleName) {
  const TKivoFunctionReg *r = KivoFunctionList ? KivoFunctionList->Find(functionName, moduleName) : nullptr;
  return r ? r->Function() : nullptr;
}

void KIDERegFunctionStart() {
  if (KivoFunctionList)
    return;
  KivoFunctionList = new TKivoFunctionList;
  RegisterKivoFuncHook = RegisterFunction;
}

void KIDERegFunctionStop() {
  if (RegisterKivoFuncHook == RegisterFunction)
    RegisterKivoFuncHook = nullptr;
  // The global pointer is null before the records are destroyed, so a lookup made meanwhile finds
  // nothing.
  delete std::exchange(KivoFunctionList, nullptr);
}
