/*
 * Fills the zoom toolbar from the holder form and passes project events on to that form, which
 * keeps all the zoom state. The toolbar and the project editor hold nothing themselves; they look
 * the form up on each call and do nothing zoom-related while it does not exist. Buttons, menu
 * items and shortcut entries are all given the form's own actions, so a change to one action shows
 * in each place.
 */
#include "shell/zoomtoolbar.h"

#include "shell/menumerge.h"
#include "shell/zoomtoolbarform.h"

#include "kvcore/kvprocs.h"
#include "kvcore/kvtrans.h"

#include <QAction>
#include <QComboBox>

namespace {

void RegisterZoomToolbarModule() {
  RegisterKivoProjectToolbar(TZoomToolbar::StaticClass());
  RegisterKivoProjectEditor(TZoomToolbarProjectEditor::StaticClass());
}

} // namespace

void KideAnnounceZoomToolbar() { RegisterProc(QStringLiteral("IDE"), &RegisterZoomToolbarModule); }

void TZoomToolbar::BuildToolbar() {
  SetDescription(Trans(QStringLiteral("Zoom")));
  TZoomToolbarForm *form = ZoomToolbarForm();
  if (!form)
    return;
  // The earlier box may have been destroyed with the toolbar's panel, so it has to be made again
  // before AddItem takes it.
  form->CreateZoomBox();
  AddItem(form->ZoomCB);
  // A new box starts on its third item, 75, until this call writes the designer's factor into it,
  // or empties and disables it when no designer is current.
  form->AfterPageChange();
  AddSeparator(true);
  // The zoom tool's button is a group of its own that may be up, so it shows the tool's
  // state; the others are plain commands.
  AddButton(form->actnZoomTool, QStringLiteral("ZoomTool"), -1, -2001);
  AddButton(form->actnZoomIn, QStringLiteral("ZoomIn"), -1, 0);
  AddButton(form->actnZoomOut, QStringLiteral("ZoomOut"), -1, 0);
  AddButton(form->actnZoomSelected, QStringLiteral("ZoomSelected"), -1, 0);
  AddButton(form->actnZoomPageWidth, QStringLiteral("ZoomPageWidth"), -1, 0);
  AddButton(form->actnZoomToPage, QStringLiteral("ZoomPage"), -1, 0);
}

void TZoomToolbarProjectEditor::Initialize() {
  if (TZoomToolbarForm *form = ZoomToolbarForm()) {
    // The icons are set here and not when the actions are made. The two calls after it bring the
    // box, the tool state and the Zoom Selected action in line with a page that may already be
    // open.
    form->UpdateImages();
    form->AfterPageChange();
    form->AfterSelectionChange();
  }
}

void TZoomToolbarProjectEditor::AfterPageChange() {
  if (TZoomToolbarForm *form = ZoomToolbarForm())
    form->AfterPageChange();
}

void TZoomToolbarProjectEditor::AfterZoomChange() {
  if (TZoomToolbarForm *form = ZoomToolbarForm())
    form->AfterZoomChange();
}

void TZoomToolbarProjectEditor::AfterZoomToolChange() {
  if (TZoomToolbarForm *form = ZoomToolbarForm())
    form->AfterZoomToolChange();
}

void TZoomToolbarProjectEditor::MergeMenu(QMenuBar *mainMenu) {
  if (TZoomToolbarForm *form = ZoomToolbarForm())
    KivoMergeMainMenu(mainMenu, form->menuZoom);
}

void TZoomToolbarProjectEditor::AddShortCuts() {
  TZoomToolbarForm *form = ZoomToolbarForm();
  if (!form)
    return;
  auto entry = [](const char *desc, QObject *command) {
    KivoCreateShortCut(QString::fromLatin1(desc), command, QString(), 0, 0);
  };
  entry("Zoom Actions", nullptr);
  // The fixed factors use the menu's own value actions, whose handler reads the factor from the
  // action itself.
  entry("Zoom 25%", form->N251);
  entry("Zoom 50%", form->N501);
  entry("Zoom 75%", form->N751);
  entry("Zoom 100%", form->N1001);
  entry("Zoom 150%", form->N1501);
  entry("Zoom 200%", form->N2001);
  entry("Zoom 400%", form->N4001);
  entry("Zoom 800%", form->N8001);
  entry("Zoom Page Width", form->PageWidth1);
  entry("Zoom Whole Page", form->WholePage1);
  entry("Zoom Selection", form->ZoomSelected1);
  entry("Zoom In", form->ZoomIn1);
  entry("Zoom Out", form->ZoomOut1);
}
