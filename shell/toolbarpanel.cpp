/*
 * Implements a toolbar that sits either directly on the dock or inside the palette and lines up
 * its child controls from left to right. FActive and FInPalette hold the wanted state, while the
 * parent widget decides actual membership: SetActive and SetInPalette reparent the toolbar, and
 * ParentChanged then reports leaving and joining to the palette. The float position is the
 * toolbar's place on the dock, stored so that it survives time spent hidden or in the palette.
 */
#include "shell/toolbarpanel.h"

#include "shell/toolbardock.h"
#include "shell/toolbarpalette.h"
#include "shell/toolbarpopup.h"

#include "kvcore/kvsettings.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

// Explicitly hidden controls take no place on a toolbar; everything else shows with it.
bool ExplicitlyHidden(const QWidget *w) {
  // A child of a hidden toolbar is not visible either, and a new widget counts as hidden until
  // shown. Testing both attributes picks out just the controls on which hide was called.
  return w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
}

} // namespace

TToolbarPanel::TToolbarPanel(QWidget *AOwner) : QFrame(AOwner) {
  setFrameShape(QFrame::NoFrame);
  setAttribute(Qt::WA_AlwaysShowToolTips);
  // An empty toolbar is one pixel wide. Controls go at the width less one, so the first lands at
  // 0.
  resize(1, 36);
  // Switched off until its state says otherwise: nothing shows before the settings load.
  hide();
  if (auto *dock = qobject_cast<TToolbarDock *>(AOwner))
    FDock = dock;
  // Qt's change event for the parent passed to the constructor cannot reach this class's override,
  // so the initial parent is handled by hand.
  ParentChanged();
}

TToolbarPanel::~TToolbarPanel() {
  if (TToolbarPalette *palette = FPalette.data()) {
    // Cleared first, so that the palette's Change passes over this half-destroyed panel while it
    // is still among the children.
    FPalette = nullptr;
    palette->PanelRemoved(this);
  }
}

// The name is also part of the settings section, so it has to be set before settings are loaded or
// saved.
void TToolbarPanel::SetName(const QString &name) {
  setObjectName(name);
  setWindowTitle(QString());
}

void TToolbarPanel::SetDescription(const QString &description) {
  FDescription = description;
  setToolTip(description);
  if (FPalette)
    FPalette->ChangeDescription(FPaletteID, description);
}

// FDock keeps the last dock known, even while the toolbar sits in the palette or elsewhere; the
// global dock is the fallback.
TToolbarDock *TToolbarPanel::Dock() const { return FDock ? FDock.data() : KivoToolbarDock(); }

bool TToolbarPanel::OnDock() const { return parentWidget() && parentWidget() == Dock(); }

// The live position counts only for an active toolbar on the dock, where the layout or a drag may
// have moved it. In the palette x() would be the offset inside the palette.
int TToolbarPanel::FloatLeft() const { return FActive && OnDock() ? x() : FFloatLeft; }

int TToolbarPanel::FloatTop() const { return FActive && OnDock() ? y() : FFloatTop; }

void TToolbarPanel::SetFloatLeft(int left) {
  FFloatLeft = left;
  if (FActive && !FInPalette)
    move(left, y());
}

void TToolbarPanel::SetFloatTop(int top) {
  FFloatTop = top;
  if (FActive && !FInPalette)
    move(x(), top);
}

void TToolbarPanel::RememberPosition() {
  // Without this test, a toolbar in the palette would overwrite its dock position with the
  // palette's fixed offset of 6, 28.
  if (OnDock()) {
    FFloatLeft = x();
    FFloatTop = y();
  }
}

void TToolbarPanel::MoveToRemembered() {
  TToolbarDock *dock = Dock();
  if (dock && parentWidget() != dock)
    setParent(dock);
  // Reparenting puts a widget at 0, 0 and hides it, so the move comes afterwards and callers still
  // have to show the toolbar.
  move(FFloatLeft, FFloatTop);
}

void TToolbarPanel::SetActive(bool active) {
  if (active == FActive)
    return;
  FActive = active;
  TToolbarDock *dock = Dock();
  if (active) {
    if (FInPalette) {
      if (TToolbarPalette *palette = dock ? dock->ToolbarPalette() : nullptr) {
        // Through ParentChanged this adds a tab and selects it.
        setParent(palette);
        // Which toolbar of the palette shows is the palette's choice.
        palette->Change();
      } else
        show();
    } else {
      MoveToRemembered();
      show();
    }
  } else {
    if (FInPalette) {
      hide();
      // Going back to the dock takes the tab out of the palette, while FInPalette stays set so
      // that switching on again returns the toolbar there.
      if (dock)
        setParent(dock);
    } else {
      // FActive is already false, so FloatLeft and FloatTop now answer from the stored values,
      // which have to be brought up to date here.
      RememberPosition();
      hide();
    }
  }
}

void TToolbarPanel::SetInPalette(bool inPalette) {
  if (inPalette == FInPalette)
    return;
  FInPalette = inPalette;
  // A toolbar that is switched off only notes the wish; SetActive picks the matching parent later.
  if (!FActive)
    return;
  TToolbarDock *dock = Dock();
  if (inPalette) {
    // Has to precede the reparenting, after which the dock position is lost.
    RememberPosition();
    if (TToolbarPalette *palette = dock ? dock->ToolbarPalette() : nullptr) {
      setParent(palette);
      palette->Change();
    }
  } else {
    MoveToRemembered();
    show();
  }
}

