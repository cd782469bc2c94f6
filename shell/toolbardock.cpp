/*
 * Lays out toolbars as bands in rows and lets the user drag them by their grips. The controls' own
 * positions are the input: a layout reads them, works out rows and order, moves the controls to
 * their slots and records the bands that painting and hit testing use. Child events and moves ask
 * for a layout through one posted event, while dragging and resizing lay out directly. A flag
 * marks the dock's own moves so that they do not ask for another layout. The registry host at the
 * end creates the toolbars and buttons that fill the dock.
 */
#include "shell/toolbardock.h"

#include "shell/componenttoolbar.h"
#include "shell/designbutton.h"
#include "shell/imagemanager.h"
#include "shell/toolbarpalette.h"
#include "shell/toolbarpanel.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <map>

namespace {
// The dock created last is the current one. The QPointer turns null when that dock is destroyed,
// so callers have to expect null.
QPointer<TToolbarDock> &CurrentDock() {
  static QPointer<TToolbarDock> dock;
  return dock;
}
} // namespace

TToolbarDock *KivoToolbarDock() { return CurrentDock(); }

TToolbarPalette *TToolbarDock::ToolbarPalette() const { return FToolbarPalette.data(); }

TToolbarDock::TToolbarDock(QWidget *AOwner) : QWidget(AOwner) {
  setObjectName(QStringLiteral("ToolbarDock"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(FRowSize);
  FToolbarPalette = new TToolbarPalette(this);
  FToolbarPalette->setObjectName(QStringLiteral("ToolbarPalette"));
  // The start position only expresses a wish: just past one row height, it makes the first layout
  // sort the palette below toolbars standing at the top.
  FToolbarPalette->move(FToolbarPalette->x(), FRowSize + 1);
  CurrentDock() = this;
  // The image manager tells the dock of a new theme and of a new screen scale.
  if (ImageManager) {
    connect(ImageManager, &TImageManager::ThemeStyleChanged, this, [this] { UpdateStyle(); });
    connect(ImageManager, &TImageManager::ToolbarRowSizeChanged, this, [this](int rowSize) {
      SetRowSize(rowSize);
      ForceRealign();
    });
  }
}

TToolbarDock::~TToolbarDock() = default;

void TToolbarDock::SetRowSize(int rowSize) {
  // The row size is a divisor in RowOfTop and DoLayout, so it must not become 0.
  FRowSize = qMax(1, rowSize);
  Realign();
}

QList<QWidget *> TToolbarDock::BandControls() const {
  QList<QWidget *> controls;
  for (QObject *child : children())
    if (child->isWidgetType()) {
      auto *w = static_cast<QWidget *>(child);
      // isHidden does not depend on the dock being visible itself, so bands can be laid out before
      // the dock is first shown. Separate windows that are only owned by the dock are no bands.
      if (!w->isHidden() && !w->isWindow())
        controls.append(w);
    }
  return controls;
}

int TToolbarDock::RowOfTop(int top) const {
  // Rounds to the nearest row. With rows of 32, a control 15 below the top of row 0 stays there
  // and one 16 below goes to row 1. floor also works for negative values: 20 above gives row -1,
  // so a band can be dragged above the first row.
  return static_cast<int>(std::floor((top - TopInset + FRowSize / 2.0) / FRowSize));
}

void TToolbarDock::RequestLayout() {
  // Many child events in a row lead to a single layout, and moves made by the layout itself lead
  // to none.
  if (FInLayout || FLayoutPending)
    return;
  FLayoutPending = true;
  QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void TToolbarDock::Realign() {
  // Cleared first, so a layout request still waiting in the event queue finds nothing to do.
  FLayoutPending = false;
  DoLayout();
}

void TToolbarDock::DoLayout() {
  FInLayout = true;
  struct TRequest {
    QWidget *Control;
    int Row, Span, Left, Order;
    bool Fill;
    // Starts as Left. A dragged band gets the other band's Left minus 0.5, which sorts it just
    // before that band but after those at a smaller whole number.
    double Key; // the order within the row
  };
  std::vector<TRequest> requests;
  const QList<QWidget *> controls = BandControls();
  for (int i = 0; i < controls.size(); ++i) {
    QWidget *c = controls[i];
    const bool fill = c == FToolbarPalette;
    // Height plus both insets, rounded up to whole rows: with rows of 32, a total of 32 takes one
    // row and 40 takes two.
    const int span = fill ? PaletteRows : qMax(1, (c->height() + 2 * TopInset + FRowSize - 1) / FRowSize);
    const int left = qMax(0, c->x() - GripWidth);
    requests.push_back({c, RowOfTop(c->y()), span, left, i, fill, double(left)});
  }
  // Rows nobody occupies close up; the rest keep their order.
  std::map<int, int> dense;
  for (const TRequest &r : requests)
    for (int k = 0; k < r.Span; ++k)
      dense[r.Row + k] = 0;
  // The map is sorted by row, so counting through it closes the gaps: occupied rows 0 and 3 become
  // 0 and 1. Every row of a span was entered, so a tall band keeps adjoining rows.
  int rowCount = 0;
  for (auto &[row, index] : dense)
    index = rowCount++;
  for (TRequest &r : requests)
    r.Row = dense[r.Row];
  // A dragged band dropped on the front half of another goes before it.
  for (TRequest &d : requests)
    if (d.Control == FDragControl && !d.Fill)
      for (const TRequest &o : requests)
        if (&o != &d && !o.Fill && o.Row == d.Row && d.Left >= o.Left &&
            d.Left < o.Left + (GripWidth + o.Control->width()) / 2)
          d.Key = o.Left - 0.5;

  // The sort is stable, so bands with equal keys keep their child order. The palette goes last
  // because its width depends on what the others have taken.
  std::stable_sort(requests.begin(), requests.end(), [](const TRequest &a, const TRequest &b) {
    if (a.Fill != b.Fill)
      return b.Fill; // the palette takes what its rows leave over
    return a.Key < b.Key;
  });
  // For each row, the first x that is still free. A band is pushed right as far as the fullest of
  // its rows requires but never pulled left of its own wish, so gaps left by the user remain.
  std::vector<int> rowRight(rowCount, 0);
  FBands.clear();
  for (const TRequest &r : requests) {
    int left = r.Left;
    for (int k = 0; k < r.Span; ++k)
      left = qMax(left, rowRight[r.Row + k]);
    const int top = r.Row * FRowSize;
    const QPoint pos(left + GripWidth, top + TopInset);
    if (r.Fill) {
      // Ends one gap before the right edge, but stays at least 120 wide even if it then runs out
      // of the dock.
      const int width = qMax(120, this->width() - pos.x() - BandGap);
      const int height = r.Span * FRowSize - TopInset - PaletteBottomInset;
      if (r.Control->geometry() != QRect(pos, QSize(width, height)))
        r.Control->setGeometry(QRect(pos, QSize(width, height)));
    } else if (r.Control->pos() != pos)
      r.Control->move(pos);
    const int bandWidth = GripWidth + r.Control->width() + BandGap;
    for (int k = 0; k < r.Span; ++k)
      rowRight[r.Row + k] = left + bandWidth + BandGap;
    FBands.push_back({r.Control, r.Row, r.Span, QRect(left, top, bandWidth, r.Span * FRowSize)});
  }
  FRowCount = rowCount;
  // An empty dock keeps the height of one row, so there is still somewhere to put a toolbar.
  const int height = qMax(1, rowCount) * FRowSize;
  // Changing the height can call resizeEvent at once; FInLayout is still set here and keeps that
  // from starting a nested layout.
  if (this->height() != height || minimumHeight() != height)
    setFixedHeight(height);
  updateGeometry();
  update();
  FInLayout = false;
}

const TToolbarDock::TBand *TToolbarDock::FindBand(const QWidget *control) const {
  for (const TBand &b : FBands)
    if (b.Control == control)
      return &b;
  return nullptr;
}

int TToolbarDock::BandRow(const QWidget *control) const {
  const TBand *b = FindBand(control);
  return b && b->Control && !b->Control->isHidden() ? b->Row : -1;
}

QRect TToolbarDock::BandRect(const QWidget *control) const {
  const TBand *b = FindBand(control);
  return b ? b->Rect : QRect();
}

QWidget *TToolbarDock::BandAtGrip(const QPoint &pos) const {
  // The grip is everything in the band's rectangle that the control does not cover, so the insets
  // and the gap at its right can be dragged too.
  for (const TBand &b : FBands)
    if (b.Control && !b.Control->isHidden() && b.Rect.contains(pos) && !b.Control->geometry().contains(pos))
      return b.Control;
  return nullptr;
}

void TToolbarDock::ForceRealign() {
  // The list has to be taken before hiding, since BandControls leaves out hidden widgets.
  // FInLayout keeps the hide and show events from asking for layouts; the one at the end covers
  // them all.
  const QList<QWidget *> controls = BandControls();
  FInLayout = true;
  for (auto it = controls.rbegin(); it != controls.rend(); ++it)
    (*it)->hide();
  for (QWidget *c : controls)
    c->show();
  FInLayout = false;
  Realign();
}

void TToolbarDock::UpdateStyle() {
  for (TKivoDesignButton *b : findChildren<TKivoDesignButton *>())
    b->UpdateImage();
  for (QWidget *w : findChildren<QWidget *>())
    w->update();
  update();
}

QSize TToolbarDock::sizeHint() const { return QSize(QWidget::sizeHint().width(), height()); }

bool TToolbarDock::event(QEvent *event) {
  switch (event->type()) {
  case QEvent::ChildAdded: {
    QObject *child = static_cast<QChildEvent *>(event)->child();
    // The child may still be under construction and not yet be recognisable as a widget, so any
    // object is watched. BandControls picks out the widgets when the posted layout runs.
    child->installEventFilter(this);
    RequestLayout();
    break;
  }
  case QEvent::ChildRemoved: {
    QObject *child = static_cast<QChildEvent *>(event)->child();
    if (qobject_cast<QWidget *>(child))
      child->removeEventFilter(this);
    RequestLayout();
    break;
  }
  case QEvent::LayoutRequest:
    // Qt sends layout requests of its own as well; only one asked for through RequestLayout leads
    // to a layout.
    if (FLayoutPending)
      Realign();
    break;
  default:
    break;
  }
  return QWidget::event(event);
}

bool TToolbarDock::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::Move:
  case QEvent::Resize:
  case QEvent::Show:
  case QEvent::Hide:
    // Only direct children are bands. The event is passed on in any case, so the control still
    // handles it.
    if (watched->parent() == this)
      RequestLayout();
    break;
  default:
    break;
  }
  return QWidget::eventFilter(watched, event);
}

void TToolbarDock::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The palette's band reaches the right edge, so a new width lays it out again.
  if (!FInLayout)
    DoLayout();
}

