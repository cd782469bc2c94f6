/*
 * Implements the toolbar buttons, both those that trigger an action and those that place a
 * component class, and the procedures that create toolbar items. A left press remembers the Shift
 * state; a release over the button then starts or ends the creation mode through Chosen, while
 * pulling the mouse off the button starts a palette drag, which the page designer window follows
 * until a drop or Escape. Buttons of one group find each other through their common parent. An
 * image comes from the installed image procedure, the action's icon or a drawn glyph, in that
 * order.
 */
#include "shell/designbutton.h"

#include "context/ikidepagedesignerwindow.h"
#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "registry/kideregcomponent.h"
#include "shell/mainform.h"

#include "kvcore/kvtool.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

const QString KivoSelectionPointerName = QStringLiteral("SELECTIONPOINTER");

// May stay null; UpdateImage then goes on to the action's icon or a drawn glyph.
TKideButtonImageProc KivoButtonImageProc = nullptr;

namespace {

// Parent of the items made while there is no main form. It is empty until KivoToolbarItemOwner
// fills it, and again after the widget is deleted.
QPointer<QWidget> &ItemHolder() {
  static QPointer<QWidget> holder;
  return holder;
}

// True for the selection pointer and for buttons without a component name, such as those made for
// actions.
bool PlacesNothing(const TKivoDesignButton *b) {
  return b->KivoName().isEmpty() || b->KivoName().compare(KivoSelectionPointerName, Qt::CaseInsensitive) == 0;
}

// Looks at direct children only, so buttons in a nested widget do not belong to the group. Without
// a parent the list is empty.
QList<TKivoDesignButton *> ToolbarButtons(QWidget *toolbar) {
  QList<TKivoDesignButton *> buttons;
  if (toolbar)
    for (QObject *child : toolbar->children())
      if (auto *b = qobject_cast<TKivoDesignButton *>(child))
        buttons.append(b);
  return buttons;
}

// The two letters a glyph shows: the capitals of the name, or its first two letters.
QString GlyphLetters(const QString &imageBase) {
  // "TKivoTextBox" loses its T and then "Kivo", and "TextBox" gives "TB". "TLabel" becomes
  // "Label", which has one capital, and so gives "La". "Table" keeps its T, as a small letter
  // follows.
  QString name = imageBase;
  if (name.size() > 1 && name[0] == QLatin1Char('T') && name[1].isUpper())
    name.remove(0, 1);
  if (name.startsWith(QLatin1String("Kivo"), Qt::CaseInsensitive) && name.size() > 4)
    name.remove(0, 4);
  QString capitals;
  for (QChar c : name)
    if (c.isUpper() || c.isDigit())
      capitals.append(c);
  if (capitals.size() >= 2)
    return capitals.left(2);
  QString letters;
  for (QChar c : name)
    if (c.isLetterOrNumber() && letters.size() < 2)
      letters.append(letters.isEmpty() ? c.toUpper() : c.toLower());
  return letters.isEmpty() ? QStringLiteral("?") : letters;
}

// The points lie on a grid of 24 units: in a 48 pixel glyph the scale is 2 and the tip at (7, 3)
// lands on (14, 6).
void PaintPointer(QPainter &p, const QRectF &r, const QPalette &palette) {
  QPainterPath arrow;
  const double s = r.width() / 24.0;
  const QPointF o = r.topLeft();
  const QPointF pts[] = {{7, 3}, {7, 19}, {11, 15.5}, {14, 21.5}, {16.5, 20.3}, {13.6, 14.4}, {18.5, 14.4}};
  arrow.moveTo(o + pts[0] * s);
  for (size_t i = 1; i < std::size(pts); ++i)
    arrow.lineTo(o + pts[i] * s);
  arrow.closeSubpath();
  p.setPen(QPen(palette.color(QPalette::WindowText), 1.2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(palette.color(QPalette::Base));
  p.drawPath(arrow);
}

void PaintLetters(QPainter &p, const QRectF &r, const QString &imageBase) {
  static const QColor hues[] = {QColor(0x3a, 0x7b, 0xd5), QColor(0x2e, 0x9e, 0x6a), QColor(0xd9, 0x82, 0x2b),
                                QColor(0x8e, 0x5c, 0xc2), QColor(0xc9, 0x4a, 0x4a), QColor(0x2a, 0x9d, 0xb0),
                                QColor(0x6a, 0x7d, 0x8e), QColor(0xb0, 0x86, 0x1b)};
  // The hue depends on the name without regard to case, so a component keeps its colour however
  // its name is written.
  const QColor base = hues[qHash(imageBase.toLower()) % std::size(hues)];
  const QRectF box = r.adjusted(2, 2, -2, -2);
  QLinearGradient fill(box.topLeft(), box.bottomLeft());
  fill.setColorAt(0, base.lighter(125));
  fill.setColorAt(1, base.darker(110));
  p.setPen(QPen(base.darker(140), 1));
  p.setBrush(fill);
  p.drawRoundedRect(box, 3.5, 3.5);
  QFont f = p.font();
  f.setBold(true);
  // Half the box height, at least 7 pixels: a 24 pixel glyph has a box of 20 and letters of 10, a
  // 48 pixel one 44 and 22.
  f.setPixelSize(qMax(7, qRound(box.height() * 0.5)));
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(box, Qt::AlignCenter, GlyphLetters(imageBase));
}

QPixmap GlyphPixmap(const QString &imageBase, const QPalette &palette, int size, bool disabled) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QRectF r(0, 0, size, size);
  if (imageBase.compare(QLatin1String("SelectionPointer"), Qt::CaseInsensitive) == 0)
    PaintPointer(p, r, palette);
  else
    PaintLetters(p, r, imageBase);
  if (disabled) {
    // This mode paints the grey only where the glyph has drawn something; the surroundings stay
    // transparent.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(r, QColor(128, 128, 128, 150));
  }
  return pm;
}

// The line a separator draws along its right edge, etched as the style's frames are.
class TKivoSeparatorBevel : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    // With the size 5 by 26 given by KivoCreateToolbarSeparator, the dark line is in column 3 and
    // the light one in column 4, both from row 3 to row 22.
    const int x = width() - 2;
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(x, 3, x, height() - 4);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(x + 1, 3, x + 1, height() - 4);
  }
};

} // namespace

