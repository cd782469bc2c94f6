#include "designer/kidepagedesignerform.h"

#include "designer/kidedesigner.h"
#include "designer/kideeditcommands.h"
#include "designer/kidedesignerprefs.h"
#include "kvcore/components/kvstyle.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtrans.h"
#include "shell/kivotabsheet.h"
#include "shell/mainform.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

TPageDesignerForm *PageDesignerForm = nullptr;

QTabWidget *KideEditorPC() { return PageDesignerForm ? PageDesignerForm->EditorPC : nullptr; }

namespace {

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
  child->show();
}

TKivoTabSheet *ActiveTab() {
  QTabWidget *pc = KideEditorPC();
  return pc ? qobject_cast<TKivoTabSheet *>(pc->currentWidget()) : nullptr;
}

} // namespace

void KideRegisterPageDesigner() {
  RegisterKivoProjectEditor(TKivoPageDesignerEditor::StaticClass());
  RegisterKivoProjectDesigner(TKivoPageDesigner::StaticClass());
}

// ---------------------------------------------------------------------------

TKidePageTabBar::TKidePageTabBar(TPageDesignerForm *form) : FForm(form) {}

void TKidePageTabBar::mousePressEvent(QMouseEvent *event) {
  const int index = tabAt(event->position().toPoint());
  if (index >= 0 && index != currentIndex() && !FForm->EditorPCChanging()) {
    event->accept();
    return;
  }
  QTabBar::mousePressEvent(event);
  FForm->EditorPCMouseDown();
}

TKidePageControl::TKidePageControl(TPageDesignerForm *form, QWidget *parent) : QTabWidget(parent) {
  setObjectName(QStringLiteral("EditorPC"));
  setDocumentMode(true);
  setTabBar(new TKidePageTabBar(form));
}

TPageDesignerForm::TPageDesignerForm(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PageDesignerForm"));
  setWindowTitle(Trans(QStringLiteral("Page Designer")));
  PageDesignerPanel = new QWidget(this);
  PageDesignerPanel->setObjectName(QStringLiteral("PageDesignerPanel"));
  Fill(this, PageDesignerPanel);
  EditorPC = new TKidePageControl(this, PageDesignerPanel);
  EditorPC->installEventFilter(this);
  Fill(PageDesignerPanel, EditorPC);
  connect(EditorPC, &QTabWidget::currentChanged, this, [this](int) { EditorPCChange(); });
  PageDesignerForm = this;
  KivoShellHooks.PageDesigner = this;
  KideInstallEditCommands();
}

TPageDesignerForm::~TPageDesignerForm() {
  KideRemoveEditCommands();
  if (KivoShellHooks.PageDesigner == this)
    KivoShellHooks.PageDesigner = nullptr;
  if (PageDesignerForm == this)
    PageDesignerForm = nullptr;
}

void TPageDesignerForm::SelectNextTab(int delta) {
  const int n = EditorPC->count();
  if (n == 0)
    return;
  for (int step = 1; step <= n; ++step) {
    const int i = ((EditorPC->currentIndex() + step * delta) % n + n) % n;
    if (EditorPC->isTabVisible(i)) {
      EditorPC->setCurrentIndex(i);
      return;
    }
  }
}

bool TPageDesignerForm::eventFilter(QObject *watched, QEvent *event) {
  if (watched == EditorPC && event->type() == QEvent::FocusIn)
    EditorPCEnter();
  return QWidget::eventFilter(watched, event);
}

bool TPageDesignerForm::EditorPCChanging() { return PageDesignerEventHandler->BeforePageChange(); }

void TPageDesignerForm::EditorPCEnter() {
  if (CurrentDesigner && CurrentDesigner->Selection())
    CurrentDesigner->Selection()->PostChanges();
}

void TPageDesignerForm::EditorPCMouseDown() {
  if (!SkipEditorPCMouseDown)
    EditorPCChange();
  SkipEditorPCMouseDown = false;
}

void TPageDesignerForm::EditorPCChange() {
  TKivoTabSheet *tab = ActiveTab();
  if (NoEditorPCChange || !EditorPC->currentWidget())
    return;
  // The designer becomes current before its page is selected, so that the property
  // panel, which shows the current designer's selection, shows the page.
  CurrentDesigner = tab && tab->Tag() == 2 ? tab->Designer() : nullptr;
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
        if (!DisablePCSelection && tab->Designer() && tab->Designer()->Selection()) {
          TKivoDesignerSelection *sel = tab->Designer()->Selection();
          sel->ClearSelection();
          sel->SelectControl(page);
        }
        break;
      }
    }
  if (tab && tab->Tag() == 2 && tab->Designer()) {
    CurrentDesigner = tab->Designer();
    CurrentDesigner->SetGridPen(QPen(KivoColorToQColor(GridColor)));
  } else {
    CurrentDesigner = nullptr;
  }
  PageDesignerEventHandler->AfterPageChange();
  SkipEditorPCMouseDown = true;
  // Give the keys to the page tabs when the page designer is the main window's shown tab.
  if (MainForm && MainForm->DesignerControl && EditorPC->isVisible() && PageDesignerPanel->isVisible()) {
    QWidget *shown = MainForm->DesignerControl->currentWidget();
    if (shown && shown->isAncestorOf(PageDesignerPanel))
      EditorPC->setFocus();
  }
}

// ---------------------------------------------------------------------------

QString TKivoPageDesigner::Title() const { return Trans(QStringLiteral("Page Designer")); }

void TKivoPageDesigner::Connect(QWidget *container) {
  TKivoProjectDesigner::Connect(container);
  if (PageDesignerForm && container)
    Fill(container, PageDesignerForm->PageDesignerPanel);
}

void TKivoPageDesigner::Disconnect() {
  TKivoProjectDesigner::Disconnect();
  if (PageDesignerForm)
    Fill(PageDesignerForm, PageDesignerForm->PageDesignerPanel);
}

// ---------------------------------------------------------------------------

void TKivoPageDesignerEditor::ShowPage(TKivoComponent *component) {
  TKivoPage *page = component ? component->Page() : nullptr;
  if (!PageDesignerForm || !page || !page->Tab())
    return;
  PageDesignerForm->DisablePCSelection = true;
  PageDesignerForm->EditorPC->setCurrentWidget(page->Tab());
  PageDesignerForm->EditorPCChange();
  PageDesignerForm->DisablePCSelection = false;
}

void TKivoPageDesignerEditor::AfterReportActivate() {
  if (!ProjectManager)
    return;
  TKivoReport *report = ProjectManager->ActiveReport();
  if (!report || report->PageCount() == 0)
    return;
  // A report never shown before opens on its first page.
  TKivoComponent *page = report->CurrentPageName().isEmpty() ? report->GetPage(0) : nullptr;
  for (int i = 0; i < report->PageCount() && !page; ++i)
    if (report->GetPage(i)->Name().compare(report->CurrentPageName(), Qt::CaseInsensitive) == 0)
      page = report->GetPage(i);
  if (page)
    PageDesignerEventHandler->ShowPage(page);
}

void TKivoPageDesignerEditor::PrepareViewChange(bool) {
  if (!PageDesignerForm)
    return;
  PageDesignerForm->NoEditorPCChange = true;
  PageDesignerForm->EditorPC->hide();
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TKivoPageDesignerEditor::AfterViewChange(bool) {
  if (!PageDesignerForm)
    return;
  PageDesignerForm->NoEditorPCChange = false;
  PageDesignerForm->EditorPCChange();
  PageDesignerForm->EditorPC->show();
  if (QApplication::overrideCursor())
    QApplication::restoreOverrideCursor();
}