void TToolbarDock::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QPalette pal = palette();
  const QColor window = pal.color(QPalette::Window);
  QLinearGradient back(0, 0, 0, height());
  back.setColorAt(0, window.darker(102));
  back.setColorAt(1, window.darker(108));
  p.fillRect(rect(), back);
  p.setPen(window.darker(125));
  p.drawLine(0, height() - 1, width(), height() - 1);
  p.setRenderHint(QPainter::Antialiasing);
  for (const TBand &b : FBands) {
    // The bands date from the last layout, and a control may have gone or been hidden since then.
    if (!b.Control || b.Control->isHidden())
      continue;
    // The half pixel puts the one-pixel outline on pixel centres, which keeps it sharp with
    // antialiasing on.
    const QRectF r = QRectF(b.Rect).adjusted(0.5, 1.5, -0.5, -1.5);
    p.setPen(QPen(window.darker(130), 1));
    p.setBrush(window);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QPen(window.lighter(112), 1));
    p.drawLine(QPointF(r.left() + 3, r.top() + 1), QPointF(r.right() - 3, r.top() + 1));
    QStyleOption grip;
    grip.initFrom(this);
    grip.rect = QRect(b.Rect.left() + 2, b.Rect.top() + 6, GripWidth - 3, b.Rect.height() - 12);
    grip.state |= QStyle::State_Horizontal;
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &grip, &p, this);
  }
}