QIcon KivoGeneratedGlyph(const QString &imageBase, const QPalette &palette) {
  QIcon icon;
  for (int size : {24, 48}) {
    icon.addPixmap(GlyphPixmap(imageBase, palette, size, false), QIcon::Normal);
    icon.addPixmap(GlyphPixmap(imageBase, palette, size, true), QIcon::Disabled);
  }
  return icon;
}

TKivoDesignButton::TKivoDesignButton(QWidget *AOwner) : QToolButton(AOwner) {
  resize(34, 34);
  setAutoRaise(true);
  setIconSize(QSize(24, 24));
  // A click leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The action is not made the button's default action; the button passes its clicks on here and
  // copies the action's state in ActionChanged.
  connect(this, &QToolButton::clicked, this, [this] {
    if (FAction)
      FAction->trigger();
  });
  // The image comes with the name or the action set next; a button given neither gets
  // its glyph when it is first polished.
}

void TKivoDesignButton::SetName(const QString &name) {
  setObjectName(name);
  setText(QString());
}

void TKivoDesignButton::SetImageBase(const QString &imageBase) {
  FImageBase = imageBase;
  UpdateImage();
}

// Index 0 means no group: such a button cannot stay down.
void TKivoDesignButton::SetGroupIndex(int groupIndex) {
  FGroupIndex = groupIndex;
  setCheckable(groupIndex != 0);
  if (groupIndex == 0)
    setChecked(false);
}

void TKivoDesignButton::SetDown(bool down) {
  if (FGroupIndex == 0)
    down = false;
  if (down == isChecked())
    return;
  // A set without all-up always keeps one button down; only pressing another one
  // releases it.
  if (!down && !FAllowAllUp)
    return;
  setChecked(down);
  if (down)
    ReleaseGroupMates();
}

// Uses setChecked directly, because SetDown(false) refuses to release a button of a group without
// all-up.
void TKivoDesignButton::ReleaseGroupMates() {
  for (TKivoDesignButton *b : ToolbarButtons(parentWidget()))
    if (b != this && b->FGroupIndex == FGroupIndex && b->isChecked())
      b->setChecked(false);
}

// Qt calls this on a click in place of its own toggling. A click on the button that is down
// releases it only with all-up; otherwise it stays down.
void TKivoDesignButton::nextCheckState() {
  if (FGroupIndex == 0)
    return;
  if (!isChecked())
    SetDown(true);
  else if (FAllowAllUp)
    SetDown(false);
}

void TKivoDesignButton::SetAction(QAction *action) {
  // Drops just the connections from the old action to this button, so that its later changes no
  // longer reach it.
  if (FAction)
    disconnect(FAction, nullptr, this, nullptr);
  FAction = action;
  if (action) {
    connect(action, &QAction::changed, this, &TKivoDesignButton::ActionChanged);
    connect(action, &QAction::toggled, this, &TKivoDesignButton::ActionChanged);
    ActionChanged();
  }
  UpdateImage();
}

