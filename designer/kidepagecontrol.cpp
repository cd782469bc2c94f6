/*
 * Draws and operates a row of page tabs and shows the page that belongs to the current one. The
 * bar holds the current index; the page control keeps a parallel vector of pages, so entry i of
 * both must mean the same page whenever the bar emits currentChanged. That signal runs ShowCurrent
 * first and is then passed on to the page control's listeners. Changes to tabs only mark the
 * layout dirty; code that reads tab edges, widths or captions calls Layout beforehand, which
 * measures what is missing. User input asks the form for permission before it moves the current
 * index, while calls from code do not.
 */
#include "designer/kidepagecontrol.h"

#include "designer/kidepagedesignerform.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Keys with which a tab bar or a tab widget moves to another tab.
bool ChangesTab(const QKeyEvent *event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  switch (event->key()) {
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
    // Shift is not looked at here, so Ctrl+Shift+Tab counts as well.
    return mods & Qt::ControlModifier;
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_Up:
  case Qt::Key_Down:
  case Qt::Key_Home:
  case Qt::Key_End:
    // Only the plain keys count. The keypad modifier is not tested, so an arrow key that carries
    // it still moves between tabs.
    return !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
  default:
    return false;
  }
}

// A page named "A&B" shows as typed, not with an underlined B.
constexpr int MaxCaptionChars = 40;

QString Shown(const QString &text) {
  QString s = text;
  return s.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Takes no focus, so that a click on an arrow leaves the keys with the bar. It starts hidden;
// UpdateButtons shows it when the tabs don't fit.
QToolButton *ScrollButton(QWidget *parent, Qt::ArrowType arrow) {
  auto *button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRaise(true);
  button->hide();
  return button;
}

} // namespace

// ---------------------------------------------------------------------------
// Tab bar

TKidePageTabBar::TKidePageTabBar(TPageDesignerForm *form, QWidget *parent)
    : QWidget(parent), FForm(form), FLeftButton(ScrollButton(this, Qt::LeftArrow)),
      FRightButton(ScrollButton(this, Qt::RightArrow)) {
  setObjectName(QStringLiteral("PageTabBar"));
  setFocusPolicy(Qt::TabFocus);
  // Without tracking, move events would come only while a button is held and the hover highlight
  // would not follow the mouse.
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  connect(FLeftButton, &QToolButton::clicked, this, [this] { ScrollBy(-1); });
  connect(FRightButton, &QToolButton::clicked, this, [this] { ScrollBy(1); });
}

// Setting the index that is already current emits nothing. A hidden tab is accepted: it becomes
// current, but MakeVisible does not scroll to it. The signal comes last, when the bar's own state
// is complete.
void TKidePageTabBar::setCurrentIndex(int index) {
  if (index < 0 || index >= count() || index == FCurrent)
    return;
  FCurrent = index;
  MakeVisible(index);
  emit currentChanged(index);
}

// An index out of range appends. The first tab of an empty bar becomes current and so emits
// currentChanged before this returns.
int TKidePageTabBar::insertTab(int index, const QString &text) {
  if (index < 0 || index > count())
    index = count();
  TTab tab;
  tab.Text = text;
  FTabs.insert(FTabs.begin() + index, std::move(tab));
  // Keeps the same tab current without a signal: with tab 2 current, an insertion at 1 makes it 3.
  if (FCurrent >= index)
    ++FCurrent;
  // The hover index may now mean another tab; the next mouse move sets it again.
  FHover = -1;
  Changed();
  if (count() == 1)
    setCurrentIndex(0);
  return index;
}

void TKidePageTabBar::removeTab(int index) {
  if (index < 0 || index >= count())
    return;
  FTabs.erase(FTabs.begin() + index);
  FHover = -1;
  Changed();
  // With tab 3 current, closing tab 1 makes the current index 2. The page shown is the same, so
  // nothing is emitted.
  if (index < FCurrent) {
    --FCurrent; // the same tab stays current
    return;
  }
  if (index != FCurrent)
    return;
  // The tab to the right takes the place of a closed current tab, else the one before.
  FCurrent = -1;
  // The erase moved the right neighbour to index, and NextShown starts one past its argument,
  // hence index - 1.
  int next = NextShown(index - 1, 1);
  if (next < 0)
    next = NextShown(index, -1);
  // Only hidden tabs are left, so one of them becomes current.
  if (next < 0 && count() > 0)
    next = std::min(index, count() - 1);
  if (next >= 0)
    setCurrentIndex(next);
  else
    emit currentChanged(-1);
}

