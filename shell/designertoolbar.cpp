/*
 * Puts the page designer's switches on a toolbar and lists them as shortcut entries, with the
 * actions and buttons taken from the holder form. The form announces the registration procedure,
 * which registers the project editor and the toolbar. The toolbar then adds its buttons, while the
 * editor keeps check marks, command states and pictures current. The form is looked up anew at
 * each call, and without it nothing is added or refreshed.
 */
#include "shell/designertoolbar.h"

#include "shell/designertoolbarform.h"

#include "kvcore/kvprocs.h"
#include "kvcore/kvtrans.h"

#include <QAction>
#include <QToolButton>

namespace {

void RegisterDesignerToolbarModule() {
  RegisterKivoProjectEditor(TDesignerToolbarProjectEditor::StaticClass());
  RegisterKivoProjectToolbar(TDesignerToolbar::StaticClass());
}

} // namespace

void KideAnnounceDesignerToolbar() { RegisterProc(QStringLiteral("IDE"), &RegisterDesignerToolbarModule); }

void TDesignerToolbar::BuildToolbar() {
  SetDescription(Trans(QStringLiteral("Designer")));
  TDesignerToolbarForm *form = DesignerToolbarForm();
  if (!form)
    return;
  // Each switch is a button of a group of its own that may be up.
  AddButton(form->actnActivateGrid, QStringLiteral("ActivateGrid"), -1, -3001);
  AddButton(form->actnSnapToGrid, QStringLiteral("SnapToGrid"), -1, -3002);
  AddButton(form->actnGridOnTop, QStringLiteral("GridOnTop"), -1, -3003);
  AddButton(form->actnBandHeaders, QStringLiteral("BandHeaders"), -1, -3004);
  AddButton(form->actnDisplayRulers, QStringLiteral("DisplayRulers"), -1, -3005);
  AddButton(form->actnDisplayWaste, QStringLiteral("DisplayWaste"), -1, -3006);
  AddButton(form->actnShowGuides, QStringLiteral("AlignGuides"), -1, -3007);
  // A command has no down state to keep, so it gets 0 where each switch gets a number of its own.
  AddButton(form->actnPreferences, QStringLiteral("Preferences"), -1, 0);
}

void TDesignerToolbarProjectEditor::Initialize() {
  if (TDesignerToolbarForm *form = DesignerToolbarForm()) {
    form->UpdateChecks();
    form->UpdateCommands();
    form->UpdateImages();
  }
}

void TDesignerToolbarProjectEditor::AddShortCuts() {
  TDesignerToolbarForm *form = DesignerToolbarForm();
  if (!form)
    return;
  auto entry = [](const char *desc, QObject *command) {
    KivoCreateShortCut(QString::fromLatin1(desc), command, QString(), 0, 0);
  };
  // Carries no command: it names the group that the eight entries below belong to.
  entry("Designer Settings Actions", nullptr);
  entry("Activate Grid", form->ShowGrid1);
  entry("Snap To Grid", form->SnapToGrid1);
  entry("Grid On Top", form->GridonTop1);
  entry("Always Show Band Headers", form->ShowBandHeaders1);
  entry("Show Rulers", form->ShowRulers1);
  entry("Show Waste Area", form->ShowWasteArea1);
  entry("Alignment Guides", form->ShowGuides1);
  // Preferences has no menu item, so its entry runs the speed button instead.
  entry("Edit Preferences", form->butnPreferences);
}

void TDesignerToolbarProjectEditor::LoadState() {
  if (TDesignerToolbarForm *form = DesignerToolbarForm())
    form->UpdateChecks();
}

// Writes no settings, since the form saves them at each switch; only the marks are refreshed.
void TDesignerToolbarProjectEditor::SaveState() {
  if (TDesignerToolbarForm *form = DesignerToolbarForm())
    form->UpdateChecks();
}
