#pragma once
// The report component classes with their group, their toolbar visibility and their
// picture in the project tree.

#include "registry/kidepackages.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QImage;
class TKivoClassInfo;
class TKivoGroupReg;
using TKivoComponentClass = TKivoClassInfo;

class TKivoComponentReg : public TPackageItemReg {
public:
  // Makes the class known to the streams and reads its "Component_" settings.
  TKivoComponentReg(TKivoGroupReg *groupReg, const TKivoComponentClass *componentClass);
  // Its design button goes; a package's class is withdrawn from the streams.
  ~TKivoComponentReg() override;

  TKivoGroupReg *GroupReg() const { return FGroupReg; }
  // The group's name, empty without a group.
  QString GroupName() const;
  const TKivoComponentClass *ComponentClass() const { return FComponentClass; }
  bool Hidden() const { return FHidden; }
  QImage *ComponentImage() const { return FComponentImage.get(); }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int index) { FImageIndex = index; }
  // The design button made by CreateButton, while it exists.
  QWidget *Button() const { return FButton.data(); }

  // Puts the component's design button on its group's toolbar; nothing for a hidden
  // component or one without a group. Raises EKivoClass's message when the group has no
  // toolbar.
  void CreateButton();

private:
  friend class TKivoComponentList;
  TKivoGroupReg *FGroupReg;
  const TKivoComponentClass *FComponentClass;
  bool FHidden = false;
  std::unique_ptr<QImage> FComponentImage;
  int FImageIndex = -1;
  QPointer<QWidget> FButton;
};

class TKivoComponentList : public TPackageItemList<TKivoComponentReg> {
public:
  // By class name, without regard to case.
  TKivoComponentReg *Find(const QString &name) const;
  // By exactly this class (not a descendant).
  TKivoComponentReg *Find(const TKivoComponentClass *componentClass) const;
  // Components of a group that is going lose it.
  void ForgetGroup(const TKivoGroupReg *group);
};

extern TKivoComponentList *KivoComponentList;

void KIDERegComponentStart();
void KIDERegComponentStop();