QString TKidePageTabBar::tabText(int index) const {
  return index >= 0 && index < count() ? FTabs[static_cast<size_t>(index)].Text : QString();
}

void TKidePageTabBar::setTabText(int index, const QString &text) {
  if (index < 0 || index >= count())
    return;
  TTab &tab = FTabs[static_cast<size_t>(index)];
  tab.Text = text;
  // Only this tab is measured again; the others keep their widths and just move.
  tab.Width = -1;
  Changed();
}

QString TKidePageTabBar::tabToolTip(int index) const {
  return index >= 0 && index < count() ? FTabs[static_cast<size_t>(index)].ToolTip : QString();
}

void TKidePageTabBar::setTabToolTip(int index, const QString &tip) {
  if (index >= 0 && index < count())
    FTabs[static_cast<size_t>(index)].ToolTip = tip;
}

bool TKidePageTabBar::isTabVisible(int index) const {
  return index >= 0 && index < count() && FTabs[static_cast<size_t>(index)].Visible;
}

// The width is kept, so showing the tab again needs no new measurement. Hiding the current tab
// leaves it current.
void TKidePageTabBar::setTabVisible(int index, bool visible) {
  if (index < 0 || index >= count() || FTabs[static_cast<size_t>(index)].Visible == visible)
    return;
  FTabs[static_cast<size_t>(index)].Visible = visible;
  Changed();
}

QRect TKidePageTabBar::tabRect(int index) const {
  if (!isTabVisible(index))
    return {};
  Layout();
  const QRect r(FLeft[static_cast<size_t>(index)] - FOffset, 0, FTabs[static_cast<size_t>(index)].Width, FHeight);
  if (r.right() < 0 || r.left() >= TabArea())
    return {};
  return r;
}

// Positions over the scroll buttons or past the last tab give -1. Tabs of 80 pixels, hidden and 60
// pixels have left edges 0, 80 and 80, so x = 80 finds the third.
int TKidePageTabBar::tabAt(const QPoint &position) const {
  if (count() == 0 || position.y() < 0 || position.x() < 0)
    return -1;
  Layout();
  if (position.y() >= FHeight || position.x() >= TabArea())
    return -1;
  const int x = position.x() + FOffset;
  // The last tab starting at or before x; hidden tabs take no room, so skip back past them.
  auto it = std::upper_bound(FLeft.begin(), FLeft.end(), x);
  for (int i = static_cast<int>(it - FLeft.begin()) - 1; i >= 0; --i) {
    const TTab &tab = FTabs[static_cast<size_t>(i)];
    if (!tab.Visible)
      continue;
    return x < FLeft[static_cast<size_t>(i)] + tab.Width ? i : -1;
  }
  return -1;
}

QSize TKidePageTabBar::sizeHint() const {
  Layout();
  return {std::max(FTotal, 50), FHeight};
}

// Far less than the tabs may need, so that the bar can shrink and scroll instead of forcing its
// parent wide.
QSize TKidePageTabBar::minimumSizeHint() const {
  Layout();
  return {50, FHeight};
}

// The start itself is not tested, so (-1, 1) finds the first shown tab and (count(), -1) the last.
// The step must not be 0.
int TKidePageTabBar::NextShown(int index, int step) const {
  for (int i = index + step; i >= 0 && i < count(); i += step)
    if (FTabs[static_cast<size_t>(i)].Visible)
      return i;
  return -1;
}

int TKidePageTabBar::TabHeight() const {
  QStyleOptionTab opt;
  opt.initFrom(this);
  opt.shape = QTabBar::RoundedNorth;
  opt.documentMode = true;
  const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
  const QSize content(0, fontMetrics().height() + vframe);
  return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, content, this).height();
}

