#pragma once
// Tool windows: windows docked into the main window's left or right area.

#include "registry/kidepackages.h"

#include "kvcore/kvtool.h"

#include <QPointer>
#include <QWidget>

class TKivoProjectToolWindowReg : public TPackageItemReg {
public:
  // Makes the tool window object and, with a host, the panel it lives in.
  explicit TKivoProjectToolWindowReg(const TKivoProjectToolWindowClass *toolWindowClass);
  // The tool window object goes, then its panel.
  ~TKivoProjectToolWindowReg() override;
  // Puts the tool window into the host's area (when there is a host and it is not placed
  // yet), and takes it out again before the host's window goes.
  void Place();
  void Unplace();

  const TKivoProjectToolWindowClass *ToolWindowClass() const { return FToolWindowClass; }
  TKivoProjectToolWindow *ToolWindowReg() const { return FToolWindowReg.data(); }
  QWidget *ToolWindowInst() const { return FToolWindowInst.data(); }
  bool Active() const { return FActive; }
  void SetActive(bool active) { FActive = active; }

  void Show();
  void Hide();

private:
  const TKivoProjectToolWindowClass *FToolWindowClass;
  // The object is a widget that its panel also owns once it is put there; whichever
  // goes first, the other sees it gone.
  QPointer<TKivoProjectToolWindow> FToolWindowReg;
  QPointer<QWidget> FToolWindowInst;
  bool FActive = true;
};

class TKivoProjectToolWindowList : public TPackageItemList<TKivoProjectToolWindowReg> {
public:
  TKivoProjectToolWindowReg *Find(const TKivoProjectToolWindowClass *toolWindowClass) const;
  // The widths of the two areas from "ToolWindows" and each window's "Visible" flag.
  void LoadSettings();
  void SaveSettings();

private:
  void Settings(bool load);
};

extern TKivoProjectToolWindowList *KivoProjectToolWindowList;

void KIDERegProjectToolWindowStart();
void KIDERegProjectToolWindowStop();
