/*
 * Delivers the environment's events to the attached project editors through one walk, AllAgree.
 * Typed calls reach it by way of Each or All, which cast an editor to the event interface first;
 * notifications carry on from editor to editor, while questions stop at the first refusal.
 * Handlers share one list of live handlers, joined in the constructor and left in the destructor.
 * Loading the library just announces the registration procedure; the globals are filled when it
 * runs.
 */
#include "kvcore/kvtoolevents.h"

#include <algorithm>

namespace {
// A local static is built on first use, so a handler made during another source file's static
// initialization finds it ready. It also outlives static handlers such as the idle ones, whose
// destructors still erase from it.
std::vector<TKivoEventHandler *> &LiveHandlers() {
  static std::vector<TKivoEventHandler *> handlers;
  return handlers;
}
} // namespace

// Returns a copy, so handlers may come and go while a caller walks it, though its pointers can
// then go stale. Idle handlers are listed too once used.
std::vector<TKivoEventHandler *> KivoEventHandlers() { return LiveHandlers(); }

// ---------------------------------------------------------------------------------------
// TKivoEventHandler

TKivoEventHandler::TKivoEventHandler() { LiveHandlers().push_back(this); }

// The derived part is already gone here, so the steps use the base pointer alone. The flag tells a
// broadcast still on the stack, through its own copy of the shared pointer, to leave this object
// alone.
TKivoEventHandler::~TKivoEventHandler() {
  *FAlive = false;
  std::erase(LiveHandlers(), this);
  KivoForgetEventHandler(this);
}

const TKivoEventHandlerClass *TKivoEventHandler::StaticClass() {
  static const TKivoEventHandlerClass info(QStringLiteral("TKivoEventHandler"), nullptr,
                                           TKivoEventHandlerClass::FactoryFor<TKivoEventHandler>());
  return &info;
}

// Null is turned away before Serves is asked. The duplicate check keeps an editor listed once,
// which RemoveEditor relies on: it takes out a single entry.
bool TKivoEventHandler::AddEditor(TKivoProjectEditor *editor) {
  if (!editor || HasEditor(editor) || !Serves(editor))
    return false;
  FEditors.emplace_back(editor);
  return true;
}

bool TKivoEventHandler::RemoveEditor(TKivoProjectEditor *editor) {
  auto it = std::find_if(FEditors.begin(), FEditors.end(), [&](const auto &r) { return r.Get() == editor; });
  if (it == FEditors.end())
    return false;
  // Released after it has left the list, so the editor's destructor sees it gone.
  TKivoRef<TKivoProjectEditor> held = std::move(*it);
  FEditors.erase(it);
  return true;
}

// The swap empties the list before the references are dropped on return, so an editor's destructor
// that calls back finds nothing attached.
void TKivoEventHandler::RemoveAllEditors() {
  std::vector<TKivoRef<TKivoProjectEditor>> held;
  held.swap(FEditors);
}

bool TKivoEventHandler::HasEditor(const TKivoProjectEditor *editor) const {
  return std::any_of(FEditors.begin(), FEditors.end(), [&](const auto &r) { return r.Get() == editor; });
}

// The wrapper agrees after every call, so no editor can cut the walk in AllAgree short by its
// answer.
void TKivoEventHandler::ForEachEditor(const std::function<void(TKivoProjectEditor *)> &fn) {
  AllAgree([&](TKivoProjectEditor *e) {
    fn(e);
    return true;
  });
}

bool TKivoEventHandler::AllAgree(const std::function<bool(TKivoProjectEditor *)> &fn) {
  // The snapshot's references keep every editor alive while it is called, even one that
  // detaches itself; the alive flag notices a handler freed by one of its editors.
  const std::vector<TKivoRef<TKivoProjectEditor>> snapshot = FEditors;
  const std::shared_ptr<bool> alive = FAlive;
  for (const auto &editor : snapshot) {
    // Must come before HasEditor, which reads a member of a handler that may be freed. Stopping
    // here counts as agreement, since no editor asked so far has refused.
    if (!*alive)
      return true;
    // With A, B and C attached, if A detaches B and attaches D, the walk skips B and calls C; D is
    // not in the snapshot.
    if (!HasEditor(editor.Get()))
      continue;
    if (!fn(editor.Get()))
      return false;
  }
  return true;
}

