/*
 * Holds the File menu with its actions and runs the project commands on the current project and
 * the host. A triggered action runs its handler inside KivoGuard, with the main window as owner.
 * The commands that add to the project ask the project editors first, watch the change with an
 * edit recorder, announce the new item and commit the step for undo. Saving, closing and running a
 * report first commit what is still being edited, so that it counts. Change signals are gathered
 * into one queued caption update, which compares the project's state with the one last shown.
 */
#include "shell/projecttoolbarform.h"

#include "context/ikidedatawizard.h"
#include "context/ikidehostsave.h"
#include "context/ikidemainwindow.h"
#include "context/ikidepropertypanel.h"
#include "context/ikidereportrunner.h"
#include "context/kidecontext.h"
#include "context/kideeditrecorder.h"
#include "context/kideguard.h"
#include "shell/imagemanager.h"
#include "shell/menumerge.h"
#include "shell/projecttoolbar.h"

#include "kvcore/kvclass.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtoolevents.h"
#include "kvcore/kvtrans.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The pointer turns null by itself when the form is destroyed, so ProjectToolbarForm() never
// returns a dead form. If a second form is made, it takes the place of the first.
QPointer<TProjectToolbarForm> GForm;

} // namespace

TProjectToolbarForm *ProjectToolbarForm() { return GForm.data(); }

// The order matters: CreateMenu must come before FormTrans and UpdateUndoButtons, which work on
// the actions it makes. GForm is set before the module is announced, so that code run from the
// announcement on can find the form.
TProjectToolbarForm::TProjectToolbarForm(TKideContext *context, QWidget *parent) : QWidget(parent), FContext(context) {
  setObjectName(QStringLiteral("ProjectToolbarForm"));
  CreateMenu();
  FormTrans(this);
  // Named after the translation above, which must not translate the names again.
  // Undo and redo may also reach the state last saved, or leave it: the caption follows.
  connect(&FContext->SelectionCommands().Edits(), &TKideEditStack::changed, this, [this] {
    KivoGuard(nullptr, [this] { UpdateUndoButtons(); });
    CaptionChanged();
  });
  UpdateUndoButtons();
  GForm = this;
  KideAnnounceProjectToolbar();

  connect(FContext, &TKideContext::projectChanged, this, &TProjectToolbarForm::CaptionChanged);
  // The core tells of a new name before the component takes it: the caption reads it once
  // the rename is done, as it reads every change, on the next turn of the event loop.
  connect(FContext, &TKideContext::componentRenamed, this, [this](TKivoComponent *component) {
    // The first test keeps a null component from matching a null ProjectManager. Other components
    // can be renamed freely, as the caption shows the project's name alone.
    if (component && component == ProjectManager)
      CaptionChanged();
  });
}

TProjectToolbarForm::~TProjectToolbarForm() = default;

// Appends the new action to both alstProject and the File menu, so the order of the calls in
// CreateMenu is the order of the menu, and Project1 must exist before the first call. With a null
// handler the action is left unconnected.
QAction *TProjectToolbarForm::NewAction(const char *name, const QString &caption, const QString &hint,
                                        const char *imageName, void (TProjectToolbarForm::*handler)()) {
  auto *action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setProperty("category", QStringLiteral("Project"));
  // Just the name is kept here; UpdateImages turns it into an icon later and passes over actions
  // that have none.
  if (imageName)
    action->setProperty("imageName", QString::fromLatin1(imageName));
  if (!hint.isEmpty())
    action->setToolTip(hint);
  if (handler)
    connect(action, &QAction::triggered, this,
            [this, handler] { KivoGuard(Owner(), [this, handler] { (this->*handler)(); }); });
  alstProject.append(action);
  Project1->addAction(action);
  return action;
}

// The separator belongs to the menu and stays out of alstProject, so UpdateImages does not meet
// it.
QAction *TProjectToolbarForm::NewSeparator(const char *name) {
  QAction *separator = Project1->addSeparator();
  separator->setObjectName(QString::fromLatin1(name));
  return separator;
}

