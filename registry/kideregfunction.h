#pragma once
// Report functions: entries that reports call by function and module name.

#include "registry/kidepackages.h"

#include <QString>

class TKivoFunctionReg : public TPackageItemReg {
public:
  TKivoFunctionReg(void *function, const QString &functionName, const QString &moduleName);
  void *Function() const { return FFunction; }
  const QString &FunctionName() const { return FFunctionName; }
  const QString &ModuleName() const { return FModuleName; }

private:
  void *FFunction;
  QString FFunctionName;
  QString FModuleName;
};

// The table of functions available to reports.
class TKivoFunctionList : public TPackageItemList<TKivoFunctionReg> {
public:
  // Both names compared without regard to case.
  TKivoFunctionReg *Find(const QString &functionName, const QString &moduleName) const;
};

extern TKivoFunctionList *KivoFunctionList;

// The entry of a registered function, or nil.
void *FindKivoFunction(const QString &functionName, const QString &moduleName);

void KIDERegFunctionStart();
void KIDERegFunctionStop();
