/*
 * Holds the tabs of open pages and keeps the context's current designer in step with the shown
 * tab. OpenPage and ClosePage add and remove tabs, and a tab change leads through currentChanged
 * to EditorPCChange, which has the designer made, makes it current and records the page in the
 * active report. Two flags steer that method: NoEditorPCChange holds it back while pages load or
 * close, and DisablePCSelection keeps it from selecting the page. The project classes at the end
 * reach the form through GForm. PrepareViewChange must be followed by AfterViewChange, or the hold
 * and the wait cursor stay.
 */
#include "designer/kidepagedesignerform.h"

#include "context/ikidemainwindow.h"
#include "context/kidecontext.h"
#include "context/kivotabsheet.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerinput.h"
#include "context/kidedesignerprefs.h"
#include "designer/kidepagetab.h"
#include "kvcore/components/kvstyle.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtrans.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

QPointer<TPageDesignerForm> GForm;

const bool announced = [] {
  RegisterProc(QStringLiteral("IDE"), &KideRegisterPageDesigner);
  return true;
}();

// Puts child into container as its only, filling content.
void Fill(QWidget *container, QWidget *child) {
  auto *layout = container->layout();
  if (!layout) {
    layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  child->setParent(container);
  layout->addWidget(child);
  // Changing a widget's parent hides it in Qt, so it has to be shown again.
  child->show();
}

TKivoTabSheet *ActiveTab() {
  TKidePageControl *pc = KideEditorPC();
  return pc ? qobject_cast<TKivoTabSheet *>(pc->currentWidget()) : nullptr;
}

// Takes null on either side: Qt reports a null widget when the focus comes from or goes to another
// program.
bool Within(const QWidget *container, const QWidget *w) {
  return container && w && (w == container || container->isAncestorOf(w));
}

} // namespace

TPageDesignerForm *PageDesignerForm() { return GForm.data(); }

TKidePageControl *KideEditorPC() { return GForm ? GForm->EditorPC : nullptr; }

void KideRegisterPageDesigner() {
  RegisterKivoProjectEditor(TKivoPageDesignerEditor::StaticClass());
  RegisterKivoProjectDesigner(TKivoPageDesigner::StaticClass());
}

// ---------------------------------------------------------------------------

TPageDesignerForm::TPageDesignerForm(TKideContext *context, QWidget *parent) : QWidget(parent), FContext(context) {
  setObjectName(QStringLiteral("PageDesignerForm"));
  setWindowTitle(Trans(QStringLiteral("Page Designer")));
  PageDesignerPanel = new QWidget(this);
  PageDesignerPanel->setObjectName(QStringLiteral("PageDesignerPanel"));
  Fill(this, PageDesignerPanel);
  EditorPC = new TKidePageControl(this, PageDesignerPanel);
  Fill(PageDesignerPanel, EditorPC);
  connect(EditorPC, &TKidePageControl::currentChanged, this, [this](int) { EditorPCChange(); });
  connect(qApp, &QApplication::focusChanged, this, &TPageDesignerForm::FocusChanged);
  GForm = this;
  FContext->SetPageDesignerWindow(this, this);
}

TPageDesignerForm::~TPageDesignerForm() {
  // Another window may have taken this one's place in the context; then its entry is left alone.
  if (FContext && FContext->PageDesignerWindow() == this)
    FContext->SetPageDesignerWindow(nullptr, nullptr);
}

// The signal covers the whole application. Only a step from outside EditorPC to inside counts;
// moving between two widgets within it does not.
void TPageDesignerForm::FocusChanged(QWidget *old, QWidget *now) {
  if (Within(EditorPC, now) && !Within(EditorPC, old))
    EditorPCEnter();
}

void TPageDesignerForm::SelectNextTab(int delta) {
  const int n = EditorPC->count();
  if (n == 0)
    return;
  for (int step = 1; step <= n; ++step) {
    // Adding n keeps the index from going negative: with 5 tabs, delta -1 from tab 0 gives (-1 % 5
    // + 5) % 5 = 4, and delta 1 from tab 4 gives 0. Step n comes back to the current tab, which
    // ends a search that met no other visible one.
    const int i = ((EditorPC->currentIndex() + step * delta) % n + n) % n;
    if (EditorPC->isTabVisible(i)) {
      if (i != EditorPC->currentIndex() && !EditorPCChanging())
        return;
      EditorPC->setCurrentIndex(i);
      return;
    }
  }
}

void TPageDesignerForm::FocusPageControl() {
  if (!Within(EditorPC, QApplication::focusWidget()))
    EditorPC->setFocus(Qt::MouseFocusReason);
}

bool TPageDesignerForm::EditorPCChanging() { return PageDesignerEventHandler->BeforePageChange(); }

void TPageDesignerForm::EditorPCEnter() {
  if (TKivoDesigner *d = FContext->CurrentDesigner(); d && d->Selection())
    d->Selection()->PostChanges();
}

// EditorPCChange leaves the flag set, so a call that comes after a change just made does not
// repeat it. With the flag clear the change runs here, and as it sets the flag again, the clearing
// must come last.
void TPageDesignerForm::EditorPCMouseDown() {
  if (!SkipEditorPCMouseDown)
    EditorPCChange();
  SkipEditorPCMouseDown = false;
}