void TToolbarDock::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton)
    return QWidget::mousePressEvent(event);
  QWidget *band = BandAtGrip(event->position().toPoint());
  if (!band)
    return QWidget::mousePressEvent(event);
  FDragControl = band;
  // The grip lies left of the control, so the offset is usually negative: pressed at x = 4 with
  // the control at 12 it is -8, and a mouse at 104 later puts the control at 112.
  FDragOffset = event->position().toPoint() - band->pos();
  FDragHome.clear();
  for (const TBand &b : FBands)
    if (b.Control)
      FDragHome.emplace_back(b.Control, b.Control->pos());
  setCursor(Qt::SizeAllCursor);
  event->accept();
}

void TToolbarDock::mouseMoveEvent(QMouseEvent *event) {
  if (!(event->buttons() & Qt::LeftButton))
    return QWidget::mouseMoveEvent(event);
  if (FDragControl) {
    // The others go back to where they stood, so they make room only while needed.
    FInLayout = true;
    for (auto &[control, home] : FDragHome)
      if (control && control != FDragControl)
        control->move(home);
    FDragControl->move(event->position().toPoint() - FDragOffset);
    FInLayout = false;
    // Runs at once instead of through the queue, so the dragged band snaps to its slot with every
    // mouse move.
    DoLayout();
  }
  repaint();
  event->accept();
}

