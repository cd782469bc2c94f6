#include "core/kideopenitem.h"

#include "designer/kidedesigner.h"
#include "designer/kidedesignerhooks.h"
#include "designer/kidedesignerinput.h"
#include "designer/kidepagedesignerform.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvproj.h"
#include "shell/kivotabsheet.h"
#include "shell/mainform.h"
#include "shell/shellhooks.h"

#include <QFrame>
#include <QGridLayout>
#include <QScrollBar>

namespace {

// Builds the page's tab: rulers along the top and left, the designer in a bordered
// panel, scroll bars along the bottom and right.
void OpenPage(TKivoPage *page) {
  QTabWidget *pc = KideEditorPC();
  if (!pc)
    return;
  auto *tab = new TKivoTabSheet();
  tab->SetTag(2);
  auto *area = new QWidget(tab);
  tab->layout()->addWidget(area);
  auto *grid = new QGridLayout(area);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);

  auto *xRuler = new TKideRulerBox(area);
  xRuler->setFixedHeight(25);
  auto *yRuler = new TKideRulerBox(area);
  yRuler->setFixedWidth(25);
  auto *client = new QFrame(area);
  client->setFrameShape(QFrame::Box);
  client->setLineWidth(1);
  auto *clientLayout = new QGridLayout(client);
  clientLayout->setContentsMargins(1, 1, 1, 1);
  auto *designer = new TKIDEDesigner(page, client);
  clientLayout->addWidget(designer);

  auto *hBar = new QScrollBar(Qt::Horizontal, area);
  hBar->setFocusPolicy(Qt::NoFocus);
  hBar->setFixedHeight(16);
  auto *vBar = new QScrollBar(Qt::Vertical, area);
  vBar->setFocusPolicy(Qt::NoFocus);
  vBar->setFixedWidth(16);
  auto *corner = new QWidget(area);
  corner->setFixedSize(16, 16);
  corner->setAutoFillBackground(true);
  corner->setBackgroundRole(QPalette::Button);

  grid->addWidget(xRuler, 0, 0, 1, 2);
  grid->addWidget(yRuler, 1, 0);
  grid->addWidget(client, 1, 1);
  grid->addWidget(vBar, 1, 2);
  grid->addWidget(hBar, 2, 0, 1, 2);
  grid->addWidget(corner, 2, 2);

  tab->SetDesigner(designer);
  page->SetTab(tab);
  page->SetDesigner(designer);
  designer->SetXRuler(xRuler);
  designer->SetYRuler(yRuler);
  designer->SetHorzScrollBar(hBar);
  designer->SetVertScrollBar(vBar);
  designer->Input()->SetMouseStatusEvent([](const QString &text) {
    if (MainForm)
      MainForm->MouseChange(text);
  });
  designer->SetZoomFactor(75);
  pc->addTab(tab, page->Name());

  if (!page->IsGlobalPage()) {
    AddComponent(page);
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
  pc->setCurrentWidget(tab);
}

void ClosePage(TKivoPage *page) {
  QTabWidget *pc = KideEditorPC();
  if (MainForm && MainForm->isVisible() && pc && pc->currentWidget() && page->Tab()) {
    const int remembered = std::max(0, pc->currentIndex() - 1);
    QWidget *tab = page->Tab();
    if (CurrentDesigner == page->Designer())
      CurrentDesigner = nullptr;
    pc->removeTab(pc->indexOf(tab));
    page->SetTab(nullptr);
    delete tab;
    if (pc->count() > 0) {
      pc->setCurrentIndex(std::min(remembered, pc->count() - 1));
      if (auto *active = qobject_cast<TKivoTabSheet *>(pc->currentWidget()))
        CurrentDesigner = active->Designer();
    }
  } else if (page->Tab()) {
    // The window is not shown: the tab still goes, so nothing is left pointing at the page.
    if (CurrentDesigner == page->Designer())
      CurrentDesigner = nullptr;
    delete page->Tab();
    page->SetTab(nullptr);
  }
  if (!page->IsGlobalPage())
    DeleteComponent(page);
  page->SetDesigner(nullptr);
}

} // namespace

void KideOpenProjectItem(TKivoComponent *item, bool open) {
  if (!item)
    return;
  if (TKivoProjectManager *pm = item->ProjectManager(); pm && pm->Busy())
    return;
  if (auto *page = dynamic_cast<TKivoPage *>(item)) {
    if (open)
      OpenPage(page);
    else
      ClosePage(page);
    return;
  }
  if (dynamic_cast<TKivoReport *>(item) && !open && CurrentDesigner && CurrentDesigner->Selection())
    CurrentDesigner->Selection()->ClearSelection();
}

void KideNameChange(TKivoComponent *component, const QString &newName) {
  if (!component)
    return;
  if (auto *page = dynamic_cast<TKivoPage *>(component))
    if (QWidget *tab = page->Tab())
      if (QTabWidget *pc = KideEditorPC(); pc && pc->indexOf(tab) >= 0)
        pc->setTabText(pc->indexOf(tab), newName);
}

void KideModified(bool refresh) {
  if (IKideSelectionListener *panel = KideSelectionListener())
    panel->Modified(refresh);
}

void KideAddComponent(TKivoComponent *) {
  // The project tree lists components once it exists; until then there is nothing to add.
}
