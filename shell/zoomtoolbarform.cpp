/*
 * Runs the zoom commands against the current page designer and shows that designer's factor and
 * tool state in the controls. The constructor makes the actions first, then the menu built from
 * them, then the editable box, and last adds the toolbar to the context. Input goes from an
 * action, the button or the box through Run to a handler, which changes the designer or its view;
 * the After methods carry the designer's state back into the controls. Handlers look the designer
 * up when they run and cope with there being none.
 */
#include "shell/zoomtoolbarform.h"

#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "shell/comboboxevents.h"
#include "shell/imagemanager.h"
#include "shell/menumerge.h"
#include "shell/toolbarcommand.h"
#include "shell/zoomtoolbar.h"

#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvdesignerview.h"
#include "kvcore/kvtrans.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {
constexpr int FixedFactors[] = {25, 50, 75, 100, 150, 200, 400, 800};
} // namespace

TZoomToolbarForm *ZoomToolbarForm() { return KideToolbar<TZoomToolbarForm>(); }

// Rounds to one decimal and drops a trailing ".0", so 66.67 gives "66.7" and 100 gives "100".
// Whole factors thus read exactly like the list entries, which ShowFactor relies on to find them.
QString KivoZoomText(double factor) {
  QString text = QString::number(factor, 'f', 1);
  if (text.endsWith(QLatin1String(".0")))
    text.chop(2);
  return text;
}

// Tries the C locale's number format first and the user's locale second, so "62.5" is read
// everywhere and "62,5" where the comma is the decimal sign. The text "nan" or "inf" parses as a
// number, hence the check for finite values. The fallback is clamped like typed input.
double KivoZoomFromText(const QString &text, double fallback) {
  const QString t = text.trimmed();
  bool ok = false;
  double value = t.toDouble(&ok);
  if (!ok)
    value = QLocale().toDouble(t, &ok);
  if (!ok || !std::isfinite(value))
    value = fallback;
  return std::clamp(value, KivoMinZoom, KivoMaxZoom);
}

TZoomToolbarForm::TZoomToolbarForm(TKideContext *context, QWidget *parent) : QWidget(parent), FContext(context) {
  setObjectName(QStringLiteral("ZoomToolbarForm"));
  using F = TZoomToolbarForm;
  // The order of the NewAction calls is the order of the commands in the menu, because each call
  // appends to alstZoom and CreateMenu walks that list.
  actnZoomTool = NewAction("actnZoomTool", QStringLiteral("Zoom Tool"), QStringLiteral("Zoom Tool"), "ZoomTool",
                           &F::actnZoomToolExecute);
  // The toolbar's button and the menu item show whether the tool is on.
  actnZoomTool->setCheckable(true);
  actnZoomIn =
      NewAction("actnZoomIn", QStringLiteral("Zoom In"), QStringLiteral("Zoom In"), "ZoomIn", &F::actnZoomInExecute);
  actnZoomOut = NewAction("actnZoomOut", QStringLiteral("Zoom Out"), QStringLiteral("Zoom Out"), "ZoomOut",
                          &F::actnZoomOutExecute);
  actnZoomSelected = NewAction("actnZoomSelected", QStringLiteral("Zoom Selected"),
                               QStringLiteral("Zoom to Selected Objects"), "ZoomSelected", &F::actnZoomSelectedExecute);
  // Stays disabled until AfterSelectionChange finds a designer with something selected.
  actnZoomSelected->setEnabled(false);
  actnZoomPageWidth = NewAction("actnZoomPageWidth", QStringLiteral("Page Width"), QStringLiteral("Zoom to Page Width"),
                                "ZoomPageWidth", &F::actnZoomPageWidthExecute);
  actnZoomToPage = NewAction("actnZoomToPage", QStringLiteral("Whole Page"), QStringLiteral("Zoom to Whole Page"),
                             "ZoomPage", &F::actnZoomWholePageExecute);

  ZoomToolBtn = new QToolButton(this);
  ZoomToolBtn->setObjectName(QStringLiteral("ZoomToolBtn"));
  ZoomToolBtn->setAutoRaise(true);
  ZoomToolBtn->setCheckable(true);
  ZoomToolBtn->setFixedSize(26, 26);
  ZoomToolBtn->setToolTip(QStringLiteral("Zoom Tool"));
  // Listens to clicked rather than toggled: setChecked in AfterZoomToolChange does not emit
  // clicked, so showing the tool's state cannot switch the tool again.
  connect(ZoomToolBtn, &QToolButton::clicked, this, [this] { Run([this] { actnZoomToolExecute(); }); });

  CreateMenu();
  FormTrans(this);
  // Their tips are made of a translated text, so they are set once it is translated.
  for (QAction *item : ZoomValueItems)
    item->setToolTip(Trans(QStringLiteral("Zoom %1%")).arg(item->property("tag").toInt()));
  CreateZoomBox();
  FContext->AddToolbar(this, this);
  KideAnnounceZoomToolbar();
}