// The number is passed on uninterpreted; a derived handler must override HandleEvent, as the base
// version does nothing.
void TKivoEventHandler::BroadcastEvent(int eventId) {
  ForEachEditor([&](TKivoProjectEditor *e) { HandleEvent(e, eventId); });
}

// ---------------------------------------------------------------------------------------
// The six handlers

void TKivoApplicationEventHandler::Initialize() { Each([](IKivoApplicationEvents &e) { e.Initialize(); }); }
void TKivoApplicationEventHandler::LoadState() { Each([](IKivoApplicationEvents &e) { e.LoadState(); }); }
void TKivoApplicationEventHandler::SaveState() { Each([](IKivoApplicationEvents &e) { e.SaveState(); }); }
void TKivoApplicationEventHandler::AddShortCuts() { Each([](IKivoApplicationEvents &e) { e.AddShortCuts(); }); }
void TKivoApplicationEventHandler::MergeMenu(QMenuBar *mainMenu) {
  Each([&](IKivoApplicationEvents &e) { e.MergeMenu(mainMenu); });
}
// If the second of three editors returns false, the third is not asked, so an editor cannot count
// on seeing this call.
bool TKivoApplicationEventHandler::BeforeAppClose() {
  return All([](IKivoApplicationEvents &e) { return e.BeforeAppClose(); });
}
bool TKivoApplicationEventHandler::ShowAboutDialog() {
  return All([](IKivoApplicationEvents &e) { return e.ShowAboutDialog(); });
}
// The editors change one shared string in attach order: from "Report", one appending "A" and the
// next "B" give "ReportAB". The caller's title stays as it was.
QString TKivoApplicationEventHandler::GetAppTitle(const QString &title) {
  QString result = title;
  Each([&](IKivoApplicationEvents &e) { e.GetAppTitle(result); });
  return result;
}
void TKivoApplicationEventHandler::AfterAppOpen() { Each([](IKivoApplicationEvents &e) { e.AfterAppOpen(); }); }

void TKivoProjectEventHandler::PrepareViewChange(bool newProject) {
  Each([&](IKivoProjectEvents &e) { e.PrepareViewChange(newProject); });
}
void TKivoProjectEventHandler::AfterViewChange(bool newProject) {
  Each([&](IKivoProjectEvents &e) { e.AfterViewChange(newProject); });
}
void TKivoProjectEventHandler::AfterProjectOpen() { Each([](IKivoProjectEvents &e) { e.AfterProjectOpen(); }); }

bool TKivoProjectItemEventHandler::BeforeNewReport() {
  return All([](IKivoProjectItemEvents &e) { return e.BeforeNewReport(); });
}
// The pointer goes out unchecked, so an editor must be ready for the null that marks a failed
// creation.
void TKivoProjectItemEventHandler::AfterNewReport(TKivoReport *report) {
  Each([&](IKivoProjectItemEvents &e) { e.AfterNewReport(report); });
}
bool TKivoProjectItemEventHandler::BeforeNewGlobalPage() {
  return All([](IKivoProjectItemEvents &e) { return e.BeforeNewGlobalPage(); });
}
void TKivoProjectItemEventHandler::AfterNewGlobalPage(TKivoGlobalPage *page) {
  Each([&](IKivoProjectItemEvents &e) { e.AfterNewGlobalPage(page); });
}
bool TKivoProjectItemEventHandler::BeforeNewReportPage() {
  return All([](IKivoProjectItemEvents &e) { return e.BeforeNewReportPage(); });
}
void TKivoProjectItemEventHandler::AfterNewReportPage(TKivoPage *page) {
  Each([&](IKivoProjectItemEvents &e) { e.AfterNewReportPage(page); });
}
bool TKivoProjectItemEventHandler::BeforeNewDataObject() {
  return All([](IKivoProjectItemEvents &e) { return e.BeforeNewDataObject(); });
}
void TKivoProjectItemEventHandler::AfterNewDataObject(TKivoDataObject *dataObject) {
  Each([&](IKivoProjectItemEvents &e) { e.AfterNewDataObject(dataObject); });
}