// Copies the action's state to the button. Visibility is compared with isHidden(), the button's
// own setting, since isVisible() is also false while the toolbar itself is not shown. The down
// state goes through SetDown, so an action that turns unchecked does not release the button of a
// group without all-up.
void TKivoDesignButton::ActionChanged() {
  if (!FAction)
    return;
  setEnabled(FAction->isEnabled());
  // A button not yet on a toolbar is a window of its own: showing it would open one.
  if (!isWindow() && FAction->isVisible() == isHidden())
    setVisible(FAction->isVisible());
  setToolTip(FAction->toolTip());
  if (FGroupIndex != 0 && FAction->isCheckable())
    SetDown(FAction->isChecked());
}

void TKivoDesignButton::UpdateImage() {
  QIcon icon;
  if (KivoButtonImageProc && !FImageBase.isEmpty())
    icon = KivoButtonImageProc(FImageBase);
  if (icon.isNull() && FAction)
    icon = FAction->icon();
  const bool generated = icon.isNull();
  if (generated) {
    // The glyph is named after the image base, else the action's text without its ampersands, else
    // the object name.
    QString base = FImageBase;
    if (base.isEmpty() && FAction)
      base = FAction->text().remove(QLatin1Char('&'));
    icon = KivoGeneratedGlyph(base.isEmpty() ? objectName() : base, palette());
  }
  // Remembered for changeEvent: a drawn glyph uses palette colours and has to be redrawn when they
  // change, while a supplied icon stays as it is.
  FGlyph = generated;
  setIcon(icon);
}

void TKivoDesignButton::changeEvent(QEvent *event) {
  QToolButton::changeEvent(event);
  if (FGlyph && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
    UpdateImage();
}

bool TKivoDesignButton::event(QEvent *event) {
  if (event->type() == QEvent::Polish && icon().isNull())
    UpdateImage();
  return QToolButton::event(event);
}

void TKivoDesignButton::mousePressEvent(QMouseEvent *event) {
  // Comes before the button check, so SaveOnMouseDown hears of presses of the other mouse buttons
  // too. Only the left one can begin a drag.
  DesignMouseDown(event->button(), event->modifiers());
  if (event->button() == Qt::LeftButton) {
    FPressed = true;
    FPaletteDragging = false;
    FPressScreen = event->globalPosition().toPoint();
  }
  QToolButton::mousePressEvent(event);
}

void TKivoDesignButton::mouseMoveEvent(QMouseEvent *event) {
  QToolButton::mouseMoveEvent(event);
  if (!FPressed || !(event->buttons() & Qt::LeftButton))
    return;
  const QPoint screen = event->globalPosition().toPoint();
  // Without a class to place or a window to receive it there is no drag, and the move remains an
  // ordinary one.
  const TKivoClassInfo *cls = PlacedClass();
  TKideContext *context = KideContext();
  IKidePageDesignerWindow *window = context ? context->PageDesignerWindow() : nullptr;
  if (!cls || !window)
    return;
  if (!FPaletteDragging) {
    // A drag needs both the platform's start distance and a pointer outside the button; a shaky
    // click within the button stays a click.
    if ((screen - FPressScreen).manhattanLength() < QApplication::startDragDistance() || hitButton(mapFromGlobal(screen)))
      return;
    FPaletteDragging = true;
    // Qt's setDown lifts the pressed look; the group state, kept by SetDown, does not change.
    setDown(false);
    // Escape reaches whoever has the focus: the button listens to the whole program.
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::DragCopyCursor);
  }
  KivoGuard(this, [&] { window->PaletteDragMove(cls, screen); });
}

bool TKivoDesignButton::eventFilter(QObject *watched, QEvent *event) {
  // Escape is consumed here, so the focused widget does not act on it as well. It cancels the drag
  // while the mouse button is still held.
  if (FPaletteDragging && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
    EndPaletteDrag(false, QPoint());
    return true;
  }
  return QToolButton::eventFilter(watched, event);
}

// Ends a drag once: the flag is cleared first, and a second call returns at once. The event filter
// and the override cursor are taken back before the window is looked for, so both go even when
// there is no window any more.
void TKivoDesignButton::EndPaletteDrag(bool drop, const QPoint &screen) {
  if (!FPaletteDragging)
    return;
  FPaletteDragging = false;
  FPressed = false;
  qApp->removeEventFilter(this);
  QApplication::restoreOverrideCursor();
  TKideContext *context = KideContext();
  IKidePageDesignerWindow *window = context ? context->PageDesignerWindow() : nullptr;
  const TKivoClassInfo *cls = PlacedClass();
  if (!window)
    return;
  KivoGuard(this, [&] {
    // A drop whose class can no longer be found is reported as a cancel, so the window still
    // learns that the drag is over.
    if (drop && cls)
      window->PaletteDragDrop(cls, screen);
    else
      window->PaletteDragCancel();
  });
}