void TProjectToolbarForm::CreateMenu() {
  menuProject = new QMenuBar(this);
  menuProject->setObjectName(QStringLiteral("menuProject"));
  Project1 = new QMenu(QStringLiteral("&File"), this);
  Project1->setObjectName(QStringLiteral("Project1"));
  // When the menus are merged, group 10 puts File before any menu of a higher group, such as Edit
  // with 50.
  KivoSetMenuGroupIndex(Project1->menuAction(), 10);
  menuProject->addMenu(Project1);

  // New, Open, Import and Export belong to the stand-alone designer; inside a host they
  // do nothing and stay hidden.
  actnProjectNew = ProjectNewMI = NewAction("actnProjectNew", QStringLiteral("&New"), QStringLiteral("New Project"),
                                            nullptr, nullptr);
  // Both names point to one QAction here and in the assignments like it, so hiding or disabling
  // through one name also acts on the other.
  actnProjectOpen = ProjectOpenMI = NewAction("actnProjectOpen", QStringLiteral("&Open..."),
                                              QStringLiteral("Open Project"), nullptr, nullptr);
  // Added straight to the menu and not through NewAction, so it has no category, no handler and no
  // place in alstProject.
  ProjectReopenMI = Project1->addAction(QStringLiteral("Reopen Proje&ct"));
  ProjectReopenMI->setObjectName(QStringLiteral("ProjectReopenMI"));
  actnProjectSave = ProjectSaveMI = NewAction("actnProjectSave", QStringLiteral("&Save"), QStringLiteral("Save Project"),
                                              "ProjectSave", &TProjectToolbarForm::actnProjectSaveExecute);
  actnProjectSaveAs = ProjectSaveAsMI =
      NewAction("actnProjectSaveAs", QStringLiteral("Save &As..."), QStringLiteral("Save Project As..."), nullptr,
                &TProjectToolbarForm::actnProjectSaveAsExecute);
  ProjectSep1MI = NewSeparator("ProjectSep1MI");
  actnProjectImport = ProjectImportMI = NewAction("actnProjectImport", QStringLiteral("&Import..."),
                                                  QStringLiteral("Import into Project"), nullptr, nullptr);
  actnProjectExport = ProjectExportMI = NewAction("actnProjectExport", QStringLiteral("&Export..."),
                                                  QStringLiteral("Export from Project"), nullptr, nullptr);
  ProjectSep2MI = NewSeparator("ProjectSep2MI");
  actnNewReport = NewReportMI = NewAction("actnNewReport", QStringLiteral("New &Report"), QStringLiteral("New Report"),
                                          "NewReport", &TProjectToolbarForm::actnNewReportExecute);
  actnNewGlobalPage = NewGlobalPageMI =
      NewAction("actnNewGlobalPage", QStringLiteral("New &Global Page"), QStringLiteral("New Global Page"),
                "NewGlobalPage", &TProjectToolbarForm::actnNewGlobalPageExecute);
  actnNewReportPage = NewReportPageMI =
      NewAction("actnNewReportPage", QStringLiteral("New Report &Page"), QStringLiteral("New Report Page"), "NewPage",
                &TProjectToolbarForm::actnNewReportPageExecute);
  actnNewDataObject = NewDataViewMI =
      NewAction("actnNewDataObject", QStringLiteral("New &Data Object"), QStringLiteral("New Data Object"),
                "NewDataObject", &TProjectToolbarForm::actnNewDataObjectExecute);
  actnExecuteReport = ExecuteReportMI =
      NewAction("actnExecuteReport", QStringLiteral("Execute Report"), QStringLiteral("Execute Report"), "Print",
                &TProjectToolbarForm::actnExecuteReportExecute);
  N4 = NewSeparator("N4");
  actnProjectExit = ExitMI = NewAction("actnProjectExit", QStringLiteral("E&xit"), QStringLiteral("Exit Project"),
                                       nullptr, &TProjectToolbarForm::actnProjectExitExecute);
  for (QAction *hidden : {ProjectNewMI, ProjectOpenMI, ProjectReopenMI, ProjectSep1MI, ProjectImportMI,
                          ProjectExportMI, ProjectSep2MI})
    hidden->setVisible(false);

  // Makes an action that is neither in the File menu nor in alstProject; the toolbar shows it. It
  // has no text until UpdateUndoButtons gives it one, and it looks up the selection commands when
  // triggered, not when made.
  auto undoRedo = [this](const char *name, const char *imageName, void (TKideSelectionCommands::*command)()) {
    auto *action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("category", QStringLiteral("Project"));
    action->setProperty("imageName", QString::fromLatin1(imageName));
    connect(action, &QAction::triggered, this,
            [this, command] { KivoGuard(Owner(), [this, command] { (FContext->SelectionCommands().*command)(); }); });
    return action;
  };
  actnUndo = undoRedo("actnUndo", "Undo", &TKideSelectionCommands::Undo);
  actnRedo = undoRedo("actnRedo", "Redo", &TKideSelectionCommands::Redo);
}

