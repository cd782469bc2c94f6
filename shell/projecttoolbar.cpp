/*
 * Builds the project toolbar and brings the project form's menu, shortcut entries, caption and
 * close question to the main window. The two tool classes keep no state of their own: their
 * methods fetch the form through ProjectToolbarForm() and use its actions, so a toolbar button, a
 * File menu item and a shortcut entry can share one QAction. The classes become known when the
 * procedure announced under "IDE" runs. As the form may be gone by then, each method copes with a
 * null form.
 */
#include "shell/projecttoolbar.h"

#include "shell/menumerge.h"
#include "shell/projecttoolbarform.h"

#include "context/ikidehostsave.h"
#include "context/kidecontext.h"
#include "kvcore/kvkeys.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvtrans.h"

#include <QAction>

namespace {

// The modifier flag and the key code are joined in one value, so Ctrl('S') is the code of S with
// the scKivoCtrl bits set.
constexpr TKivoShortCut16 Ctrl(int vk) { return static_cast<TKivoShortCut16>(scKivoCtrl | vk); }
constexpr TKivoShortCut16 Alt(int vk) { return static_cast<TKivoShortCut16>(scKivoAlt | vk); }

void RegisterProjectToolbarModule() {
  RegisterKivoProjectToolbar(TProjectToolbar::StaticClass());
  RegisterKivoProjectEditor(TProjectToolbarProjectEditor::StaticClass());
}

} // namespace

void KideAnnounceProjectToolbar() { RegisterProc(QStringLiteral("IDE"), &RegisterProjectToolbarModule); }

void TProjectToolbar::BuildToolbar() {
  SetDescription(Trans(QStringLiteral("Project")));
  TProjectToolbarForm *form = ProjectToolbarForm();
  if (!form)
    return;
  IKideHostSave *host = form->Context()->HostSave();
  // Button and separator are added together: without a save procedure the toolbar starts with
  // Undo, not with a stray separator.
  if (host && host->HasSaveProc()) {
    AddButton(form->actnProjectSave, QStringLiteral("ProjectSave"), -1, 0);
    AddSeparator(true);
  }
  AddButton(form->actnUndo, QStringLiteral("Undo"), -1, 0);
  AddButton(form->actnRedo, QStringLiteral("Redo"), -1, 0);
  AddSeparator(true);
  AddButton(form->actnNewReport, QStringLiteral("NewReport"), -1, 0);
  AddButton(form->actnNewGlobalPage, QStringLiteral("NewGlobalPage"), -1, 0);
  AddButton(form->actnNewDataObject, QStringLiteral("NewDataObject"), -1, 0);
  AddButton(form->actnNewReportPage, QStringLiteral("NewPage"), -1, 0);
  AddSeparator(true);
  AddButton(form->actnExecuteReport, QStringLiteral("Print"), -1, 0);
  form->UpdateCommands();
}

void TProjectToolbarProjectEditor::Initialize() {
  TProjectToolbarForm *form = ProjectToolbarForm();
  if (!form)
    return;
  // actnProjectNew and ProjectNewMI name the same QAction, as do the two names for Open; hiding it
  // twice does no harm.
  for (QAction *hidden : {form->ProjectNewMI, form->ProjectOpenMI, form->ProjectReopenMI, form->ProjectSep1MI,
                          form->ProjectImportMI, form->ProjectExportMI, form->ProjectSep2MI, form->actnProjectNew,
                          form->actnProjectOpen})
    hidden->setVisible(false);
  form->UpdateCommands();
  form->UpdateImages();
  form->UpdateCaption();
}

void TProjectToolbarProjectEditor::MergeMenu(QMenuBar *mainMenu) {
  if (TProjectToolbarForm *form = ProjectToolbarForm())
    KivoMergeMainMenu(mainMenu, form->menuProject);
}

bool TProjectToolbarProjectEditor::BeforeAppClose() {
  TProjectToolbarForm *form = ProjectToolbarForm();
  // Without a form there is nothing to ask, so the close goes ahead.
  return !form || form->CloseQuery();
}

void TProjectToolbarProjectEditor::AddShortCuts() {
  TProjectToolbarForm *form = ProjectToolbarForm();
  if (!form)
    return;
  auto entry = [](const char *desc, QObject *command, TKivoShortCut16 key1 = 0) {
    KivoCreateShortCut(QString::fromLatin1(desc), command, QString(), key1, 0);
  };
  entry("Project Menu Actions", nullptr);
  entry("New Project", form->actnProjectNew, Ctrl('N'));
  entry("Open Project", form->actnProjectOpen, Ctrl('O'));
  entry("Save Project", form->actnProjectSave, Ctrl('S'));
  entry("Save Project As", form->actnProjectSaveAs);
  entry("Import Into Project", form->actnProjectImport);
  entry("Export From Project", form->actnProjectExport);
  entry("New Report", form->actnNewReport);
  entry("New Global Page", form->actnNewGlobalPage);
  entry("New Report Page", form->actnNewReportPage);
  entry("New Data View", form->actnNewDataObject);
  // Eight keys on from F1 is F9.
  entry("Execute Report", form->actnExecuteReport, KivoVK::F1 + 8);
  entry("Exit Program", form->actnProjectExit, Alt('X'));
}