TZoomToolbarForm::~TZoomToolbarForm() = default;

void TZoomToolbarForm::Run(const std::function<void()> &fn) { KivoGuard(KideCommandOwner(FContext), fn); }

void TZoomToolbarForm::CreateZoomBox() {
  if (ZoomCB)
    return;
  ZoomCB = new QComboBox(this);
  ZoomCB->setObjectName(QStringLiteral("ZoomCB"));
  ZoomCB->setEditable(true);
  // A typed factor is a command, never a new list entry.
  ZoomCB->setInsertPolicy(QComboBox::NoInsert);
  // What the user typed is what counts: "5" must not be completed to a listed "50".
  ZoomCB->setCompleter(nullptr);
  // 57 pixels, or what the widest factor needs in the font of this screen.
  ZoomCB->setFixedWidth(std::max(57, ZoomCB->fontMetrics().horizontalAdvance(QStringLiteral("1600.0")) + 34));
  ZoomCB->setToolTip(Trans(QStringLiteral("Zoom")));
  for (int factor : FixedFactors)
    ZoomCB->addItem(QString::number(factor));
  // Index 2 is the entry 75, a starting value that stands until ShowFactor or AfterPageChange
  // writes the box.
  ZoomCB->setCurrentIndex(2);
  // Key and focus events can arrive at the inner line edit or at the box itself, so the filter
  // sits on both.
  ZoomCB->lineEdit()->installEventFilter(this);
  ZoomCB->installEventFilter(this);
  // The activated signal comes from a choice by the user, even of the entry already current, and
  // not from setCurrentIndex. ShowFactor can therefore move the index without starting another
  // zoom.
  connect(ZoomCB, qOverload<int>(&QComboBox::activated), this, [this](int) {
    Run([this] {
      ZoomCBCloseUp();
      ZoomCBChange();
    });
  });
}

QAction *TZoomToolbarForm::NewAction(const char *name, const QString &caption, const QString &hint,
                                     const char *imageName, void (TZoomToolbarForm::*handler)()) {
  auto *action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setToolTip(hint);
  action->setProperty("category", QStringLiteral("Zoom"));
  action->setProperty("imageName", QString::fromLatin1(imageName));
  // Setting the check mark from code does not emit triggered, so AfterZoomToolChange can update a
  // checkable action without running its handler.
  connect(action, &QAction::triggered, this, [this, handler] { Run([this, handler] { (this->*handler)(); }); });
  alstZoom.append(action);
  return action;
}

QAction *TZoomToolbarForm::NewValueItem(int factor) {
  auto *item = Zoom1->addAction(QStringLiteral("%1%").arg(factor));
  item->setObjectName(QStringLiteral("N%11").arg(factor));
  // The factor travels as a number in this property, for the tip and for actnZoomValueExecute, so
  // neither has to parse the item's text.
  item->setProperty("tag", factor);
  connect(item, &QAction::triggered, this, [this, item] { Run([this, item] { actnZoomValueExecute(item); }); });
  ZoomValueItems.append(item);
  return item;
}

