#pragma once
// Project toolbars and the component toolbars built from the component groups.

#include "registry/kidepackages.h"

#include "kvcore/kvtool.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class TKivoGroupReg;

class TKivoProjectToolbarReg : public TPackageItemReg {
public:
  // A project toolbar: makes the toolbar object, lets it build its items and moves them
  // onto a new panel (when a host is installed). tag is the index the record will get.
  TKivoProjectToolbarReg(const TKivoProjectToolbarClass *toolbarClass, int tag);
  // A component toolbar for a group.
  explicit TKivoProjectToolbarReg(TKivoGroupReg *groupReg);
  // The panel goes with its buttons, then the toolbar object.
  ~TKivoProjectToolbarReg() override;

  const TKivoProjectToolbarClass *ToolbarClass() const { return FToolbarClass; }
  TKivoProjectToolbar *ToolbarReg() const { return FToolbarReg.get(); }
  QWidget *ToolbarInst() const { return FToolbarInst.data(); }
  bool ComponentToolbar() const { return FComponentToolbar; }
  TKivoGroupReg *GroupReg() const { return FGroupReg; }

  void Show();
  void Hide();
  // A project toolbar's items outlive the main window: they leave its panel before the
  // window goes and come onto a new panel in the next window.
  void Place();
  void Unplace();

private:
  const TKivoProjectToolbarClass *FToolbarClass = nullptr;
  int FTag = 0;
  std::unique_ptr<TKivoProjectToolbar> FToolbarReg;
  QPointer<QWidget> FToolbarInst;
  bool FComponentToolbar = false;
  TKivoGroupReg *FGroupReg = nullptr;
};

class TKivoProjectToolbarList : public TPackageItemList<TKivoProjectToolbarReg> {
public:
  TKivoProjectToolbarReg *Find(const TKivoProjectToolbarClass *toolbarClass) const;
  // Makes one component toolbar per group and puts every component's button on it.
  void RebuildComponentToolbars();
  void LoadSettings();
  void SaveSettings();
  void ResizeToolbars();
  // The component toolbar of a group that is going goes with it.
  void RemoveComponentToolbar(const TKivoGroupReg *group);
};

extern TKivoProjectToolbarList *KivoProjectToolbarList;

void KIDERegProjectToolbarStart();
void KIDERegProjectToolbarStop();
