#include "host/kidedesigner.h"

#include "context/ikidehostsave.h"
#include "context/kidecontext.h"
#include "designer/kidepagedesignerform.h"
#include "projecttree/kideprojecttreeform.h"
#include "propertypanel/kidepropertypanelform.h"
#include "shell/aligntoolbarform.h"
#include "shell/colortoolbarform.h"
#include "shell/designertoolbarform.h"
#include "shell/filltoolbarform.h"
#include "shell/fonttoolbarform.h"
#include "shell/linetoolbarform.h"
#include "shell/projecttoolbarform.h"
#include "shell/zoomtoolbarform.h"

#include "host/kideenvironment.h"
#include "host/kidekeyscript.h"
#include "host/kidewiring.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"
#include "kvcore/kvtrans.h"
#include "registry/kidereghandler.h"
#include "shell/mainform.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace {

// Kept from one DesignerCreate to the next, as the host gave them.
TDesignerSaveProc GSaveProc = nullptr;
TDesignerSaveProc GSaveAsProc = nullptr;
void *GUserData = nullptr;

bool GCreated = false;
QPointer<TMainForm> GMainForm;
std::unique_ptr<TMemoryStream> GSaveStream;
// The project's change count when it was loaded, made new or last handed to a save
// procedure: a different count means work the host has not got.
std::uint64_t GSavedChangeCount = 0;

// How many save procedures are being called (one calls DesignerSave, say, which calls
// none, but a host may show the window again from inside one).
int GSaveProcDepth = 0;
// What the host asked to free while the window's event handling was on the stack.
enum class TLaterFree { None, Designer, Environment };
TLaterFree GLaterFree = TLaterFree::None;

void RunLaterFree() {
  switch (std::exchange(GLaterFree, TLaterFree::None)) {
  case TLaterFree::Environment: KideEnvironmentFree(); break;
  case TLaterFree::Designer: KideDesignerFree(); break;
  case TLaterFree::None: break;
  }
}

TKivoProjectManager &Project() {
  if (!ProjectManager)
    KivoError(Trans("The environment has no project manager"));
  return *ProjectManager;
}

// The host has the project as it was at that change count; the edit stack's state now is
// the one saved.
void MarkSaved(std::uint64_t changeCount) {
  TKideContext *context = KideContext();
  if (context)
    context->SelectionCommands().Edits().SetClean();
  GSavedChangeCount = changeCount;
  if (context)
    emit context->projectChanged();
}

void MarkSaved() {
  if (ProjectManager)
    MarkSaved(ProjectManager->ChangeCount());
  else if (TKideContext *context = KideContext())
    context->SelectionCommands().Edits().SetClean();
}

// Attaches every registered project editor to every registered event handler.
void UpdateEventHandlers() {
  if (KivoEventHandlerList)
    KivoEventHandlerList->UpdateEventHandlers();
}

void CallSaveProc(TDesignerSaveProc proc) {
  if (!proc || !GCreated)
    return;
  TMemoryStream stream;
  Project().SaveToStream(stream);
  // The work is unsaved until the host has it: while the procedure runs (its file dialog
  // or its message about a failed write open), the caption keeps its mark. A host whose
  // write fails marks the project changed during the call, and the work then stays
  // unsaved.
  const std::uint64_t handedOver = Project().ChangeCount();
  ++GSaveProcDepth;
  try {
    proc(stream.Memory(), static_cast<std::int32_t>(stream.Size()), GUserData);
  } catch (...) {
    --GSaveProcDepth;
    throw;
  }
  --GSaveProcDepth;
  if (ProjectManager && ProjectManager->ChangeCount() == handedOver)
    MarkSaved(handedOver);
}

