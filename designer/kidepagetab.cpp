/*
 * Makes the tab of a page and, later, the widgets inside it. The constructor links page and tab
 * and sets the tag, nothing more; EnsureDesigner builds rulers, designer and scroll bars, ties
 * them together and returns the same designer on further calls. The widgets are children of the
 * tab, so they go when it is deleted.
 */
#include "designer/kidepagetab.h"

#include "context/ikidemainwindow.h"
#include "context/kidecontext.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerinput.h"
#include "designer/kidedesignerlist.h"
#include "kvcore/kvclass.h"

#include <QFrame>
#include <QGridLayout>
#include <QScrollBar>

TKidePageTab::TKidePageTab(TKideContext *context, TKivoPage *page) : FContext(context), FPage(page) {
  // EditorPCChange takes a designer only from a tab with tag 2.
  SetTag(2);
  page->SetTab(this);
}

TKidePageTab *KideBuildPageTab(TKideContext *context, TKivoPage *page) { return new TKidePageTab(context, page); }

TKIDEDesigner *TKidePageTab::EnsureDesigner() {
  // The cast relies on SetDesigner below, which hands the tab a TKIDEDesigner.
  if (auto *designer = static_cast<TKIDEDesigner *>(Designer()))
    return designer;
  auto *page = static_cast<TKivoPage *>(FPage.Get());
  if (!page)
    return nullptr;
  auto *area = new QWidget(this);
  SheetLayout()->addWidget(area);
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
  auto *designer = new TKIDEDesigner(FContext, page, client);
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
  // All room goes to the page: without the rulers their column and row are empty, and
  // would otherwise take a share of the width the scroll bar spans.
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);

  // Tab and page both learn of the designer: EditorPCChange asks the tab for it, ClosePage asks
  // the page.
  SetDesigner(designer);
  page->SetDesigner(designer);
  designer->SetXRuler(xRuler);
  designer->SetYRuler(yRuler);
  designer->SetHorzScrollBar(hBar);
  designer->SetVertScrollBar(vBar);
  // The status bar belongs to whichever main window is there when the pointer moves.
  designer->Input()->SetMouseStatusEvent([context = FContext](const QString &text) {
    if (IKideMainWindow *window = context ? context->MainWindow() : nullptr)
      window->MouseChange(text);
  });
  KideDesignerListAdd(designer);
  designer->SetZoomFactor(75);
  return designer;
}
