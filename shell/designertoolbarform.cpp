/*
 * Owns the page designer's switches as actions, with a menu and speed buttons that lead to the
 * same handlers. A handler flips one global setting and calls SwitchChanged, which brings the
 * check marks in line, saves, and repaints the current page designer where asked. The settings are
 * the only state: the marks are derived from them and never read back. Pictures are not set on
 * construction but by UpdateImages.
 */
#include "shell/designertoolbarform.h"

#include "context/ikidemainwindow.h"
#include "context/ikidepreferences.h"
#include "context/kidecontext.h"
#include "context/kidedesignerprefs.h"
#include "context/kideguard.h"
#include "shell/designertoolbar.h"
#include "shell/imagemanager.h"
#include "shell/menumerge.h"

#include "kvcore/components/kvstyle.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvtrans.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

// Clears itself when the form is destroyed, so DesignerToolbarForm() then returns null and not a
// dangling pointer.
QPointer<TDesignerToolbarForm> GForm;

// The grid styles the switch moves between: lines shown, and no grid.
constexpr int GridShown = 0;
// Any style other than this one counts as a grid when the switch is pressed, but only GridShown
// sets the check mark.
constexpr int GridHidden = 3;

} // namespace

TDesignerToolbarForm *DesignerToolbarForm() { return GForm.data(); }

TDesignerToolbarForm::TDesignerToolbarForm(TKideContext *context, QWidget *parent) : QWidget(parent), FContext(context) {
  setObjectName(QStringLiteral("DesignerToolbarForm"));
  menuDesigner = new QMenuBar(this);
  menuDesigner->setObjectName(QStringLiteral("menuDesigner"));
  Designer1 = new QMenu(QStringLiteral("&Designer"), this);
  Designer1->setObjectName(QStringLiteral("Designer1"));
  menuDesigner->addMenu(Designer1);

  using F = TDesignerToolbarForm;
  // Both names point to one action, so the toolbar button and the menu item share its check mark
  // and enabled state. Changing either name's action changes both.
  actnActivateGrid = ShowGrid1 = NewAction("actnActivateGrid", QStringLiteral("Show &Grid"),
                                           QStringLiteral("Activate Grid"), "ActivateGrid", &F::actnActivateGridExecute, true);
  actnSnapToGrid = SnapToGrid1 = NewAction("actnSnapToGrid", QStringLiteral("&Snap To Grid"),
                                           QStringLiteral("Snap To Grid"), "SnapToGrid", &F::actnSnapToGridExecute, true);
  actnGridOnTop = GridonTop1 = NewAction("actnGridOnTop", QStringLiteral("Grid On &Top"), QStringLiteral("Grid On Top"),
                                         "GridOnTop", &F::actnGridOnTopExecute, true);
  actnBandHeaders = ShowBandHeaders1 =
      NewAction("actnBandHeaders", QStringLiteral("Show Band &Headers"), QStringLiteral("Always Show Band Headers"),
                "BandHeaders", &F::actnBandHeadersExecute, true);
  actnDisplayRulers = ShowRulers1 = NewAction("actnDisplayRulers", QStringLiteral("Show &Rulers"),
                                              QStringLiteral("Show Rulers"), "DisplayRulers", &F::actnDisplayRulersExecute, true);
  actnDisplayWaste = ShowWasteArea1 =
      NewAction("actnDisplayWaste", QStringLiteral("Show &Waste Area"), QStringLiteral("Show Waste Area"), "DisplayWaste",
                &F::actnDisplayWasteExecute, true);
  actnShowGuides = ShowGuides1 = NewAction("actnShowGuides", QStringLiteral("Alignment G&uides"),
                                           QStringLiteral("Alignment Guides"), "AlignGuides", &F::actnShowGuidesExecute, true);
  // Not checkable, as it opens a dialog. NewAction also puts it in the menu, from which it is
  // taken out below; it stays in alstDesigner, so UpdateImages still gives it a picture.
  actnPreferences = NewAction("actnPreferences", QStringLiteral("Preferences"), QStringLiteral("Preferences"),
                              "Preferences", &F::actnPreferencesExecute, false);
  // The preferences are no switch and have no item in the menu.
  Designer1->removeAction(actnPreferences);

  butnActivateGrid = NewSpeedButton("butnActivateGrid", actnActivateGrid, &F::actnActivateGridExecute);
  butnSnapToGrid = NewSpeedButton("butnSnapToGrid", actnSnapToGrid, &F::actnSnapToGridExecute);
  butnGridOnTop = NewSpeedButton("butnGridOnTop", actnGridOnTop, &F::actnGridOnTopExecute);
  butnBandHeaders = NewSpeedButton("butnBandHeaders", actnBandHeaders, &F::actnBandHeadersExecute);
  butnDisplayRulers = NewSpeedButton("butnDisplayRulers", actnDisplayRulers, &F::actnDisplayRulersExecute);
  butnDisplayWaste = NewSpeedButton("butnDisplayWaste", actnDisplayWaste, &F::actnDisplayWasteExecute);
  butnShowGuides = NewSpeedButton("butnShowGuides", actnShowGuides, &F::actnShowGuidesExecute);
  butnPreferences = NewSpeedButton("butnPreferences", actnPreferences, &F::actnPreferencesExecute);
  butnPreferences->setToolTip(QStringLiteral("Edit Preferences"));

  FormTrans(this);
  // Set only after the actions and buttons exist, because users of DesignerToolbarForm() read
  // those members without testing them for null.
  GForm = this;
  KideAnnounceDesignerToolbar();
  UpdateChecks();
  UpdateCommands();
}

TDesignerToolbarForm::~TDesignerToolbarForm() = default;