// The host's save procedures as the rooms see them.
class THostSave : public IKideHostSave {
public:
  bool HasSaveProc() const override { return GSaveProc != nullptr; }
  bool HasSaveAsProc() const override { return GSaveAsProc != nullptr; }
  void Save() override { CallSaveProc(GSaveProc); }
  void SaveAs() override { CallSaveProc(GSaveAsProc); }
  // Undo and redo back to the state last saved count as no change.
  bool Unsaved() const override {
    TKideContext *context = KideContext();
    return GCreated && ProjectManager && ProjectManager->ChangeCount() != GSavedChangeCount &&
           !(context && context->SelectionCommands().Edits().AtSavedState());
  }
};
THostSave GHostSave;

// Without a project from the host the designer starts on a new one: a report with one
// page, open for placing components.
void OpenNewProject(TMainForm *form) {
  TKivoProjectManager &pm = Project();
  if (pm.ChildCount() > 0)
    return;
  if (TKivoDesignerSelection *selection = KivoCurrentSelection())
    selection->ClearSelection();
  ProjectEventHandler->PrepareViewChange(true);
  try {
    TKivoReport *report = pm.NewReport();
    TKivoPage *page = report->NewPage();
    report->SetCurrentPageName(page->Name());
    report->LoadPage(page);
    ReportActionEventHandler->AfterReportActivate();
  } catch (...) {
    ProjectEventHandler->AfterViewChange(true);
    throw;
  }
  ProjectEventHandler->AfterViewChange(true);
  ProjectEventHandler->AfterProjectOpen();
  form->SetCaption(KivoTitle + QStringLiteral(" - ") + pm.Name());
  pm.ClearChanged();
  KideContext()->SelectionCommands().Edits().Clear();
  MarkSaved();
  KideGuardExit();
}

// InDesigner is true exactly while the window is shown, also when showing fails.
class TInDesignerScope {
public:
  TInDesignerScope() { InDesigner = true; }
  ~TInDesignerScope() { InDesigner = false; }
  TInDesignerScope(const TInDesignerScope &) = delete;
  TInDesignerScope &operator=(const TInDesignerScope &) = delete;
};

} // namespace

bool KideDesignerExists() { return GCreated; }

bool KideDesignerBusy() { return InDesigner || GSaveProcDepth > 0; }

bool KideInSaveProc() { return GSaveProcDepth > 0; }

void KideFreeWhenClosed(bool environment) {
  GLaterFree = std::max(GLaterFree, environment ? TLaterFree::Environment : TLaterFree::Designer);
  if (InDesigner && GMainForm) {
    // Queued, so that it runs once the command that called the host has returned.
    QMetaObject::invokeMethod(GMainForm.data(), &TMainForm::CloseWithoutAsking, Qt::QueuedConnection);
    return;
  }
  // A save command run without the window's loop (a test drives the commands itself):
  // the free waits for the command to return all the same.
  QTimer::singleShot(0, QCoreApplication::instance(), [] { RunLaterFree(); });
}

void KideDesignerCreate(void *userData, TDesignerSaveProc saveProc, TDesignerSaveProc saveAsProc) {
  if (!KideEnvironmentExists())
    KivoError(Trans("The environment has not been created"));
  // A second instance would leave the first one's window without anyone to free it.
  if (GCreated)
    KideDesignerFree();
  GSaveProc = saveProc;
  GSaveAsProc = saveAsProc;
  GUserData = userData;

  TKideContext *context = KideContext();
  context->SetHostSave(&GHostSave, nullptr);
  // The window is the application's: the environment frees it if the host does not.
  auto *form = new TMainForm(context);
  KideAddApplicationOwned(form);
  GMainForm = form;
  GCreated = true;

  // The tool forms, each in the application-owned list so that they stay until the
  // environment is freed; a second designer instance reuses them.
  if (!ProjectTreeForm())
    KideAddApplicationOwned(new TProjectTreeForm(context));
  if (!PropertyPanelForm())
    KideAddApplicationOwned(new TPropertyPanelForm(context));
  if (!PageDesignerForm())
    KideAddApplicationOwned(new TPageDesignerForm(context));
  if (!ProjectToolbarForm())
    KideAddApplicationOwned(new TProjectToolbarForm(context));
  if (!DesignerToolbarForm())
    KideAddApplicationOwned(new TDesignerToolbarForm(context));
  if (!AlignmentPaletteForm())
    KideAddApplicationOwned(new TAlignmentPaletteForm(context));
  if (!ZoomToolbarForm())
    KideAddApplicationOwned(new TZoomToolbarForm(context));
  if (!ColorToolbarForm())
    KideAddApplicationOwned(new TColorToolbarForm(context));
  if (!LineEditorForm())
    KideAddApplicationOwned(new TLineEditorForm(context));
  if (!FillEditorForm())
    KideAddApplicationOwned(new TFillEditorForm(context));
  if (!FontEditorForm())
    KideAddApplicationOwned(new TFontEditorForm(context));
  KideWireRooms(context);

  CallRegisters(QStringLiteral("*"));
  UpdateEventHandlers();
  form->Initialize();
  // Editors made while the window initialized are attached too.
  UpdateEventHandlers();
  OpenNewProject(form);
  KideGuardExit();
}

