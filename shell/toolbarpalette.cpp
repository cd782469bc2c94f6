/*
 * Ties the tab bar to the toolbars parented to the palette through integer identifiers: a joining
 * toolbar gets a fresh number, stored both in its FPaletteID and in its tab's data. TToolbarPanel
 * calls PanelInserted and PanelRemoved when its parent changes; while tabs remain, both finish in
 * Change, which shows the panel matching the selected tab and hides the others. FUpdating mutes
 * the tab bar's signal while code alters the tabs, so that code has to call Change itself once
 * tabs and panels agree again. An event filter on the tab bar adds tab dragging and the popup.
 */
#include "shell/toolbarpalette.h"

#include "shell/toolbardock.h"
#include "shell/toolbarpanel.h"
#include "shell/toolbarpopup.h"

#include "kvcore/kvsettings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

TToolbarPalette::TToolbarPalette(QWidget *AOwner) : QWidget(AOwner) {
  FDock = qobject_cast<TToolbarDock *>(AOwner);
  setFocusPolicy(Qt::NoFocus);
  // The widget has no window yet, so Qt holds back the resize event; resizeEvent therefore does
  // not reach LayoutTabs while FTabs is still null.
  resize(width(), 60);
  FTabs = new QTabBar(this);
  FTabs->setObjectName(QStringLiteral("PaletteTabs"));
  FTabs->setFocusPolicy(Qt::NoFocus);
  FTabs->setExpanding(false);
  FTabs->setDrawBase(false);
  FTabs->setUsesScrollButtons(true);
  FTabs->setElideMode(Qt::ElideNone);
  FTabs->installEventFilter(this);
  // Handles selection changes made by the user in the tab bar. Changes made by code run under
  // FUpdating and are skipped here.
  connect(FTabs, &QTabBar::currentChanged, this, [this] {
    if (!FUpdating)
      Change();
  });
  hide();
}

TToolbarPalette::~TToolbarPalette() {
  // The QWidget destructor deletes the children after this body has run. With FPalette cleared,
  // each panel's destructor skips its PanelRemoved call.
  for (QObject *child : children())
    if (auto *panel = qobject_cast<TToolbarPanel *>(child))
      panel->FPalette = nullptr;
}

TToolbarDock *TToolbarPalette::Dock() const { return FDock.data(); }

int TToolbarPalette::TabCount() const { return FTabs->count(); }

QString TToolbarPalette::TabText(int index) const { return FTabs->tabText(index); }

// Gives -1 for an index out of range or a tab without data, a value PanelWithID rejects.
int TToolbarPalette::TabID(int index) const {
  const QVariant data = FTabs->tabData(index);
  return data.isValid() ? data.toInt() : -1;
}

int TToolbarPalette::SelectedIndex() const { return FTabs->currentIndex(); }

// Moves the selection only: the guard keeps Change from running, so the visible toolbar stays the
// same until the caller runs Change, as ShowTab does.
void TToolbarPalette::SetSelectedIndex(int index) {
  FUpdating = true;
  FTabs->setCurrentIndex(index);
  FUpdating = false;
}

void TToolbarPalette::ShowTab(int index) {
  if (index < 0 || index >= TabCount())
    return;
  SetSelectedIndex(index);
  Change();
}

QRect TToolbarPalette::TabRect(int index) const { return FTabs->tabRect(index).translated(FTabs->pos()); }

int TToolbarPalette::TabAt(const QPoint &pos) const {
  if (!FTabs->geometry().contains(pos))
    return -1;
  // QTabBar expects its own coordinates, so the bar's offset inside the palette is taken off
  // first.
  return FTabs->tabAt(pos - FTabs->pos());
}

TToolbarPanel *TToolbarPalette::PanelWithID(int id) const {
  if (id < 0)
    return nullptr;
  // The FPalette test skips a panel that is still a child but has already left, as happens while a
  // panel is being destroyed.
  for (QObject *child : children())
    if (auto *panel = qobject_cast<TToolbarPanel *>(child))
      if (panel->FPalette == this && panel->FPaletteID == id)
        return panel;
  return nullptr;
}

TToolbarPanel *TToolbarPalette::ActiveControl() const {
  const int index = SelectedIndex();
  return index >= 0 ? PanelWithID(TabID(index)) : nullptr;
}

TToolbarPanel *TToolbarPalette::ControlAtIndex(int Index) const {
  return Index >= 0 && Index < TabCount() ? PanelWithID(TabID(Index)) : nullptr;
}