void TProjectToolbarForm::UpdateUndoButtons() {
  const TKideEditStack &edits = FContext->SelectionCommands().Edits();
  // The step's own name goes into the text: if UndoText() is "New Page", the untranslated text is
  // "Undo New Page". With nothing to undo it is plain "Undo" and the action is disabled below.
  actnUndo->setText(edits.CanUndo() ? Trans(QStringLiteral("Undo %1")).arg(edits.UndoText()) : Trans(QStringLiteral("Undo")));
  actnRedo->setText(edits.CanRedo() ? Trans(QStringLiteral("Redo %1")).arg(edits.RedoText()) : Trans(QStringLiteral("Redo")));
  actnUndo->setToolTip(actnUndo->text());
  actnRedo->setToolTip(actnRedo->text());
  actnUndo->setEnabled(edits.CanUndo());
  actnRedo->setEnabled(edits.CanRedo());
}

// Gives the window that dialogs and guarded commands belong to, or null while there is no main
// window. It is asked anew for each command, so a window set later is found.
QWidget *TProjectToolbarForm::Owner() const {
  IKideMainWindow *window = FContext ? FContext->MainWindow() : nullptr;
  return window ? window->Window() : nullptr;
}

// A missing save procedure hides its command, while a missing wizard or runner leaves the command
// visible but disabled. The services are read at the time of the call, so it must be called again
// after they change.
void TProjectToolbarForm::UpdateCommands() {
  IKideHostSave *host = FContext->HostSave();
  actnProjectSave->setVisible(host && host->HasSaveProc());
  actnProjectSaveAs->setVisible(host && host->HasSaveAsProc());
  actnNewDataObject->setEnabled(FContext->DataWizard() != nullptr);
  actnExecuteReport->setEnabled(FContext->ReportRunner() != nullptr);
}

void TProjectToolbarForm::UpdateImages() {
  // Undo and redo are added by hand because they are not in alstProject.
  for (QAction *action : alstProject + QList<QAction *>{actnUndo, actnRedo}) {
    const QString name = action->property("imageName").toString();
    if (!name.isEmpty())
      action->setIcon(KivoImageManagerButtonImage(name));
  }
}

// ---------------------------------------------------------------------------------------
// Caption and closing

QString TProjectToolbarForm::Caption() const {
  // Puts together the title, the project and the unsaved mark: title "Designer", file
  // "/work/Sales.prj" and unsaved changes give "Designer - Sales.prj*". A project without a file
  // shows its component name, and one without either adds no dash.
  QString caption = ApplicationEventHandler->GetAppTitle(KivoTitle);
  if (ProjectManager) {
    const QString fileName = ProjectManager->FileName();
    const QString name = fileName.isEmpty() ? ProjectManager->Name() : QFileInfo(fileName).fileName();
    if (!name.isEmpty())
      caption += QStringLiteral(" - ") + name;
  }
  if (IKideHostSave *host = FContext->HostSave(); host && host->Unsaved())
    caption += QLatin1Char('*');
  return caption;
}

// Holds the full path, where Caption() uses the last part only. A save to another folder under the
// same file name is therefore a new state with the same caption text, which UpdateCaption then
// does not write again.
TProjectToolbarForm::TCaptionState TProjectToolbarForm::CaptionState() const {
  TCaptionState state;
  if (ProjectManager) {
    state.Name = ProjectManager->Name();
    state.FileName = ProjectManager->FileName();
  }
  IKideHostSave *host = FContext->HostSave();
  state.Unsaved = host && host->Unsaved();
  return state;
}

void TProjectToolbarForm::CaptionChanged() {
  if (FCaptionPending)
    return;
  // A paste of thousands of components changes the project thousands of times: the
  // caption is made once, after them.
  FCaptionPending = true;
  // With the form as the receiver, Qt drops the queued call if the form is destroyed before it
  // runs.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the tick, so that a change made during the tick queues another one, and a
        // failure in it cannot block later updates.
        FCaptionPending = false;
        KivoGuard(nullptr, [this] { CaptionTick(); });
      },
      Qt::QueuedConnection);
}

void TProjectToolbarForm::CaptionTick() {
  // Without a main window FShownState stays as it was, so the difference is still seen by a tick
  // that runs once there is a window.
  if (FContext->MainWindow() && CaptionState() != FShownState)
    UpdateCaption();
}

void TProjectToolbarForm::UpdateCaption() {
  IKideMainWindow *window = FContext->MainWindow();
  if (!window)
    return;
  // Recorded even when the text turns out the same, or each later tick would find a difference and
  // build the caption again.
  FShownState = CaptionState();
  // Only a change of what the caption says is written, so a caption set by someone else
  // stays until the project's name or unsaved state changes.
  const QString caption = Caption();
  if (caption == FShownCaption)
    return;
  FShownCaption = caption;
  window->SetCaption(caption);
}