void TKivoDesignButton::mouseReleaseEvent(QMouseEvent *event) {
  // After Escape both flags are already false when the release arrives. It lands here through
  // !FPressed, dragging is false, and EndPaletteDrag does nothing; after a real drag it drops at
  // the release position.
  if (event->button() == Qt::LeftButton && (FPaletteDragging || !FPressed)) {
    // The drag ended it (a drop or Escape): the release is no click.
    const bool dragging = FPaletteDragging;
    FPressed = false;
    setDown(false); // a button not down takes no click from the release
    QToolButton::mouseReleaseEvent(event);
    EndPaletteDrag(dragging, event->globalPosition().toPoint());
    return;
  }
  FPressed = false;
  // Only a press released over the button chooses it, as only that presses it down.
  const bool chosen = event->button() == Qt::LeftButton && !FKivoName.isEmpty() && hitButton(event->position().toPoint());
  // The base class first updates the down state and emits clicked, so Chosen starts with the
  // button already in its new state.
  QToolButton::mouseReleaseEvent(event);
  if (chosen)
    Chosen();
}

void TKivoDesignButton::DesignMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift) {
  // Chosen reads this at the release: Shift counts if it was held at the press, even if it was let
  // go in between.
  if (button == Qt::LeftButton)
    FPressShift = shift;
  if (SaveOnMouseDown)
    SaveOnMouseDown(this, button, shift);
}

// Null for buttons that place nothing, for a name that is not registered and while there is no
// component list. A null class rules out a drag and makes Chosen end the creation mode.
const TKivoClassInfo *TKivoDesignButton::PlacedClass() const {
  if (PlacesNothing(this) || !KivoComponentList)
    return nullptr;
  TKivoComponentReg *reg = KivoComponentList->Find(FKivoName);
  return reg ? reg->ComponentClass() : nullptr;
}

void TKivoDesignButton::Chosen() {
  TKideContext *context = KideContext();
  if (!context)
    return;
  if (const TKivoClassInfo *cls = PlacedClass())
    context->StartCreation(cls, FPressShift.testFlag(Qt::ShiftModifier));
  else
    context->EndCreationMode(true);
}

// Presses the first button of the same group that places nothing, normally the selection pointer;
// its SetDown then releases this one. Buttons without a component name leave their group alone.
void TKivoDesignButton::UnPush() {
  if (FKivoName.isEmpty())
    return;
  for (TKivoDesignButton *b : ToolbarButtons(parentWidget()))
    if (b->FGroupIndex == FGroupIndex && PlacesNothing(b)) {
      b->SetDown(true);
      return;
    }
}

// Gives new items a parent before they are put on a toolbar: the main form, or a hidden widget
// made on demand while there is no form.
QWidget *KivoToolbarItemOwner() {
  if (TMainForm *form = MainForm())
    return form;
  if (!ItemHolder())
    ItemHolder() = new QWidget;
  return ItemHolder();
}

QWidget *KivoCreateToolbarButton(QAction *action, const QString &imageName, int tag, int groupIndex) {
  auto *button = new TKivoDesignButton(KivoToolbarItemOwner());
  button->setProperty("tag", tag);
  button->SetImageBase(imageName);
  // The sign of groupIndex carries the all-up choice: -3 is group 3 with all buttons allowed up, 3
  // is group 3 with one kept down, 0 is no group. Both settings must precede SetAction, which may
  // already press the button according to its action.
  button->SetAllowAllUp(groupIndex < 0);
  button->SetGroupIndex(std::abs(groupIndex));
  button->SetAction(action);
  button->setText(QString());
  // An empty component name keeps a click from reaching Chosen, so the button just triggers its
  // action.
  button->SetKivoName(QString());
  return button;
}

QWidget *KivoCreateToolbarSeparator(bool drawLine) {
  auto *panel = new QFrame(KivoToolbarItemOwner());
  panel->setFrameShape(QFrame::NoFrame);
  panel->resize(8, 26);
  if (drawLine) {
    auto *bevel = new TKivoSeparatorBevel(panel);
    // The line takes the left 5 of the 8 pixels, which leaves a gap of 3 to the next item.
    bevel->setGeometry(0, 0, 5, 26);
  }
  return panel;
}

void DesignButtonsStart() {
  CreateToolbarButtonProc = KivoCreateToolbarButton;
  CreateToolbarSeparatorProc = KivoCreateToolbarSeparator;
}

void DesignButtonsStop() {
  CreateToolbarButtonProc = nullptr;
  CreateToolbarSeparatorProc = nullptr;
  // Items still parented to the holder are deleted with it. The pointer becomes null, so a later
  // request would make a new holder.
  delete ItemHolder().data();
}