void TToolbarPalette::ChangeDescription(int AID, const QString &ADescription) {
  for (int i = 0; i < TabCount(); ++i)
    if (TabID(i) == AID) {
      FTabs->setTabText(i, ADescription);
      return;
    }
}

QString TToolbarPalette::DockList() const {
  QStringList names;
  for (QObject *child : children())
    if (auto *panel = qobject_cast<TToolbarPanel *>(child))
      if (panel->FPalette == this)
        names.append(panel->objectName());
  return names.join(QLatin1Char(';'));
}

void TToolbarPalette::LoadSettings() {
  TKivoSettingsLock lock(QStringLiteral("ToolbarPalette"));
  const int left = KivoSettings->ReadInteger(QStringLiteral("FloatLeft"), 249);
  const int top = KivoSettings->ReadInteger(QStringLiteral("FloatTop"), 2);
  move(left, top);
  // The membership is each toolbar's own setting; the list is kept for reference only.
  (void)KivoSettings->ReadString(QStringLiteral("DockList"), QString());
}

void TToolbarPalette::SaveSettings() {
  TKivoSettingsLock lock(QStringLiteral("ToolbarPalette"));
  KivoSettings->WriteInteger(QStringLiteral("FloatLeft"), x());
  KivoSettings->WriteInteger(QStringLiteral("FloatTop"), y());
  KivoSettings->WriteString(QStringLiteral("DockList"), DockList());
}

void TToolbarPalette::PanelInserted(TToolbarPanel *panel) {
  panel->move(PanelLeft, PanelTop);
  // Numbers start at 1 and are not reused after a removal, so a tab keeps its identifier however
  // the tabs are reordered.
  ++FNextPaletteID;
  // Adding the first tab makes QTabBar select it and signal at once, before the tab has its data
  // and the panel its identifier. Change would then find no match, hence the guard.
  FUpdating = true;
  const int index = FTabs->addTab(panel->Description());
  FTabs->setTabData(index, FNextPaletteID);
  FUpdating = false;
  panel->FPaletteID = FNextPaletteID;
  LayoutTabs();
  if (TabCount() == 1) {
    // The first toolbar brings the palette back onto its dock. Reparenting hides a widget, so the
    // show below has to come after it.
    if (FDock && parentWidget() != FDock)
      setParent(FDock);
    SetSelectedIndex(0);
    show();
  } else if (SelectedIndex() != index)
    SetSelectedIndex(index);
  Change();
}

void TToolbarPalette::PanelRemoved(TToolbarPanel *panel) {
  // The identifier is read before it is reset, because it is the key to the panel's tab.
  const int id = panel->FPaletteID;
  panel->FPaletteID = -1;
  int index = -1;
  for (int i = 0; i < TabCount() && index < 0; ++i)
    if (TabID(i) == id)
      index = i;
  if (index < 0)
    return;
  // The old selection has to be read before the removal shifts the indexes. With four tabs and tab
  // 2 selected, removing tab 0 leaves 1 selected, removing tab 3 leaves 2, and removing tab 2
  // itself gives -1, which becomes the last index, again 2.
  const int selected = SelectedIndex();
  FUpdating = true;
  FTabs->removeTab(index);
  FUpdating = false;
  LayoutTabs();
  const int count = TabCount();
  if (count == 0) {
    // Hidden, it takes no place on the dock until a toolbar joins again.
    hide();
    return;
  }
  // Removing the selected tab selects the last one; removing another keeps the selection.
  int next = index == selected ? -1 : (index < selected ? selected - 1 : selected);
  if (next < count) {
    if (next < 0)
      next = count - 1;
  } else
    next -= 1;
  SetSelectedIndex(next);
  Change();
}

void TToolbarPalette::Change() {
  // With nothing selected the identifier is -1, which no numbered panel matches, so they are all
  // hidden.
  const int id = SelectedIndex() >= 0 ? TabID(SelectedIndex()) : -1;
  for (QObject *child : children())
    if (auto *panel = qobject_cast<TToolbarPanel *>(child))
      if (panel->FPalette == this)
        panel->setVisible(panel->FPaletteID == id);
}