namespace {

// A value typed into the property panel and the changes of a drag belong to the project
// the user saves.
void CommitPendingEdits(TKideContext *context) {
  // The panel, the designer and its selection are each optional; whichever is absent is passed
  // over.
  if (IKidePropertyPanel *panel = context->PropertyPanel())
    panel->CommitEdit();
  if (TKivoDesigner *designer = context->CurrentDesigner())
    if (TKivoDesignerSelection *selection = designer->Selection())
      selection->PostChanges();
}

} // namespace

// Returns true when the window may close. A host that can neither save nor save as gets no
// question, since "Save" could not be carried out.
bool TProjectToolbarForm::CloseQuery() {
  IKideHostSave *host = FContext->HostSave();
  if (!host || !(host->HasSaveProc() || host->HasSaveAsProc()))
    return true;
  CommitPendingEdits(FContext);
  // Read after the commit, because a value still being typed in the panel may be the only unsaved
  // change.
  if (!host->Unsaved())
    return true;
  // The question names the file without its folder, or the component when the project has no file
  // yet.
  QString name = ProjectManager ? QFileInfo(ProjectManager->FileName()).fileName() : QString();
  if (name.isEmpty())
    name = ProjectManager ? ProjectManager->Name() : QString();
  QMessageBox box(QMessageBox::Warning, KivoTitle,
                  KivoFormat(Trans(QStringLiteral("Save the changes to %s before closing?")), {name}),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Owner());
  box.setObjectName(QStringLiteral("CloseQuestion"));
  box.setInformativeText(Trans(QStringLiteral("Your changes are lost if you close without saving them.")));
  box.button(QMessageBox::Save)->setText(Trans(QStringLiteral("&Save")));
  box.button(QMessageBox::Discard)->setText(Trans(QStringLiteral("&Discard")));
  box.button(QMessageBox::Cancel)->setText(Trans(QStringLiteral("Cancel")));
  box.setDefaultButton(QMessageBox::Save);
  // Escape, or closing the box itself, counts as Cancel and keeps the window open.
  box.setEscapeButton(QMessageBox::Cancel);
  switch (KivoExecDialog(&box)) {
  case QMessageBox::Save:
    // The test at the top guarantees that at least one of the two procedures is there, so SaveAs
    // needs no check of its own.
    if (host->HasSaveProc())
      host->Save();
    else
      host->SaveAs();
    UpdateCaption();
    // A host whose write failed marked the project changed again: the window stays.
    return !host->Unsaved();
  case QMessageBox::Discard:
    // Nothing is saved or reset here; the host's unsaved mark stays as it is.
    return true;
  default:
    return false;
  }
}

// ---------------------------------------------------------------------------------------
// Commands

void TProjectToolbarForm::LeaveSelection() {
  TKivoDesigner *designer = FContext->CurrentDesigner();
  TKivoDesignerSelection *selection = designer ? designer->Selection() : nullptr;
  if (!selection)
    return;
  // Changes are posted while the selection still holds its components; after ClearSelection there
  // would be none to post them for.
  selection->PostChanges();
  // The bracket lasts to the end of the function, so it encloses ClearSelection but not
  // PostChanges.
  TKideSelectionUpdate bracket(FContext);
  selection->ClearSelection();
}

void TProjectToolbarForm::ShowNewPage(TKivoPage *page) {
  // A global page also needs an active report to be shown. Without one, the new page stays in the
  // project but is not opened here.
  TKivoReport *report = ProjectManager ? ProjectManager->ActiveReport() : nullptr;
  if (!page || !report)
    return;
  // Without the project tree nothing else opens the page: it opens here, so the user can
  // place components on it at once.
  report->LoadPage(page);
  PageDesignerEventHandler->ShowPage(page);
}

void TProjectToolbarForm::actnProjectSaveExecute() {
  IKideHostSave *host = FContext->HostSave();
  // Checked again here, since the action's visibility dates from the last UpdateCommands and the
  // host may have changed since.
  if (!host || !host->HasSaveProc())
    return;
  CommitPendingEdits(FContext);
  host->Save();
  // Updates at once and does not wait for a queued tick, so the unsaved mark goes as soon as the
  // host has saved.
  UpdateCaption();
}

void TProjectToolbarForm::actnProjectSaveAsExecute() {
  IKideHostSave *host = FContext->HostSave();
  if (!host || !host->HasSaveAsProc())
    return;
  CommitPendingEdits(FContext);
  host->SaveAs();
  UpdateCaption();
}