void KideDesignerLoad(const void *buffer, std::int32_t size) {
  if (!GCreated)
    return;
  TKivoProjectManager &pm = Project();
  // Reads the host's bytes in place and can never write into them.
  TReadOnlyMemoryStream stream(buffer, size);

  if (TKivoDesignerSelection *selection = KivoCurrentSelection())
    selection->ClearSelection();
  ProjectEventHandler->PrepareViewChange(true);
  try {
    pm.LoadFromStream(stream);
    ReportActionEventHandler->AfterReportActivate();
  } catch (...) {
    ProjectEventHandler->AfterViewChange(true);
    throw;
  }
  ProjectEventHandler->AfterViewChange(true);
  ProjectEventHandler->AfterProjectOpen();
  if (GMainForm)
    GMainForm->SetCaption(KivoTitle + QStringLiteral(" - ") + pm.Name());
  pm.ClearChanged();
  // Nothing of another project can be undone in this one.
  KideContext()->SelectionCommands().Edits().Clear();
  MarkSaved();
  KideGuardExit();
}

void KideDesignerShow() {
  if (!GCreated || !GMainForm || KideDesignerBusy())
    return;
  {
    TInDesignerScope scope;
    KideStartKeyScript();
    GMainForm->ShowModal();
  }
  RunLaterFree();
  KideGuardExit();
}

bool KideDesignerSave(void **buffer, std::int32_t *size) {
  if (!GCreated)
    return false;
  if (!buffer || !size)
    KivoError(Trans("DesignerSave needs both result slots"));
  TKivoProjectManager &pm = Project();
  if (!pm.DataChanged()) {
    *buffer = nullptr;
    *size = 0;
    return false;
  }
  GSaveStream.reset();
  GSaveStream = std::make_unique<TMemoryStream>();
  pm.SetHostSave(true);
  try {
    pm.SaveToStream(*GSaveStream);
  } catch (...) {
    pm.SetHostSave(false);
    throw;
  }
  pm.SetHostSave(false);
  *buffer = const_cast<char *>(GSaveStream->Memory());
  *size = static_cast<std::int32_t>(GSaveStream->Size());
  return true;
}

void KideDesignerFree() {
  if (!GCreated)
    return;
  // The window goes even when unloading fails, so no half-freed instance stays behind.
  std::exception_ptr failure;
  try {
    Project().Unload();
  } catch (...) {
    failure = std::current_exception();
  }
  GSaveStream.reset();
  TMainForm *form = GMainForm.data();
  if (KideContext() && KideContext()->HostSave() == &GHostSave)
    KideContext()->SetHostSave(nullptr, nullptr);
  GCreated = false;
  GMainForm = nullptr;
  delete form;
  if (failure)
    std::rethrow_exception(failure);
}

void KideDesignerForget() {
  if (KideContext() && KideContext()->HostSave() == &GHostSave)
    KideContext()->SetHostSave(nullptr, nullptr);
  GCreated = false;
  GMainForm = nullptr;
  GSaveStream.reset();
}