// Needs FHeight, which Layout sets before it calls this. Ampersands are doubled after eliding, so
// that a pair is never cut in half.
int TKidePageTabBar::MeasureTab(TTab &tab) const {
  // A page name may be 255 characters long; its tab stays readable beside the others.
  const int widest = fontMetrics().averageCharWidth() * MaxCaptionChars;
  tab.Caption = Shown(fontMetrics().elidedText(tab.Text, Qt::ElideMiddle, widest, Qt::TextShowMnemonic));
  QStyleOptionTab opt;
  opt.initFrom(this);
  opt.shape = QTabBar::RoundedNorth;
  opt.documentMode = true;
  opt.text = tab.Caption;
  const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
  const QSize content(fontMetrics().size(Qt::TextShowMnemonic, opt.text).width() + hframe, FHeight);
  return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, content, this).width();
}

void TKidePageTabBar::Layout() const {
  if (!FDirty)
    return;
  FDirty = false;
  if (FHeight <= 0)
    FHeight = TabHeight();
  FLeft.resize(FTabs.size());
  int x = 0;
  for (size_t i = 0; i < FTabs.size(); ++i) {
    FLeft[i] = x;
    // Width and Caption act as a cache that this const method fills in.
    TTab &tab = const_cast<TTab &>(FTabs[i]);
    // A hidden tab gets the left edge of the tab after it and adds no width. The edges therefore
    // never decrease, which the binary searches in tabAt and paintEvent rely on.
    if (!tab.Visible)
      continue;
    if (tab.Width < 0)
      tab.Width = MeasureTab(tab);
    x += tab.Width;
  }
  FTotal = x;
}

// The two buttons are squares with the bar's height as their side. At a width of 400 and height of
// 24, tabs totalling 600 get 352 pixels, while tabs totalling 390 get the full 400.
int TKidePageTabBar::TabArea() const {
  Layout();
  if (FTotal <= width())
    return width();
  return std::max(0, width() - 2 * FHeight);
}

// Scrolls no further than needed: with an area of 352 and offset 0, a tab from 340 to 420 moves
// the offset to 68. A tab already in view leaves it alone.
void TKidePageTabBar::MakeVisible(int index) {
  Layout();
  if (index >= 0 && index < count() && FTabs[static_cast<size_t>(index)].Visible) {
    const int left = FLeft[static_cast<size_t>(index)];
    const int right = left + FTabs[static_cast<size_t>(index)].Width;
    const int area = TabArea();
    if (left < FOffset)
      FOffset = left;
    else if (right > FOffset + area)
      FOffset = right - area;
  }
  UpdateButtons();
  update();
}

// Starts from the tab at the left edge, even if it is partly cut off, and puts its neighbour
// there. With left edges 0, 80 and 140 and offset 90, a step right gives 140 and a step left gives
// 0, before UpdateButtons limits the result.
void TKidePageTabBar::ScrollBy(int tabs) {
  Layout();
  int i = tabAt(QPoint(0, 0));
  if (i < 0)
    i = NextShown(-1, 1);
  for (int step = 0; step < std::abs(tabs) && i >= 0; ++step) {
    const int next = NextShown(i, tabs > 0 ? 1 : -1);
    if (next < 0)
      break;
    i = next;
  }
  if (i >= 0)
    FOffset = FLeft[static_cast<size_t>(i)];
  UpdateButtons();
  update();
}

void TKidePageTabBar::UpdateButtons() {
  Layout();
  const int area = TabArea();
  // Tabs may have gone or the bar may have grown since the offset was set. With a total of 600 and
  // an area of 352 it is held to 248; when everything fits it becomes 0.
  FOffset = std::clamp(FOffset, 0, std::max(0, FTotal - area));
  const bool scrolls = FTotal > width();
  if (scrolls) {
    FLeftButton->setGeometry(area, 0, FHeight, FHeight);
    FRightButton->setGeometry(area + FHeight, 0, FHeight, FHeight);
    FLeftButton->setEnabled(FOffset > 0);
    FRightButton->setEnabled(FOffset + area < FTotal);
  }
  FLeftButton->setVisible(scrolls);
  FRightButton->setVisible(scrolls);
}