void TPageDesignerForm::EditorPCChange() {
  TKivoTabSheet *tab = ActiveTab();
  // Returning here also leaves the current designer as it was, which is why ClosePage clears it
  // itself.
  if (NoEditorPCChange || !EditorPC->currentWidget())
    return;
  // A page's designer is made when its tab is first shown; tabs passed over while pages
  // open or close (the change held) never need one.
  if (auto *pageTab = qobject_cast<TKidePageTab *>(tab))
    pageTab->EnsureDesigner();
  // The designer becomes current before its page is selected, so that the property
  // panel, which shows the current designer's selection, shows the page.
  FContext->SetCurrentDesigner(tab && tab->Tag() == 2 ? tab->Designer() : nullptr);
  // Remember in the active report which page is shown.
  if (ProjectManager)
    if (TKivoReport *report = ProjectManager->ActiveReport()) {
      for (int i = 0; i < report->GetLoadedCount(); ++i) {
        TKivoPage *page = report->GetLoaded(i);
        if (!tab || page->Tab() != tab)
          continue;
        if (report->CurrentPageName() != page->Name()) {
          report->SetCurrentPageName(page->Name());
          if (SaveEnvOnly)
            ProjectManager->SetDataChanged();
        }
        // Selecting the page replaces what was selected in its designer, so ShowPage and ClosePage
        // set DisablePCSelection to keep that selection.
        if (!DisablePCSelection && tab->Designer() && tab->Designer()->Selection()) {
          TKivoDesignerSelection *sel = tab->Designer()->Selection();
          TKideSelectionUpdate bracket(FContext);
          sel->ClearSelection();
          sel->SelectControl(page);
        }
        break;
      }
    }
  if (tab && tab->Tag() == 2 && tab->Designer())
    tab->Designer()->SetGridPen(QPen(KivoColorToQColor(GridColor)));
  PageDesignerEventHandler->AfterPageChange();
  SkipEditorPCMouseDown = true;
  // Give the keys to the page tabs when the page designer is the main window's shown tab.
  IKideMainWindow *window = FContext->MainWindow();
  QTabWidget *designers = window ? window->DesignerControl() : nullptr;
  // AfterViewChange makes its call while EditorPC is still hidden, so no focus is taken then. The
  // panel may also sit in the form instead of a designer tab, hence the isAncestorOf test.
  if (designers && EditorPC->isVisible() && PageDesignerPanel->isVisible()) {
    QWidget *shown = designers->currentWidget();
    if (shown && shown->isAncestorOf(PageDesignerPanel))
      EditorPC->setFocus();
  }
}

void TPageDesignerForm::OpenPage(TKivoPage *page) {
  TKidePageTab *tab = KideBuildPageTab(FContext, page);
  // The tab bar elides a long name; its tip shows the whole of it.
  const int index = EditorPC->addTab(tab, page->Name());
  EditorPC->setTabToolTip(index, page->Name());
  if (!page->IsGlobalPage()) {
    AddComponent(page);
    // Visits parents before children and siblings in their order, without recursion. Children are
    // pushed in reverse because the stack hands back the last first: for A with child a1, then B,
    // the pushes B, A lead to A, a1, B.
    std::vector<TKivoComponent *> stack;
    for (auto it = page->Children().rbegin(); it != page->Children().rend(); ++it)
      stack.push_back(it->get());
    while (!stack.empty()) {
      TKivoComponent *c = stack.back();
      stack.pop_back();
      AddComponent(c);
      for (auto it = c->Children().rbegin(); it != c->Children().rend(); ++it)
        stack.push_back(it->get());
    }
  }
  page->SetVisible(true);
  // While a project loads, the report's current page is shown once at the end.
  if (!NoEditorPCChange)
    EditorPC->setCurrentWidget(tab);
}

void TPageDesignerForm::ClosePage(TKivoPage *page) {
  QWidget *tab = page->Tab();
  if (tab) {
    const int index = EditorPC->indexOf(tab);
    const bool active = index >= 0 && index == EditorPC->currentIndex();
    // Taken before removeTab shifts the current index. Closing shown tab 3 of 0 to 4 gives 2, the
    // left neighbour; closing tab 0 gives 0, the tab that moves into its place.
    const int remembered = std::max(0, EditorPC->currentIndex() - 1);
    // The designer is a child of the tab and dies with it, so the context must let go first.
    if (FContext->CurrentDesigner() == page->Designer())
      FContext->SetCurrentDesigner(nullptr);
    // The tab goes without a change of the active tab being announced in between; a tab
    // closed behind the shown one leaves the shown one where it is.
    const bool held = NoEditorPCChange;
    NoEditorPCChange = true;
    if (index >= 0)
      EditorPC->removeTab(index);
    page->SetTab(nullptr);
    delete tab;
    if (active && EditorPC->count() > 0)
      EditorPC->setCurrentIndex(std::min(remembered, EditorPC->count() - 1));
    NoEditorPCChange = held;
    // The held change is made up for once. If a view change was holding it already,
    // AfterViewChange does this later.
    if (active && EditorPC->count() > 0 && !held) {
      DisablePCSelection = true;
      EditorPCChange();
      DisablePCSelection = false;
    }
  }
  if (!page->IsGlobalPage())
    DeleteComponent(page);
  page->SetDesigner(nullptr);
}

