/*
 * Ties the tree's form to the environment through two classes that keep no state of their own. The
 * tool window takes the form's tree control into its layout, and the project editor passes project
 * changes and newly made items on to the form. Both ask for the form at each call and skip that
 * work while there is none. Starting the module hands over the routine that registers the two
 * classes and installs the control factories; stopping undoes this in reverse order.
 */
#include "projecttree/kideprojecttreeroom.h"

#include "projecttree/kideprojecttreeform.h"
#include "projecttree/kideprojecttreeview.h"
#include "projecttree/kidetreecontrols.h"

#include "context/ikidemenumanager.h"
#include "context/kidecontext.h"
#include "kvcore/kvtrans.h"

#include <QVBoxLayout>

TProjectTreeToolWindow::TProjectTreeToolWindow() {
  SetCaption(Trans(QStringLiteral("Project Tree")));
  SetSide(1);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The form has to exist by now, since nothing here adds the control later. The layout makes this
  // window the control's parent, so the control is destroyed with the window unless it is moved
  // out first.
  if (TProjectTreeForm *form = ProjectTreeForm(); form && form->ProjectTV())
    layout->addWidget(form->ProjectTV());
}

void TProjectTreeToolWindow::SetParent(QWidget *container) {
  // Without a container, form or control only the resizing is skipped; the base class is called
  // regardless.
  if (TProjectTreeForm *form = ProjectTreeForm(); container && form && form->ProjectTV())
    container->resize(form->ProjectTV()->size());
  TKivoProjectToolWindow::SetParent(container);
}

void TProjectTreeProjectEditor::PrepareViewChange(bool newProject) {
  if (TProjectTreeForm *form = ProjectTreeForm())
    form->PrepareViewChange(newProject);
}

void TProjectTreeProjectEditor::AfterViewChange(bool newProject) {
  if (TProjectTreeForm *form = ProjectTreeForm())
    form->AfterViewChange(newProject);
}

void TProjectTreeProjectEditor::ShowControlPopup(const QPoint &screenPoint) {
  // The menu belongs to the context's menu manager, not to the form; without either nothing opens.
  if (TKideContext *context = KideContext())
    if (IKideMenuManager *menus = context->MenuManager())
      menus->ShowControlPopup(screenPoint);
}

void TProjectTreeProjectEditor::LoadState() {
  if (TProjectTreeForm *form = ProjectTreeForm())
    form->LoadState();
}

namespace {
// Shared by the four handlers below. An item that already has a node is passed over by
// ComponentAdded, so a repeated announcement adds no second one.
void Listed(TKivoComponent *item) {
  if (TProjectTreeForm *form = ProjectTreeForm())
    form->ComponentAdded(item);
}
} // namespace

void TProjectTreeProjectEditor::AfterNewReport(TKivoReport *report) { Listed(report); }
void TProjectTreeProjectEditor::AfterNewGlobalPage(TKivoGlobalPage *page) { Listed(page); }
void TProjectTreeProjectEditor::AfterNewReportPage(TKivoPage *page) { Listed(page); }
void TProjectTreeProjectEditor::AfterNewDataObject(TKivoDataObject *dataObject) { Listed(dataObject); }

void KideProjectTreeRegister() {
  RegisterKivoProjectToolWindow(TProjectTreeToolWindow::StaticClass());
  RegisterKivoProjectEditor(TProjectTreeProjectEditor::StaticClass());
}

void KideProjectTreeStart() {
  // The name and function given here must match those in KideProjectTreeStop, which withdraws the
  // same pair.
  RegisterProc(QStringLiteral("IDE"), &KideProjectTreeRegister);
  KideTreeControlsInstall();
}

void KideProjectTreeStop() {
  KideTreeControlsRemove();
  UnregisterProc(QStringLiteral("IDE"), &KideProjectTreeRegister);
}
