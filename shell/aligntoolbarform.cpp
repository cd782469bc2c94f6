/*
 * Turns the alignment command table into one QAction per command and applies a triggered action to
 * the selection of the current designer. The constructor fills the action list, adds the form to
 * the context and then announces the toolbar module, whose toolbar takes its buttons from these
 * actions. The command code and image name travel as dynamic properties on each action, where
 * later methods read them back.
 */
#include "shell/aligntoolbarform.h"

#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "shell/aligntoolbar.h"
#include "shell/imagemanager.h"
#include "shell/toolbarcommand.h"
#include "shell/toolbarpanel.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvtrans.h"

#include <QAction>

namespace {
QString CategoryOf(TKideAlignGroup group) {
  switch (group) {
  case TKideAlignGroup::Order: return QStringLiteral("Order");
  case TKideAlignGroup::Tap: return QStringLiteral("Tap");
  default: return QStringLiteral("Alignment");
  }
}
} // namespace

TAlignmentPaletteForm *AlignmentPaletteForm() { return KideToolbar<TAlignmentPaletteForm>(); }

TAlignmentPaletteForm::TAlignmentPaletteForm(TKideContext *context, QWidget *parent)
    : QWidget(parent), FContext(context) {
  setObjectName(QStringLiteral("AlignmentPaletteForm"));
  for (const TKideAlignCommand &c : KivoPaletteCommands()) {
    const QString name = QString::fromLatin1(c.PaletteAction);
    // The buttons show only their images; the caption is the action's own name.
    auto *action = new QAction(name, this);
    action->setObjectName(name);
    action->setToolTip(QString::fromLatin1(c.PaletteHint));
    action->setProperty("tag", static_cast<int>(c.Code));
    action->setProperty("category", CategoryOf(c.Group));
    action->setProperty("imageName", QString::fromLatin1(c.ImageName));
    // The form is the context object, so the connection ends with it and the captured pointer is
    // not used afterwards.
    connect(action, &QAction::triggered, this, [this, action] {
      KivoGuard(KideCommandOwner(FContext), [this, action] { actnAlignmentExecute(action); });
    });
    alstAlignment.append(action);
  }
  FormTrans(this);
  FContext->AddToolbar(this, this);
  KideAnnounceAlignmentPalette();
}

TAlignmentPaletteForm::~TAlignmentPaletteForm() = default;

// Relies on the command table listing its codes in order from 1: code 1 gives index 0, while code
// 0 gives -1 and so null.
QAction *TAlignmentPaletteForm::Action(TKideAlign code) const {
  const int index = static_cast<int>(code) - 1;
  return index >= 0 && index < alstAlignment.size() ? alstAlignment[index] : nullptr;
}

void TAlignmentPaletteForm::ApplyGroupSettings() {
  for (QAction *action : alstAlignment) {
    const TKideAlignCommand *c = KivoAlignCommand(action->property("tag").toInt());
    if (c && c->Group == TKideAlignGroup::Order)
      action->setVisible(ShowOrderButtons);
    else if (c && c->Group == TKideAlignGroup::Tap)
      action->setVisible(ShowTapButtons);
  }
  // The separators are not actions, so the loop above misses them. Their pointers are null until a
  // toolbar is built and again once its widgets are destroyed.
  if (OrderSeparator)
    OrderSeparator->setVisible(ShowOrderButtons);
  if (TapSeparator)
    TapSeparator->setVisible(ShowTapButtons);
  // The buttons follow their actions at once; the toolbar then closes up around them.
  if (auto *panel = OrderSeparator ? qobject_cast<TToolbarPanel *>(OrderSeparator->parentWidget()) : nullptr)
    panel->LineUpControls();
}

void TAlignmentPaletteForm::UpdateImages() {
  for (QAction *action : alstAlignment)
    action->setIcon(KivoImageManagerButtonImage(action->property("imageName").toString()));
}

void TAlignmentPaletteForm::actnAlignmentExecute(QAction *sender) {
  TKivoDesigner *designer = KidePostPendingChanges(FContext);
  // Without a designer or a selection object the command ends quietly.
  if (!designer || !designer->Selection())
    return;
  designer->Selection()->AlignSelection(sender->property("tag").toInt());
}
