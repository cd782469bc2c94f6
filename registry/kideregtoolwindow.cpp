/*
 * Keeps one tool window per registered class and shows it inside a frame in the main window's left
 * or right area. The window is made once; Place builds the frame around it and Unplace removes the
 * frame, so the window survives a change of main window. Both are held in QPointers because Qt may
 * delete either through its parent. Settings handles the two area widths once and visibility per
 * class.
 */
#include "registry/kideregtoolwindow.h"

#include <algorithm>

#include "registry/kideregistryhost.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvsettings.h"
#include "kvcore/kvtrans.h"

#include <QFrame>
#include <QLayout>
#include <QVariant>

TKivoProjectToolWindowList *KivoProjectToolWindowList = nullptr;

namespace {
// Without a stored width the areas take a share of the window wide enough for the property
// panel's names and values side by side, leaving the page most of the room.
int DefaultAreaWidth(const TKideRegistryHost *host, bool right) {
  const int window = host->MainWindow() ? host->MainWindow()->width() : 0;
  // The share is limited at both ends: a window 1200 wide gives 204 right and 264 left, one 2000
  // wide gives 260 and 300, and no window gives 150 and 180.
  return right ? std::clamp(window * 17 / 100, 150, 260) : std::clamp(window * 22 / 100, 180, 300);
}

void RegisterProjectToolWindow(const TKivoProjectToolWindowClass *toolWindowClass) {
  if (!KivoProjectToolWindowList || !toolWindowClass || KivoProjectToolWindowList->Find(toolWindowClass))
    return;
  RegisterStatus(KivoFormat(Trans(QStringLiteral("Registering %s tool window...")), {KideClassDisplayName(toolWindowClass->ClassName())}));
  KivoProjectToolWindowList->Add(std::make_unique<TKivoProjectToolWindowReg>(toolWindowClass));
}
} // namespace

TKivoProjectToolWindowReg::TKivoProjectToolWindowReg(const TKivoProjectToolWindowClass *toolWindowClass)
    : FToolWindowClass(toolWindowClass) {
  FToolWindowReg = toolWindowClass->NewInstance();
  // A constructor that raises does not run the destructor, and a QPointer does not own its target,
  // so both objects are deleted here.
  try {
    Place();
  } catch (...) {
    delete FToolWindowReg.data();
    delete FToolWindowInst.data();
    throw;
  }
}

TKivoProjectToolWindowReg::~TKivoProjectToolWindowReg() {
  delete FToolWindowReg.data();
  delete FToolWindowInst.data();
}

void TKivoProjectToolWindowReg::Place() {
  TKideRegistryHost *host = KideRegistryHost();
  if (!host || !FToolWindowReg || FToolWindowInst)
    return;
  // Side 1 is the right area and every other value the left.
  QWidget *area = host->ToolWindowArea(FToolWindowReg->Side() == 1);
  auto *panel = new QFrame(area ? area : host->MainWindow());
  FToolWindowInst = panel;
  panel->setObjectName(KideOwnString(FToolWindowClass->ClassName()));
  panel->setFrameShape(QFrame::NoFrame);
  // The pointer is stored as void *, so a reader has to cast it back to this exact type.
  panel->setProperty("kivoToolWindowReg", QVariant::fromValue(static_cast<void *>(this)));
  if (area && area->layout())
    area->layout()->addWidget(panel);
  FToolWindowReg->SetParent(panel);
}

void TKivoProjectToolWindowReg::Unplace() {
  // The tool window outlives the window it was shown in; only its panel goes.
  if (FToolWindowReg) {
    FToolWindowReg->hide();
    // The window is detached first, since deleting the panel would delete its children too.
    FToolWindowReg->setParent(nullptr);
  }
  delete FToolWindowInst.data();
}

void TKivoProjectToolWindowReg::Show() {
  if (FToolWindowInst)
    FToolWindowInst->show();
}

void TKivoProjectToolWindowReg::Hide() {
  if (FToolWindowInst)
    FToolWindowInst->hide();
}

TKivoProjectToolWindowReg *TKivoProjectToolWindowList::Find(const TKivoProjectToolWindowClass *toolWindowClass) const {
  return FindIf([&](const TKivoProjectToolWindowReg &r) { return r.ToolWindowClass() == toolWindowClass; });
}

void TKivoProjectToolWindowList::LoadSettings() { Settings(true); }

void TKivoProjectToolWindowList::SaveSettings() { Settings(false); }

void TKivoProjectToolWindowList::Settings(bool load) {
  TKideRegistryHost *host = KideRegistryHost();
  {
    // The inner block ends this lock's life before the per-window locks are taken below.
    TKivoSettingsLock lock(QStringLiteral("ToolWindows"));
    // Without a host the widths are left alone, but visibility is still read or written.
    if (load && host) {
      host->SetToolWindowAreaWidth(false, KivoSettings->ReadInteger(QStringLiteral("LeftWidth"), DefaultAreaWidth(host, false)));
      host->SetToolWindowAreaWidth(true, KivoSettings->ReadInteger(QStringLiteral("RightWidth"), DefaultAreaWidth(host, true)));
    } else if (host) {
      KivoSettings->WriteInteger(QStringLiteral("LeftWidth"), host->ToolWindowAreaWidth(false));
      KivoSettings->WriteInteger(QStringLiteral("RightWidth"), host->ToolWindowAreaWidth(true));
    }
  }
  for (const auto &r : *this) {
    // The panel's name is the class name; without a panel the class gives it.
    TKivoSettingsLock lock(QStringLiteral("ToolWindow_") + r->ToolWindowClass()->ClassName());
    // A class with nothing stored starts visible.
    if (load)
      r->SetActive(KivoSettings->ReadBool(QStringLiteral("Visible"), true));
    else
      KivoSettings->WriteBool(QStringLiteral("Visible"), r->Active());
  }
}

void KIDERegProjectToolWindowStart() {
  if (KivoProjectToolWindowList)
    return;
  KivoProjectToolWindowList = new TKivoProjectToolWindowList;
  RegisterKivoProjectToolWindowHook = RegisterProjectToolWindow;
}

void KIDERegProjectToolWindowStop() {
  if (RegisterKivoProjectToolWindowHook == RegisterProjectToolWindow)
    RegisterKivoProjectToolWindowHook = nullptr;
  // The global is null before the records are destroyed, so code they reach finds no list.
  delete std::exchange(KivoProjectToolWindowList, nullptr);
}