void TToolbarPalette::MoveTab(int from, int to) {
  if (from < 0 || to < 0 || from >= TabCount() || to >= TabCount() || from == to)
    return;
  // Single steps keep the order of the tabs passed over: moving tab 0 of A B C to 2 gives B A C,
  // then B C A. Tab data travels with its tab, so the panels' identifiers need no change. The
  // guard holds back Change until the final selection is set.
  FUpdating = true;
  for (; from < to; ++from)
    FTabs->moveTab(from, from + 1);
  for (; from > to; --from)
    FTabs->moveTab(from, from - 1);
  FUpdating = false;
  SetSelectedIndex(to);
  Change();
}

bool TToolbarPalette::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FTabs && TabBarMouse(event))
    return true;
  return QWidget::eventFilter(watched, event);
}

// Dragging a tab onto another moves it there; a right press on a tab opens the popup
// for its toolbar. Returns whether the event was used up.
bool TToolbarPalette::TabBarMouse(QEvent *event) {
  switch (event->type()) {
  case QEvent::MouseButtonPress: {
    auto *e = static_cast<QMouseEvent *>(event);
    const int tab = FTabs->tabAt(e->position().toPoint());
    if (e->button() == Qt::RightButton) {
      // Left unhandled, a right press beside the tabs goes on to the context menu event, which
      // ends in the palette's own popup.
      if (tab < 0)
        return false;
      if (TToolbarPanel *panel = ControlAtIndex(tab))
        ToolbarPopup()->PopupFor(panel, e->globalPosition().toPoint());
      return true;
    }
    if (e->button() == Qt::LeftButton) {
      FDragIndex = tab;
      FDragPressed = tab >= 0;
      FDragging = false;
      FDragStart = e->position().toPoint();
    }
    // The press is only noted; the tab bar still receives it and selects the tab as usual.
    return false;
  }
  case QEvent::MouseMove: {
    auto *e = static_cast<QMouseEvent *>(event);
    if (!FDragPressed || !(e->buttons() & Qt::LeftButton))
      return false;
    const QPoint pos = e->position().toPoint();
    // Until the pointer has moved the system's drag distance, the gesture counts as a click. Once
    // exceeded, dragging stays on even if the pointer returns.
    if (!FDragging && (pos - FDragStart).manhattanLength() >= QApplication::startDragDistance())
      FDragging = true;
    if (FDragging)
      FTabs->setCursor(FTabs->tabAt(pos) >= 0 ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    // Moves with a tab held down are kept from the tab bar, even before the drag has begun.
    return true;
  }
  case QEvent::MouseButtonRelease: {
    auto *e = static_cast<QMouseEvent *>(event);
    if (e->button() != Qt::LeftButton || !FDragPressed)
      return false;
    const bool dragging = FDragging;
    FDragPressed = false;
    FDragging = false;
    FTabs->unsetCursor();
    if (!dragging)
      return false;
    // A drop outside the tabs gives -1 and a drop on the same tab changes nothing; the release is
    // used up in both cases.
    const int target = FTabs->tabAt(e->position().toPoint());
    if (target >= 0 && target != FDragIndex)
      MoveTab(FDragIndex, target);
    return true;
  }
  case QEvent::ContextMenu: {
    // The right press already opened the popup for a tab.
    auto *e = static_cast<QContextMenuEvent *>(event);
    return FTabs->tabAt(e->pos()) >= 0;
  }
  default:
    return false;
  }
}

// Accepting the press stops Qt from passing it on to the dock, which has mouse handling of its
// own.
void TToolbarPalette::mousePressEvent(QMouseEvent *event) { event->accept(); }

void TToolbarPalette::contextMenuEvent(QContextMenuEvent *event) {
  ToolbarPopup()->PopupFor(this, event->globalPos());
  event->accept();
}

void TToolbarPalette::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  LayoutTabs();
}

void TToolbarPalette::LayoutTabs() {
  // Two pixels stay free on each side, so a width of 100 gives a bar of 96; below 4 the width is
  // held at 0. The height follows the size hint, which can change as tabs come and go.
  FTabs->setGeometry(2, 0, qMax(0, width() - 4), FTabs->sizeHint().height());
}

void TToolbarPalette::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  frame.shape = QTabBar::RoundedNorth;
  frame.tabBarSize = FTabs->sizeHint();
  frame.tabBarRect = FTabs->geometry();
  frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
  // The frame starts slightly above the bar's lower edge so that tabs and pane join: a bar 28 high
  // with an overlap of 2 puts its top at 26.
  frame.rect = rect().adjusted(0, FTabs->height() - overlap, 0, 0);
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}
