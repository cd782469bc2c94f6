#pragma once
// The component groups: each becomes one component toolbar holding its components.

#include "registry/kidepackages.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class TKivoGroupReg : public TPackageItemReg {
public:
  TKivoGroupReg(const QString &name, const QString &description);
  // Components still in the group lose it, and its component toolbar goes.
  ~TKivoGroupReg() override;

  const QString &Name() const { return FName; }
  const QString &Description() const { return FDescription; }
  // The group's component toolbar; nil until the toolbars are built, and once it is gone.
  QWidget *ContainerControl() const { return FContainerControl.data(); }
  void SetContainerControl(QWidget *control) { FContainerControl = control; }

private:
  QString FName;
  QString FDescription;
  QPointer<QWidget> FContainerControl;
};

class TKivoGroupList : public TPackageItemList<TKivoGroupReg> {
public:
  // The first group of that name, without regard to case.
  TKivoGroupReg *Find(const QString &name) const;
};

// Nil outside the module's life.
extern TKivoGroupList *KivoGroupList;

void KIDERegGroupStart();
void KIDERegGroupStop();