void TProjectToolbarForm::actnNewReportExecute() {
  // With no project the editors are not asked at all; with one, any false answer from
  // BeforeNewReport ends the command before anything has changed.
  if (!ProjectManager || !ProjectItemEventHandler->BeforeNewReport())
    return;
  // The new report becomes the active one: the project's own values are part of the step.
  TKideEditRecorder step(FContext->SelectionCommands().Edits(), Trans(QStringLiteral("New Report")));
  step.WatchChildren(ProjectManager);
  step.WatchAlong({ProjectManager});
  // From here on AfterViewChange, AfterNewReport and AfterReportActivate must follow whether the
  // report is made or not, which is why both paths below send them.
  ProjectEventHandler->PrepareViewChange(false);
  TKivoReport *report = nullptr;
  try {
    LeaveSelection();
    report = ProjectManager->NewReport();
    ProjectManager->ActivateReport(report);
  } catch (...) {
    // The closing events go out in the same order as on success, but with a null report. The
    // exception then travels on to the guard around the command, and Commit is not reached.
    ProjectEventHandler->AfterViewChange(false);
    ProjectItemEventHandler->AfterNewReport(nullptr);
    ReportActionEventHandler->AfterReportActivate();
    throw;
  }
  ProjectEventHandler->AfterViewChange(false);
  ProjectItemEventHandler->AfterNewReport(report);
  ReportActionEventHandler->AfterReportActivate();
  step.Commit();
}

void TProjectToolbarForm::actnNewGlobalPageExecute() {
  if (!ProjectManager || !ProjectItemEventHandler->BeforeNewGlobalPage())
    return;
  // Comes before the recorder, so that the pending changes of the old selection are posted before
  // the step starts watching.
  LeaveSelection();
  TKideEditRecorder step(FContext->SelectionCommands().Edits(), Trans(QStringLiteral("New Global Page")));
  step.WatchChildren(ProjectManager);
  TKivoGlobalPage *page = ProjectManager->NewGlobalPage();
  ProjectItemEventHandler->AfterNewGlobalPage(page);
  ShowNewPage(page);
  step.Commit();
}

void TProjectToolbarForm::actnNewReportPageExecute() {
  // The project editors are asked first, also when there is no report to add a page to.
  if (!ProjectItemEventHandler->BeforeNewReportPage())
    return;
  TKivoReport *report = ProjectManager ? ProjectManager->ActiveReport() : nullptr;
  if (!report)
    return;
  LeaveSelection();
  TKideEditRecorder step(FContext->SelectionCommands().Edits(), Trans(QStringLiteral("New Page")));
  // The report is watched and not the project, because this is where NewPage adds the page.
  step.WatchChildren(report);
  TKivoPage *page = report->NewPage();
  ProjectItemEventHandler->AfterNewReportPage(page);
  ShowNewPage(page);
  step.Commit();
}

void TProjectToolbarForm::actnNewDataObjectExecute() {
  IKideDataWizard *wizard = FContext->DataWizard();
  // The wizard is tested first, so the editors are not asked about a data object that could not be
  // made.
  if (!wizard || !ProjectItemEventHandler->BeforeNewDataObject())
    return;
  LeaveSelection();
  TKideEditRecorder step(FContext->SelectionCommands().Edits(), Trans(QStringLiteral("New Data View")));
  step.WatchChildren(ProjectManager);
  TKivoDataObject *dataObject = wizard->Run(Owner());
  // The wizard made nothing, for instance because the user cancelled: no AfterNewDataObject is
  // sent and the step is not committed.
  if (!dataObject)
    return;
  if (IKideMainWindow *window = FContext->MainWindow())
    window->SelectComponent(dataObject);
  ProjectItemEventHandler->AfterNewDataObject(dataObject);
  step.Commit();
}

void TProjectToolbarForm::actnExecuteReportExecute() {
  IKideReportRunner *runner = FContext->ReportRunner();
  if (!runner || !ReportActionEventHandler->BeforeReportPrint())
    return;
  // The report runs as the user sees it, a value typed into the panel included.
  CommitPendingEdits(FContext);
  // Having no active report ends the command here, as the runner takes the report by reference and
  // needs a real one.
  TKivoReport *report = ProjectManager ? ProjectManager->ActiveReport() : nullptr;
  if (!report)
    return;
  // A failure is shown by the guard around the command. The preview announces
  // AfterReportPrint once the report is printed from it.
  runner->Execute(*report, Owner());
}

void TProjectToolbarForm::actnProjectExitExecute() {
  // Asks the window to close and does not quit the application directly, so the window's own
  // closing questions still apply and can keep it open.
  if (QWidget *owner = Owner())
    owner->close();
}