void TToolbarPanel::LoadSettings() {
  TKivoSettingsLock lock(QStringLiteral("Toolbar_") + objectName());
  SetActive(KivoSettings->ReadBool(QStringLiteral("Visible"), true));
  struct TDefaults {
    bool InPalette;
    int Left, Top;
  } defaults{true, 0, 0};
  // The two named toolbars start on the dock and others in the palette. A left of 11 equals the
  // grip width, so the band itself begins at 0.
  const bool fixed = objectName().compare(QLatin1String("TProjectToolbar"), Qt::CaseInsensitive) == 0 ||
                     objectName().compare(QLatin1String("TDesignerToolbar"), Qt::CaseInsensitive) == 0;
  if (objectName().compare(QLatin1String("TProjectToolbar"), Qt::CaseInsensitive) == 0)
    defaults = {false, 11, 2};
  else if (objectName().compare(QLatin1String("TDesignerToolbar"), Qt::CaseInsensitive) == 0)
    defaults = {false, 11, 34};
  SetInPalette(KivoSettings->ReadBool(QStringLiteral("InPalette"), defaults.InPalette));
  // A toolbar stored as switched off stays hidden on its band.
  if (!fixed && !FInPalette && FActive)
    show();
  // Positions come after SetInPalette because entering the palette stores the current dock
  // position and would overwrite them. In the palette they are only kept for a later return to the
  // dock.
  SetFloatLeft(KivoSettings->ReadInteger(QStringLiteral("FloatLeft"), defaults.Left));
  SetFloatTop(KivoSettings->ReadInteger(QStringLiteral("FloatTop"), defaults.Top));
}

void TToolbarPanel::SaveSettings() {
  TKivoSettingsLock lock(QStringLiteral("Toolbar_") + objectName());
  KivoSettings->WriteInteger(QStringLiteral("FloatLeft"), FloatLeft());
  KivoSettings->WriteInteger(QStringLiteral("FloatTop"), FloatTop());
  KivoSettings->WriteBool(QStringLiteral("Visible"), FActive);
  KivoSettings->WriteBool(QStringLiteral("InPalette"), FInPalette);
}

bool TToolbarPanel::event(QEvent *event) {
  if (event->type() == QEvent::ChildAdded) {
    QObject *child = static_cast<QChildEvent *>(event)->child();
    // The child may still be inside its own constructor, so only its widget flag is tested, not
    // its class.
    if (child->isWidgetType())
      ControlInserted(static_cast<QWidget *>(child));
  }
  return QFrame::event(event);
}

void TToolbarPanel::ControlInserted(QWidget *control) {
  if (ExplicitlyHidden(control) || control->isWindow())
    return;
  FMaxWidth = width();
  // The toolbar stays one pixel wider than its controls: from width 1, a control 24 wide goes to 0
  // and makes the width 25, and the next goes to 24. At height 36, a control 24 high gets top 6.
  control->move(FMaxWidth - 1, (height() - control->height()) / 2);
  FMaxWidth += control->width();
  resize(FMaxWidth, height());
}

// Rebuilds the row from nothing in child order, closing gaps left by hidden controls and taking up
// sizes changed since insertion.
void TToolbarPanel::LineUpControls() {
  int width = 1;
  for (QObject *child : children()) {
    if (!child->isWidgetType())
      continue;
    auto *w = static_cast<QWidget *>(child);
    if (ExplicitlyHidden(w) || w->isWindow())
      continue;
    w->move(width - 1, (height() - w->height()) / 2);
    width += w->width();
  }
  resize(width, height());
}

void TToolbarPanel::CenterControls() {
  // Hidden controls are centred too, so they are at the right height if shown later.
  for (QObject *child : children())
    if (child->isWidgetType()) {
      auto *w = static_cast<QWidget *>(child);
      w->move(w->x(), (height() - w->height()) / 2);
    }
}

void TToolbarPanel::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  FMaxWidth = width();
  // Inserting controls changes only the width, which does not affect vertical centring.
  if (event->oldSize().height() != event->size().height())
    CenterControls();
}

void TToolbarPanel::paintEvent(QPaintEvent *event) {
  // The style's panel colour is taken at every paint, so a theme change shows at once.
  // In the palette the toolbar sits on the style's tab pane instead.
  if (!FPalette) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
  }
  QFrame::paintEvent(event);
}

void TToolbarPanel::changeEvent(QEvent *event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::ParentChange)
    ParentChanged();
}

void TToolbarPanel::ParentChanged() {
  auto *palette = qobject_cast<TToolbarPalette *>(parentWidget());
  if (auto *dock = qobject_cast<TToolbarDock *>(parentWidget()))
    FDock = dock;
  // The old palette is left before a new one is joined, since both steps use the same FPaletteID.
  if (FPalette && FPalette != palette) {
    TToolbarPalette *old = FPalette;
    FPalette = nullptr;
    old->PanelRemoved(this);
  }
  if (palette && FPalette != palette) {
    // Set before the call, because the palette's Change only handles panels whose FPalette points
    // to it.
    FPalette = palette;
    if (palette->Dock())
      FDock = palette->Dock();
    palette->PanelInserted(this);
  }
}

void TToolbarPanel::contextMenuEvent(QContextMenuEvent *event) {
  ToolbarPopup()->PopupFor(this, event->globalPos());
  // Accepting keeps the event from reaching the palette, which would open the popup for itself as
  // well.
  event->accept();
}