void TKivoPageDesignerEventHandler::ShowPage(TKivoComponent *component) {
  Each([&](IKivoPageDesignerEvents &e) { e.ShowPage(component); });
}
void TKivoPageDesignerEventHandler::ShowControlPopup(const QPoint &screenPoint) {
  Each([&](IKivoPageDesignerEvents &e) { e.ShowControlPopup(screenPoint); });
}
bool TKivoPageDesignerEventHandler::BeforePageChange() {
  return All([](IKivoPageDesignerEvents &e) { return e.BeforePageChange(); });
}
void TKivoPageDesignerEventHandler::AfterPageChange() { Each([](IKivoPageDesignerEvents &e) { e.AfterPageChange(); }); }
void TKivoPageDesignerEventHandler::AfterZoomChange() { Each([](IKivoPageDesignerEvents &e) { e.AfterZoomChange(); }); }
void TKivoPageDesignerEventHandler::AfterZoomToolChange() {
  Each([](IKivoPageDesignerEvents &e) { e.AfterZoomToolChange(); });
}
void TKivoPageDesignerEventHandler::AfterNewComponent(TKivoComponent *component) {
  Each([&](IKivoPageDesignerEvents &e) { e.AfterNewComponent(component); });
}

void TKivoPropertyPanelEventHandler::SelectComponent(TKivoComponent *component) {
  Each([&](IKivoPropertyPanelEvents &e) { e.SelectComponent(component); });
}
void TKivoPropertyPanelEventHandler::AfterSelectionChange() {
  Each([](IKivoPropertyPanelEvents &e) { e.AfterSelectionChange(); });
}
void TKivoPropertyPanelEventHandler::AfterPropertiesModified() {
  Each([](IKivoPropertyPanelEvents &e) { e.AfterPropertiesModified(); });
}

bool TKivoReportActionEventHandler::BeforeReportActivate(TKivoReport *report) {
  return All([&](IKivoReportActionEvents &e) { return e.BeforeReportActivate(report); });
}
void TKivoReportActionEventHandler::AfterReportActivate() {
  Each([](IKivoReportActionEvents &e) { e.AfterReportActivate(); });
}
bool TKivoReportActionEventHandler::BeforeReportPrint() {
  return All([](IKivoReportActionEvents &e) { return e.BeforeReportPrint(); });
}
void TKivoReportActionEventHandler::AfterReportPrint() { Each([](IKivoReportActionEvents &e) { e.AfterReportPrint(); }); }

// ---------------------------------------------------------------------------------------
// Globals and the core's registration procedure

TKivoEventHandlerGlobal<TKivoApplicationEventHandler> ApplicationEventHandler;
TKivoEventHandlerGlobal<TKivoProjectEventHandler> ProjectEventHandler;
TKivoEventHandlerGlobal<TKivoProjectItemEventHandler> ProjectItemEventHandler;
TKivoEventHandlerGlobal<TKivoPageDesignerEventHandler> PageDesignerEventHandler;
TKivoEventHandlerGlobal<TKivoPropertyPanelEventHandler> PropertyPanelEventHandler;
TKivoEventHandlerGlobal<TKivoReportActionEventHandler> ReportActionEventHandler;

// The lambda is generic because the globals differ in type. It compares base pointers without a
// cast, which suits a call from the base destructor, when the derived part no longer exists.
void KivoForgetEventHandler(TKivoEventHandler *handler) {
  auto forget = [handler](auto &global) {
    if (global.FInstance == handler)
      global.FInstance = nullptr;
  };
  forget(ApplicationEventHandler);
  forget(ProjectEventHandler);
  forget(ProjectItemEventHandler);
  forget(PageDesignerEventHandler);
  forget(PropertyPanelEventHandler);
  forget(ReportActionEventHandler);
}

// Set overwrites the pointer a global held and does not free the earlier handler.
void RegisterKivoEventHandlers() {
  ApplicationEventHandler.Set(RegisterKivoEventHandler<TKivoApplicationEventHandler>());
  ProjectEventHandler.Set(RegisterKivoEventHandler<TKivoProjectEventHandler>());
  ProjectItemEventHandler.Set(RegisterKivoEventHandler<TKivoProjectItemEventHandler>());
  PageDesignerEventHandler.Set(RegisterKivoEventHandler<TKivoPageDesignerEventHandler>());
  PropertyPanelEventHandler.Set(RegisterKivoEventHandler<TKivoPropertyPanelEventHandler>());
  ReportActionEventHandler.Set(RegisterKivoEventHandler<TKivoReportActionEventHandler>());
}

namespace {
// The constant exists for its initializer, which runs at load and hands over the procedure's
// address without calling it.
const bool KivoEventHandlersAnnounced = [] {
  RegisterProc(QStringLiteral("KvCore"), &RegisterKivoEventHandlers);
  return true;
}();
} // namespace