void TToolbarDock::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && FDragControl) {
    // Cleared before the layout, so the final order follows from the positions alone and the rule
    // for a dragged band no longer applies.
    FDragControl = nullptr;
    FDragHome.clear();
    unsetCursor();
    Realign();
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------

QWidget *TToolbarRegistryHost::CreateToolbarPanel(int tag, const QString &name, const QString &description) {
  auto *panel = new TToolbarPanel(MainWindow());
  panel->SetTag(tag);
  panel->SetName(name);
  // Without a dock the panel stays a child of the main window.
  if (FDock)
    panel->setParent(FDock);
  panel->SetDescription(description);
  return panel;
}

QWidget *TToolbarRegistryHost::CreateComponentToolbar(const QString &name, const QString &description) {
  auto *toolbar = new TComponentToolbar(MainWindow());
  toolbar->SetName(name);
  toolbar->SetDescription(description);
  if (FDock)
    toolbar->setParent(FDock);
  toolbar->SetInPalette(true);
  toolbar->SetActive(true);
  return toolbar;
}

QWidget *TToolbarRegistryHost::CreateDesignButton(QWidget *toolbar, const QString &kivoName, const QString &hint) {
  auto *button = new TKivoDesignButton(MainWindow());
  button->SetName(kivoName);
  button->SetKivoName(kivoName);
  button->SetImageBase(kivoName);
  button->SetGroupIndex(1);
  button->setToolTip(hint);
  button->setParent(toolbar);
  // setParent hides a widget, so show has to come after it.
  button->show();
  return button;
}

void TToolbarRegistryHost::SetToolbarActive(QWidget *panel, bool active) {
  // The cast yields null for a null pointer or another kind of widget, and the call then does
  // nothing. The two functions below work the same way.
  if (auto *p = qobject_cast<TToolbarPanel *>(panel))
    p->SetActive(active);
}

void TToolbarRegistryHost::LoadToolbarSettings(QWidget *panel) {
  if (auto *p = qobject_cast<TToolbarPanel *>(panel))
    p->LoadSettings();
}

void TToolbarRegistryHost::SaveToolbarSettings(QWidget *panel) {
  if (auto *p = qobject_cast<TToolbarPanel *>(panel))
    p->SaveSettings();
}