namespace {
// The designer of the shown page, and the point in it, when the screen point lies on it.
TKIDEDesigner *DesignerAt(TKideContext *context, const QPoint &screen, QPoint &local) {
  auto *d = dynamic_cast<TKIDEDesigner *>(context->CurrentDesigner());
  if (!d || !d->isVisible())
    return nullptr;
  local = d->mapFromGlobal(screen);
  return d->rect().contains(local) ? d : nullptr;
}
} // namespace

bool TPageDesignerForm::PaletteDragMove(const TKivoClassInfo *cls, const QPoint &screen) {
  QPoint local;
  TKIDEDesigner *d = DesignerAt(FContext, screen, local);
  // Here d is the current designer or null, so the two differ just when the pointer is off the
  // page; the designer then hears that the drag has left.
  if (auto *shown = dynamic_cast<TKIDEDesigner *>(FContext->CurrentDesigner()); shown && shown != d && shown->Input())
    shown->Input()->PaletteDragLeave();
  if (!d || !d->Input())
    return false;
  d->Input()->PaletteDragMove(cls, local);
  return true;
}

void TPageDesignerForm::PaletteDragDrop(const TKivoClassInfo *cls, const QPoint &screen) {
  QPoint local;
  if (TKIDEDesigner *d = DesignerAt(FContext, screen, local); d && d->Input())
    d->Input()->PaletteDragDrop(cls, local);
  else
    PaletteDragCancel();
}

void TPageDesignerForm::PaletteDragCancel() {
  if (auto *d = dynamic_cast<TKIDEDesigner *>(FContext->CurrentDesigner()); d && d->Input())
    d->Input()->PaletteDragLeave();
}

void TPageDesignerForm::RenamePage(TKivoPage *page, const QString &name) {
  if (QWidget *tab = page->Tab(); tab && EditorPC->indexOf(tab) >= 0) {
    EditorPC->setTabText(EditorPC->indexOf(tab), name);
    EditorPC->setTabToolTip(EditorPC->indexOf(tab), name);
  }
}

// ---------------------------------------------------------------------------

QString TKivoPageDesigner::Title() const { return Trans(QStringLiteral("Page Designer")); }

void TKivoPageDesigner::Connect(QWidget *container) {
  TKivoProjectDesigner::Connect(container);
  // From here the panel and EditorPC belong to the container and would be deleted with it;
  // Disconnect has to take them back before the container goes.
  if (TPageDesignerForm *form = PageDesignerForm(); form && container)
    Fill(container, form->PageDesignerPanel);
}

void TKivoPageDesigner::Disconnect() {
  TKivoProjectDesigner::Disconnect();
  if (TPageDesignerForm *form = PageDesignerForm())
    Fill(form, form->PageDesignerPanel);
}

// ---------------------------------------------------------------------------

void TKivoPageDesignerEditor::ShowPage(TKivoComponent *component) {
  TKivoPage *page = component ? component->Page() : nullptr;
  TPageDesignerForm *form = PageDesignerForm();
  if (!form || !page || !page->Tab())
    return;
  form->DisablePCSelection = true;
  form->EditorPC->setCurrentWidget(page->Tab());
  // setCurrentWidget announces nothing when the tab is already shown, so the change is run by hand
  // as well.
  form->EditorPCChange();
  form->DisablePCSelection = false;
}

void TKivoPageDesignerEditor::AfterReportActivate() {
  if (!ProjectManager)
    return;
  TKivoReport *report = ProjectManager->ActiveReport();
  if (!report || report->PageCount() == 0)
    return;
  // A report never shown before opens on its first page.
  TKivoComponent *page = report->CurrentPageName().isEmpty() ? report->GetPage(0) : nullptr;
  // Does not run when the first page was chosen above. A remembered name that no page bears leaves
  // page null, and the shown tab stays.
  for (int i = 0; i < report->PageCount() && !page; ++i)
    if (report->GetPage(i)->Name().compare(report->CurrentPageName(), Qt::CaseInsensitive) == 0)
      page = report->GetPage(i);
  if (page)
    PageDesignerEventHandler->ShowPage(page);
}

void TKivoPageDesignerEditor::PrepareViewChange(bool) {
  TPageDesignerForm *form = PageDesignerForm();
  if (!form)
    return;
  form->NoEditorPCChange = true;
  form->EditorPC->hide();
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TKivoPageDesignerEditor::AfterViewChange(bool) {
  TPageDesignerForm *form = PageDesignerForm();
  if (!form)
    return;
  // The hold must go first, or EditorPCChange would return at once. That one call stands in for
  // the changes held back since PrepareViewChange.
  form->NoEditorPCChange = false;
  form->EditorPCChange();
  form->EditorPC->show();
  if (QApplication::overrideCursor())
    QApplication::restoreOverrideCursor();
}