// Must run after the NewAction calls, which fill alstZoom, and must create Zoom1 before
// NewValueItem adds to it.
void TZoomToolbarForm::CreateMenu() {
  menuZoom = new QMenuBar(this);
  menuZoom->setObjectName(QStringLiteral("menuZoom"));
  // Adding a menu to a menu bar does not hand over ownership; the form owns Zoom1 as its parent.
  Zoom1 = new QMenu(QStringLiteral("&Zoom"), this);
  Zoom1->setObjectName(QStringLiteral("Zoom1"));
  KivoSetMenuGroupIndex(Zoom1->menuAction(), 20);
  menuZoom->addMenu(Zoom1);
  // An item of an action is that action, as in the other toolbars' menus.
  ZoomTool1 = actnZoomTool;
  ZoomIn1 = actnZoomIn;
  ZoomOut1 = actnZoomOut;
  ZoomSelected1 = actnZoomSelected;
  PageWidth1 = actnZoomPageWidth;
  WholePage1 = actnZoomToPage;
  for (QAction *action : alstZoom)
    Zoom1->addAction(action);
  N251 = NewValueItem(25);
  N501 = NewValueItem(50);
  N751 = NewValueItem(75);
  N1001 = NewValueItem(100);
  N1501 = NewValueItem(150);
  N2001 = NewValueItem(200);
  N4001 = NewValueItem(400);
  N8001 = NewValueItem(800);
}

// Covers the commands in alstZoom; the fixed percentages are kept in ZoomValueItems and get no
// icon.
void TZoomToolbarForm::UpdateImages() {
  for (QAction *action : alstZoom)
    action->setIcon(KivoImageManagerButtonImage(action->property("imageName").toString()));
}

bool TZoomToolbarForm::eventFilter(QObject *watched, QEvent *event) {
  QComboBox *const edited = KivoComboBoxOfEvent(watched, event);
  const bool box = edited && edited == ZoomCB;
  if (box && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Run([this] { ZoomEditExit(); });
      // The key ends here, so the combo box does not also run its own Return handling on the text
      // just applied.
      return true;
    }
  }
  // Leaving the box applies what was typed; leaving it untouched changes nothing, so
  // focus moving to another page's designer cannot carry this page's factor over.
  if (box && event->type() == QEvent::FocusOut && ZoomCB->lineEdit()->isModified())
    Run([this] { ZoomEditExit(); });
  return QWidget::eventFilter(watched, event);
}

void TZoomToolbarForm::ShowFactor(const TKivoDesigner *designer) {
  if (!ZoomCB)
    return;
  // The box's item is the one its text names: a box left untouched then finds nothing to
  // choose when its editing ends, and zooms nothing of its own accord.
  const QString text = KivoZoomText(designer->ZoomFactor());
  // The index goes first because changing it rewrites the edit text. For 66.7 findText returns -1,
  // which empties the text, and the next line puts "66.7" in; for 100 the index becomes 3.
  ZoomCB->setCurrentIndex(ZoomCB->findText(text));
  ZoomCB->setEditText(text);
  ZoomCB->lineEdit()->setModified(false);
}

// Applies the box's text, whether Return, loss of focus or a list choice brought it. Unreadable
// text falls back to the designer's own factor, so "abc" at 150 sets 150 again and the box returns
// to "150".
void TZoomToolbarForm::ZoomEditExit() {
  TKivoDesigner *designer = FContext->CurrentDesigner();
  if (!designer || !ZoomCB)
    return;
  const double value = KivoZoomFromText(ZoomCB->currentText(), designer->ZoomFactor());
  designer->SetZoomFactor(value);
  // The designer's broadcast writes the factor back; a box whose text asked for the
  // factor already set gets it back all the same.
  ShowFactor(designer);
}

