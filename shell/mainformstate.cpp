#include "shell/mainform.h"

#include "context/ikidepreferences.h"
#include "context/ikidepropertypanel.h"
#include "context/kidecontext.h"
#include "context/kidedesignerprefs.h"
#include "registry/kideregtoolbar.h"
#include "registry/kideregtoolwindow.h"
#include "shell/themesettings.h"
#include "shell/toolbardock.h"
#include "shell/toolbarpalette.h"
#include "kvcore/kvsettings.h"
#include "kvcore/kvtoolevents.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>

// The main window's saved state: its place and size, the property panel's view options in
// section "Editor", and what the rooms keep with them.

namespace {
const QString EditorSection = QStringLiteral("Editor");
} // namespace

TKidePropertyViewState TMainForm::PropertyViewState() const {
  IKidePropertyPanel *panel = FContext->PropertyPanel();
  return panel ? panel->ViewState() : FPropertyView;
}

void TMainForm::LoadState(bool FromCreate) {
  if (FromCreate) {
    if (IKidePreferences *preferences = FContext->Preferences()) {
      preferences->LoadPreferences();
    } else {
      // Until the preferences room reads every setting, the switches of the designer
      // toolbar and the theme still come back as the user left them.
      KideReadDesignerToggles();
      KivoReadThemeSettings();
    }
    // The project editors load theirs with the environment's, as they save theirs with it.
    ApplicationEventHandler->LoadState();
  }
  TKivoSettingsLock lock(EditorSection);
  setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  // Without a saved size the window keeps its first-start geometry; a saved one is kept
  // on the screen, however large or far off the values in the file are.
  if (KivoSettings->ValueExists(QStringLiteral("Width")) || KivoSettings->ValueExists(QStringLiteral("Height"))) {
    // Bounded first, so that the rectangle's right and bottom edges cannot overflow.
    static constexpr int Far = 1 << 20;
    auto read = [](const char *name, int fallback, int low) {
      return std::clamp(KivoSettings->ReadInteger(QString::fromLatin1(name), fallback), low, Far);
    };
    QRect wanted(read("Left", 0, -Far), read("Top", 0, -Far), read("Width", 600, 1), read("Height", 440, 1));
    const QScreen *screen = QApplication::screenAt(wanted.center());
    if (!screen)
      screen = QApplication::primaryScreen();
    if (screen)
      wanted = KivoFitOnScreen(wanted, screen->availableGeometry());
    resize(std::max(wanted.width(), 1), std::max(wanted.height(), 1));
    move(wanted.topLeft());
  }
  if (KivoSettings->ReadInteger(QStringLiteral("State"), 0) == 1)
    setWindowState(windowState() | Qt::WindowMaximized);

  TKidePropertyViewState view;
  view.SplitPosition = qMin(KivoSettings->ReadInteger(QStringLiteral("PropertyWidth"), 75), 127);
  view.DescHeight = KivoSettings->ReadInteger(QStringLiteral("PropertyDescHeight"), 89);
  view.ShowPropertyDesc = KivoSettings->ReadBool(QStringLiteral("ShowPropertyDesc"), true);
  view.ShowChangedProps = KivoSettings->ReadBool(QStringLiteral("ShowChangedProps"), true);
  view.ExcludeNSPProps = KivoSettings->ReadBool(QStringLiteral("ExcludeNSPProps"), true);
  FPropertyView = view;
  if (IKidePropertyPanel *panel = FContext->PropertyPanel())
    panel->ApplyViewState(view);
}

void TMainForm::SaveState() {
  KivoSettings->SetUpdating(true);
  try {
    if (IKidePreferences *preferences = FContext->Preferences())
      preferences->SavePreferences();
    if (KivoProjectToolbarList)
      KivoProjectToolbarList->SaveSettings();
    if (TToolbarDock *dock = KivoToolbarDock(); dock && dock->ToolbarPalette())
      dock->ToolbarPalette()->SaveSettings();
    if (KivoProjectToolWindowList)
      KivoProjectToolWindowList->SaveSettings();
    {
      const TKidePropertyViewState view = PropertyViewState();
      TKivoSettingsLock lock(EditorSection);
      KivoSettings->WriteInteger(QStringLiteral("State"), isMaximized() ? 1 : 0);
      KivoSettings->WriteInteger(QStringLiteral("Height"), height());
      KivoSettings->WriteInteger(QStringLiteral("Width"), width());
      KivoSettings->WriteInteger(QStringLiteral("Left"), x());
      KivoSettings->WriteInteger(QStringLiteral("Top"), y());
      KivoSettings->WriteInteger(QStringLiteral("PropertyWidth"), view.SplitPosition);
      KivoSettings->WriteBool(QStringLiteral("ShowPropertyDesc"), view.ShowPropertyDesc);
      KivoSettings->WriteInteger(QStringLiteral("PropertyDescHeight"), view.DescHeight);
      KivoSettings->WriteBool(QStringLiteral("ShowChangedProps"), view.ShowChangedProps);
      KivoSettings->WriteBool(QStringLiteral("ExcludeNSPProps"), view.ExcludeNSPProps);
    }
    ApplicationEventHandler->SaveState();
    KivoSettings->Save();
  } catch (...) {
    KivoSettings->SetUpdating(false);
    throw;
  }
  KivoSettings->SetUpdating(false);
}

// A first start centres the window over most of the primary screen.
void TMainForm::FirstStartGeometry() {
  QScreen *screen = QApplication::primaryScreen();
  if (!screen) {
    resize(713, 584);
    return;
  }
  const QRect available = screen->availableGeometry();
  const QSize size(std::max(713, available.width() * 4 / 5), std::max(584, available.height() * 4 / 5));
  resize(size.boundedTo(available.size()));
  move(available.center() - rect().center());
}