void TKidePageTabBar::Changed() {
  FDirty = true;
  update();
  updateGeometry();
  // Placing the scroll buttons needs a layout of every tab, so it waits until the
  // insertions of one turn of the event loop are done; one call posted, not one per tab,
  // since every widget deleted meanwhile searches the posted events.
  if (FButtonsQueued)
    return;
  FButtonsQueued = true;
  // With the bar as its context, the queued call is dropped if the bar is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this] {
        FButtonsQueued = false;
        UpdateButtons();
      },
      Qt::QueuedConnection);
}

bool TKidePageTabBar::event(QEvent *event) {
  switch (event->type()) {
  case QEvent::ToolTip: {
    auto *help = static_cast<QHelpEvent *>(event);
    const int at = tabAt(help->pos());
    // tabAt returns early for some positions without a layout, and the captions compared below
    // exist only after one.
    Layout();
    QString tip = tabToolTip(at);
    // An elided caption shows the whole name when the tab has no tip of its own.
    if (tip.isEmpty() && at >= 0 && FTabs[static_cast<size_t>(at)].Caption != Shown(FTabs[static_cast<size_t>(at)].Text))
      tip = FTabs[static_cast<size_t>(at)].Text;
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, this);
    return true;
  }
  case QEvent::FontChange:
  case QEvent::StyleChange:
    // Both the widths and the height depend on font and style; a height of 0 makes Layout work it
    // out again.
    for (TTab &tab : FTabs)
      tab.Width = -1;
    FHeight = 0;
    Changed();
    break;
  case QEvent::Show:
    UpdateButtons();
    break;
  default:
    break;
  }
  return QWidget::event(event);
}

void TKidePageTabBar::paintEvent(QPaintEvent *) {
  Layout();
  QStylePainter painter(this);
  QStyleOptionTabBarBase base;
  base.initFrom(this);
  base.shape = QTabBar::RoundedNorth;
  base.documentMode = true;
  const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
  base.rect = QRect(0, FHeight - overlap, width(), overlap);
  base.selectedTabRect = tabRect(FCurrent);
  base.tabBarRect = QRect(0, 0, std::min(FTotal, TabArea()), FHeight);
  painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);

  const int area = TabArea();
  // Set after the base line is drawn, which spans the full width, so that only the tabs are kept
  // out of the buttons' area.
  painter.setClipRect(0, 0, area, height());
  auto option = [this](int i) {
    QStyleOptionTab opt;
    opt.initFrom(this);
    // initFrom copies the state of the whole bar; focus and hover are removed here and given back
    // below to the one tab they concern.
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    opt.rect = QRect(FLeft[static_cast<size_t>(i)] - FOffset, 0, FTabs[static_cast<size_t>(i)].Width, FHeight);
    opt.text = FTabs[static_cast<size_t>(i)].Caption;
    opt.shape = QTabBar::RoundedNorth;
    opt.documentMode = true;
    opt.tabIndex = i;
    if (i == FCurrent) {
      opt.state |= QStyle::State_Selected;
      if (hasFocus())
        opt.state |= QStyle::State_HasFocus;
    }
    if (i == FHover)
      opt.state |= QStyle::State_MouseOver;
    // Neighbours are the shown ones, so a tab beside hidden tabs at the end is still drawn as the
    // end tab.
    const int before = NextShown(i, -1), after = NextShown(i, 1);
    opt.position = before < 0 && after < 0 ? QStyleOptionTab::OnlyOneTab
                   : before < 0            ? QStyleOptionTab::Beginning
                   : after < 0             ? QStyleOptionTab::End
                                           : QStyleOptionTab::Middle;
    opt.selectedPosition = before >= 0 && before == FCurrent ? QStyleOptionTab::PreviousIsSelected
                           : after >= 0 && after == FCurrent ? QStyleOptionTab::NextIsSelected
                                                             : QStyleOptionTab::NotAdjacent;
    return opt;
  };
  // Only the tabs in view are drawn; the current one last, over its neighbours.
  auto first = std::upper_bound(FLeft.begin(), FLeft.end(), FOffset);
  // The last tab that starts at or before the offset is the first one in view: with left edges 0,
  // 80 and 140 and offset 100, drawing starts at tab 1.
  int i = std::max(0, static_cast<int>(first - FLeft.begin()) - 1);
  for (; i < count() && FLeft[static_cast<size_t>(i)] < FOffset + area; ++i)
    if (FTabs[static_cast<size_t>(i)].Visible && i != FCurrent)
      painter.drawControl(QStyle::CE_TabBarTab, option(i));
  // An empty rectangle also covers a current index of -1, so option is not called with it.
  if (!tabRect(FCurrent).isEmpty())
    painter.drawControl(QStyle::CE_TabBarTab, option(FCurrent));
}