void TZoomToolbarForm::ZoomCBCloseUp() { FJustSelected = true; }

void TZoomToolbarForm::ZoomCBChange() {
  if (!FJustSelected)
    return;
  // Cleared before the factor is applied, so a failure there cannot leave the flag set for a later
  // call.
  FJustSelected = false;
  ZoomEditExit();
}

// Text typed but not yet applied is overwritten here, not applied to the new page. With no
// designer the box is disabled, blank and marked unmodified, so losing focus later applies
// nothing.
void TZoomToolbarForm::AfterPageChange() {
  if (!ZoomCB)
    return;
  if (TKivoDesigner *designer = FContext->CurrentDesigner()) {
    ZoomCB->setEnabled(true);
    ShowFactor(designer);
  } else {
    ZoomCB->setEnabled(false);
    ZoomCB->setCurrentIndex(-1);
    ZoomCB->setEditText(QString());
    ZoomCB->lineEdit()->setModified(false);
  }
  // The zoom tool's state belongs to the designer, so a change of page can change it too.
  AfterZoomToolChange();
}

void TZoomToolbarForm::AfterZoomChange() {
  if (TKivoDesigner *designer = FContext->CurrentDesigner())
    ShowFactor(designer);
}

void TZoomToolbarForm::AfterZoomToolChange() {
  if (TKivoDesigner *designer = FContext->CurrentDesigner()) {
    ZoomToolBtn->setChecked(designer->ZoomTool());
    actnZoomTool->setChecked(designer->ZoomTool());
  }
}

// A designer may have no selection object, which counts as nothing selected. Without a designer
// the enabled state stays as it was, and the command itself then does nothing.
void TZoomToolbarForm::AfterSelectionChange() {
  if (TKivoDesigner *designer = FContext->CurrentDesigner())
    actnZoomSelected->setEnabled(designer->Selection() && designer->Selection()->Count() > 0);
}

// A checkable action has already flipped its mark when triggered arrives. The new state is
// therefore taken from the designer, not from the mark, and without a designer the flip is undone.
void TZoomToolbarForm::actnZoomToolExecute() {
  if (TKivoDesigner *designer = FContext->CurrentDesigner())
    designer->SetZoomTool(!designer->ZoomTool());
  else
    actnZoomTool->setChecked(false);
}

void TZoomToolbarForm::actnZoomInExecute() {
  // ZoomIn needs a position, and a command from a button or menu has none, so the view's centre
  // values are passed.
  if (TKivoDesigner *designer = FContext->CurrentDesigner())
    designer->View()->ZoomIn(designer->View()->CenterWidth(), designer->View()->CenterHeight());
}

void TZoomToolbarForm::actnZoomOutExecute() {
  if (TKivoDesigner *designer = FContext->CurrentDesigner())
    designer->View()->ZoomOut();
}

void TZoomToolbarForm::actnZoomSelectedExecute() {
  if (TKivoDesigner *designer = FContext->CurrentDesigner())
    designer->View()->ZoomSelected();
}

void TZoomToolbarForm::actnZoomPageWidthExecute() {
  if (TKivoDesigner *designer = FContext->CurrentDesigner())
    designer->View()->ZoomPageWidth();
}

void TZoomToolbarForm::actnZoomWholePageExecute() {
  if (TKivoDesigner *designer = FContext->CurrentDesigner())
    designer->View()->ZoomPage();
}

void TZoomToolbarForm::actnZoomValueExecute(QAction *sender) {
  if (TKivoDesigner *designer = FContext->CurrentDesigner()) {
    // The tag is the percentage itself: the item for 150 sets the factor 150. The box is not
    // touched here; it follows through AfterZoomChange.
    designer->SetZoomFactor(sender->property("tag").toInt());
  }
}