// Makes an action, binds it to its handler and enters it in both the action list and the menu.
// Menu order is therefore the order of the calls. The imageName property is kept on the action for
// UpdateImages to read later.
QAction *TDesignerToolbarForm::NewAction(const char *name, const QString &caption, const QString &hint,
                                         const char *imageName, void (TDesignerToolbarForm::*handler)(), bool toggle) {
  auto *action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setProperty("category", QStringLiteral("Designer"));
  action->setProperty("imageName", QString::fromLatin1(imageName));
  action->setToolTip(hint);
  action->setCheckable(toggle);
  // Qt flips a checkable action's mark before it emits triggered; the handler then flips the
  // setting, and UpdateChecks sets the mark from it. Since setChecked emits toggled but not
  // triggered, that update does not run the handler again.
  connect(action, &QAction::triggered, this, [this, handler] { KivoGuard(Owner(), [this, handler] { (this->*handler)(); }); });
  alstDesigner.append(action);
  Designer1->addAction(action);
  return action;
}

// The button calls the handler itself and does not trigger the action, so the action's mark moves
// only through UpdateChecks. For the same reason a disabled action does not stop the button. The
// tooltip is copied once, and later changes to the action's hint do not reach it.
QToolButton *TDesignerToolbarForm::NewSpeedButton(const char *name, QAction *action,
                                                  void (TDesignerToolbarForm::*handler)()) {
  auto *button = new QToolButton(this);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoRaise(true);
  button->setFixedSize(26, 26);
  button->setToolTip(action->toolTip());
  connect(button, &QToolButton::clicked, this, [this, handler] { KivoGuard(Owner(), [this, handler] { (this->*handler)(); }); });
  return button;
}

// Gives null without a context or a main window, so callers must accept a null owner.
QWidget *TDesignerToolbarForm::Owner() const {
  IKideMainWindow *window = FContext ? FContext->MainWindow() : nullptr;
  return window ? window->Window() : nullptr;
}

// Writes the marks from the global settings and changes no setting, so it can be called at any
// time after the actions are made.
void TDesignerToolbarForm::UpdateChecks() {
  const std::pair<QAction *, bool> checks[] = {
      {actnActivateGrid, GridStyle == GridShown}, {actnSnapToGrid, SnapToGrid},
      {actnGridOnTop, DrawGridOnTop},             {actnBandHeaders, AlwaysShowHeaders},
      {actnDisplayRulers, DisplayRulers},         {actnDisplayWaste, DisplayWasteArea},
      {actnShowGuides, ShowGuides}};
  for (const auto &[action, checked] : checks)
    action->setChecked(checked);
}

void TDesignerToolbarForm::UpdateCommands() { actnPreferences->setEnabled(FContext->Preferences() != nullptr); }

void TDesignerToolbarForm::UpdateImages() {
  for (QAction *action : alstDesigner)
    action->setIcon(KivoImageManagerButtonImage(action->property("imageName").toString()));
}

// Call it after the setting has been flipped, since the marks and the saved values are both taken
// from the globals. Without a preferences object the toggles are written directly, so a switch is
// still stored. A missing designer only skips the repaint.
void TDesignerToolbarForm::SwitchChanged(bool repaint) {
  // The check marks follow at once, also when a shortcut ran the switch.
  UpdateChecks();
  if (IKidePreferences *preferences = FContext->Preferences())
    preferences->SavePreferences();
  else
    KideWriteDesignerToggles();
  if (TKivoDesigner *designer = FContext->CurrentDesigner(); designer && repaint)
    designer->update();
}

void TDesignerToolbarForm::actnActivateGridExecute() {
  // Style 3 becomes 0, and every other style becomes 3. A style of 1 thus goes to 3 and then to 0;
  // it does not come back.
  GridStyle = GridStyle == GridHidden ? GridShown : GridHidden;
  SwitchChanged(true);
}

void TDesignerToolbarForm::actnSnapToGridExecute() {
  SnapToGrid = !SnapToGrid;
  // Passes false: snapping changes no drawn setting, so the page is not repainted.
  SwitchChanged(false);
}

void TDesignerToolbarForm::actnGridOnTopExecute() {
  DrawGridOnTop = !DrawGridOnTop;
  SwitchChanged(true);
}

void TDesignerToolbarForm::actnBandHeadersExecute() {
  AlwaysShowHeaders = !AlwaysShowHeaders;
  SwitchChanged(true);
}

void TDesignerToolbarForm::actnDisplayRulersExecute() {
  DisplayRulers = !DisplayRulers;
  SwitchChanged(true);
}

void TDesignerToolbarForm::actnDisplayWasteExecute() {
  DisplayWasteArea = !DisplayWasteArea;
  SwitchChanged(true);
}

void TDesignerToolbarForm::actnShowGuidesExecute() {
  ShowGuides = !ShowGuides;
  SwitchChanged(false);
}

void TDesignerToolbarForm::actnPreferencesExecute() {
  // Tested here as well as in UpdateCommands, because the speed button and its shortcut entry get
  // here without the action's enabled state.
  IKidePreferences *preferences = FContext->Preferences();
  if (!preferences)
    return;
  preferences->ShowDialog(Owner());
  if (TKivoDesigner *designer = FContext->CurrentDesigner()) {
    // The pen is copied and only its colour replaced, so width and line style stay as the designer
    // had them. GridColor is read after ShowDialog returns, to pick up a colour chosen there.
    QPen pen = designer->GridPen();
    pen.setColor(KivoColorToQColor(GridColor));
    designer->SetGridPen(pen);
  }
  // The dialog may have changed the switches' settings too, so the marks are read again.
  UpdateChecks();
}