void TKidePageTabBar::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // A narrower bar could otherwise leave the current tab outside the area.
  MakeVisible(FCurrent);
}

void TKidePageTabBar::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) {
    const int index = tabAt(event->position().toPoint());
    if (index >= 0 && index != currentIndex()) {
      // When the form refuses, the press is used up and the form's mouse-down handler is not told.
      if (!FForm->EditorPCChanging()) {
        event->accept();
        return;
      }
      setCurrentIndex(index);
    }
  }
  event->accept();
  // Comes after setCurrentIndex: the change handler has by then set a flag that makes this call
  // skip running the same change twice.
  FForm->EditorPCMouseDown();
}

void TKidePageTabBar::mouseMoveEvent(QMouseEvent *event) {
  const int hover = tabAt(event->position().toPoint());
  if (hover != FHover) {
    FHover = hover;
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void TKidePageTabBar::leaveEvent(QEvent *event) {
  if (FHover >= 0) {
    FHover = -1;
    update();
  }
  QWidget::leaveEvent(event);
}

void TKidePageTabBar::keyPressEvent(QKeyEvent *event) {
  if (!ChangesTab(event) || (event->modifiers() & Qt::ControlModifier)) {
    // Ignored events travel up to the parent, which handles the Ctrl combinations.
    event->ignore(); // Ctrl+Tab and the rest are the page control's
    return;
  }
  // A single tab has nowhere to go, so the form isn't asked.
  if (count() > 1 && !FForm->EditorPCChanging()) {
    event->accept();
    return;
  }
  int next = -1;
  switch (event->key()) {
  case Qt::Key_Left:
  // The arrow keys stop at either end, whereas Ctrl+Tab goes round.
  case Qt::Key_Up:
    next = NextShown(FCurrent, -1);
    break;
  case Qt::Key_Right:
  case Qt::Key_Down:
    next = NextShown(FCurrent, 1);
    break;
  case Qt::Key_Home:
    next = NextShown(-1, 1);
    break;
  case Qt::Key_End:
    next = NextShown(count(), -1);
    break;
  default:
    break;
  }
  if (next >= 0)
    setCurrentIndex(next);
  event->accept();
}

// Each event moves one tab, however large its delta: up or left goes back, down or right forward.
// The sideways delta counts only when the vertical one is 0.
void TKidePageTabBar::wheelEvent(QWheelEvent *event) {
  const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
  event->accept();
  if (delta == 0 || count() < 2 || !FForm->EditorPCChanging())
    return;
  const int next = NextShown(FCurrent, delta > 0 ? -1 : 1);
  if (next >= 0)
    setCurrentIndex(next);
}

// ---------------------------------------------------------------------------
// Page control

TKidePageControl::TKidePageControl(TPageDesignerForm *form, QWidget *parent)
    : QWidget(parent), FForm(form), FBar(new TKidePageTabBar(form, this)), FStack(new QWidget(this)) {
  setObjectName(QStringLiteral("EditorPC"));
  setFocusPolicy(Qt::TabFocus);
  // Focus given to the page control lands on the bar, and keys the bar ignores come back here as
  // its parent.
  setFocusProxy(FBar);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FBar);
  layout->addWidget(FStack, 1);
  // The pages are in no layout, so the filter has to pass on the stack's size.
  FStack->installEventFilter(this);
  connect(FBar, &TKidePageTabBar::currentChanged, this, [this](int index) {
    // The page is swapped before the signal goes on, so listeners find the new page already shown.
    ShowCurrent(index);
    emit currentChanged(index);
  });
}

TKidePageControl::~TKidePageControl() {
  // The pages go with the stack after this object is no longer a page control.
  for (QWidget *page : FPages)
    disconnect(page, &QObject::destroyed, this, &TKidePageControl::PageDestroyed);
}

int TKidePageControl::addTab(QWidget *page, const QString &text) {
  page->hide();
  page->setParent(FStack);
  // The page must be in the vector before insertTab, which for the first tab emits currentChanged
  // and so looks up widget(0).
  FPages.push_back(page);
  connect(page, &QObject::destroyed, this, &TKidePageControl::PageDestroyed);
  return FBar->insertTab(count() - 1, text);
}

void TKidePageControl::removeTab(int index) {
  QWidget *page = widget(index);
  if (!page)
    return;
  disconnect(page, &QObject::destroyed, this, &TKidePageControl::PageDestroyed);
  // Erased before the bar's tab, because the bar then emits an index that counts without this
  // page. The page remains a child of the stack until the caller deletes or moves it.
  FPages.erase(FPages.begin() + index);
  if (FShown == page) {
    page->hide();
    FShown = nullptr;
  }
  FBar->removeTab(index);
}

void TKidePageControl::setCurrentWidget(QWidget *page) {
  if (const int index = indexOf(page); index >= 0)
    setCurrentIndex(index);
}

QWidget *TKidePageControl::widget(int index) const {
  return index >= 0 && index < count() ? FPages[static_cast<size_t>(index)] : nullptr;
}

int TKidePageControl::indexOf(const QWidget *page) const {
  auto it = std::find(FPages.begin(), FPages.end(), page);
  return it == FPages.end() ? -1 : static_cast<int>(it - FPages.begin());
}

// An index of -1 gives no page, and the stack stays empty. The size is set before show, since
// hidden pages don't follow the stack's resizes.
void TKidePageControl::ShowCurrent(int index) {
  QWidget *next = widget(index);
  if (FShown && FShown != next)
    FShown->hide();
  FShown = next;
  if (next) {
    next->setGeometry(FStack->rect());
    next->show();
  }
}

void TKidePageControl::PageDestroyed(QObject *page) {
  // Only the address is compared: the page is already half gone.
  auto it = std::find(FPages.begin(), FPages.end(), static_cast<QWidget *>(page));
  if (it == FPages.end())
    return;
  const int index = static_cast<int>(it - FPages.begin());
  // As in removeTab, the vector goes first. FShown is a QPointer and already null by now, so
  // ShowCurrent does not touch the dying page.
  FPages.erase(it);
  FBar->removeTab(index);
}

void TKidePageControl::keyPressEvent(QKeyEvent *event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  int step = 0;
  if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown))
    step = (event->modifiers() & Qt::ShiftModifier) && event->key() == Qt::Key_Tab ? -1 : 1;
  else if (ctrl && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp))
    step = -1;
  if (step == 0 || count() < 2) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  if (!FForm->EditorPCChanging())
    return;
  // Round the end to the other side, past hidden tabs.
  for (int n = 1; n < count(); ++n) {
    // Adding count() keeps the remainder from being negative: of 5 tabs, forward from 4 gives 0
    // and back from 0 gives 4. n stays below count(), so the search ends before it is back at the
    // current tab.
    const int i = ((currentIndex() + n * step) % count() + count()) % count();
    if (isTabVisible(i)) {
      setCurrentIndex(i);
      return;
    }
  }
}

bool TKidePageControl::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FStack && event->type() == QEvent::Resize && FShown)
    FShown->setGeometry(FStack->rect());
  return QWidget::eventFilter(watched, event);
}
