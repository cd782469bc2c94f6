/*
 * Builds the line toolbar's two boxes and carries values both ways between them and the selection.
 * AfterPropertiesModified reads the selection's line and sets the boxes; a choice by the user goes
 * through Run to LineWidthCBChange or LineStyleCBChange, which set the line through the selection
 * commands. Initialize has to fill the width box before an item can be shown in it. The item
 * positions tie all this together: hairline first, the point widths from the LineWidths table,
 * then none.
 */
#include "shell/linetoolbarform.h"

#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "shell/linecombobox.h"
#include "shell/linetoolbar.h"
#include "shell/toolbarcommand.h"

#include "kvcore/components/kvstyle.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvtrans.h"

namespace {
constexpr int HairlineType = 1; // the width counts in device pixels
constexpr int PointsType = 0;
} // namespace

TLineEditorForm *LineEditorForm() { return KideToolbar<TLineEditorForm>(); }

TLineEditorForm::TLineEditorForm(TKideContext *context, QWidget *parent) : QWidget(parent), FContext(context) {
  setObjectName(QStringLiteral("LineEditorForm"));
  // Runs before the boxes exist, so CreateControls translates their texts itself.
  FormTrans(this);
  CreateControls();
  FContext->AddToolbar(this, this);
  KideAnnounceLineToolbar();
}

TLineEditorForm::~TLineEditorForm() = default;

void TLineEditorForm::Run(const std::function<void()> &fn) { KivoGuard(KideCommandOwner(FContext), fn); }

void TLineEditorForm::CreateControls() {
  // The checks on both boxes let the constructor and Initialize each call this without making a
  // box twice.
  if (!LineStyleCB) {
    LineStyleCB = new TLineComboBox(TLineComboBox::TKind::Style, this);
    LineStyleCB->setObjectName(QStringLiteral("LineStyleCB"));
    LineStyleCB->setToolTip(Trans(QStringLiteral("Line Style")));
    // The style names are the pen styles' own; the box shows only their lines.
    LineStyleCB->addItems({Trans(QStringLiteral("Solid")), Trans(QStringLiteral("Dash")), Trans(QStringLiteral("Dot")),
                           Trans(QStringLiteral("DashDot")), Trans(QStringLiteral("DashDotDot"))});
    LineStyleCB->setCurrentIndex(-1);
    LineStyleCB->setEnabled(false);
    // Only a choice of the user's sets anything; showing the selection's line does not.
    connect(LineStyleCB, qOverload<int>(&QComboBox::activated), this, [this] { Run([this] { LineStyleCBChange(); }); });
  }
  if (!LineWidthCB) {
    LineWidthCB = new TLineComboBox(TLineComboBox::TKind::Width, this);
    LineWidthCB->setObjectName(QStringLiteral("LineWidthCB"));
    LineWidthCB->setToolTip(Trans(QStringLiteral("Line Width")));
    LineWidthCB->setMaxVisibleItems(12);
    LineWidthCB->setEnabled(false);
    connect(LineWidthCB, qOverload<int>(&QComboBox::activated), this, [this] { Run([this] { LineWidthCBChange(); }); });
  }
}

void TLineEditorForm::Initialize() {
  CreateControls();
  if (LineWidthCB->count() > 0)
    return;
  const QString points = Trans(QStringLiteral("points"));
  LineWidthCB->addItem(QStringLiteral(" ") + Trans(QStringLiteral("Hairline")));
  // Items 1 to 10 take their widths from the same index of LineWidths, and item 4 alone gets the
  // singular word. A change to the table's order has to keep that word, HairlineItem and NoneItem
  // in step.
  for (int i = 1; i <= 10; ++i)
    LineWidthCB->addItem(QStringLiteral(" %1 ").arg(LineWidths[i], 0, 'f', 2) +
                         (i == 4 ? Trans(QStringLiteral("point")) : points));
  LineWidthCB->addItem(QStringLiteral(" ") + Trans(QStringLiteral("None")));
  // Qt selects the first item added to an empty box; this takes that selection back until a line
  // is shown.
  LineWidthCB->setCurrentIndex(-1);
}

int TLineEditorForm::WidthItem(double width, int widthType) {
  // Hairlines know two widths only: 1 is the hairline item, 0 is none, and 2 gives -1. Other types
  // search the table from item 1, so a width in points never shows as a hairline.
  if (widthType == HairlineType) {
    if (FEQ(width, 1))
      return HairlineItem;
    return FEQ(width, 0) ? NoneItem : -1;
  }
  for (int i = 1; i <= NoneItem; ++i)
    if (FEQ(LineWidths[i], width))
      return i;
  return -1;
}

void TLineEditorForm::AfterPropertiesModified() {
  if (!LineWidthCB || !LineStyleCB)
    return;
  TKideSelectionCommands &commands = FContext->SelectionCommands();
  const double width = commands.LineWidth();
  auto hideStyle = [this] {
    LineStyleCB->setCurrentIndex(-1);
    LineStyleCB->setEnabled(false);
  };
  // A negative width means there is no line to show, so both boxes go blank and disabled.
  if (width < 0) {
    LineWidthCB->setCurrentIndex(-1);
    LineWidthCB->setEnabled(false);
    hideStyle();
    return;
  }
  const int type = commands.LineWidthType();
  const int style = commands.LineStyle();
  const int item = WidthItem(width, type);
  LineWidthCB->setEnabled(true);
  LineWidthCB->setCurrentIndex(item);
  // A width outside the list leaves the width box blank but enabled, so the user can still pick a
  // listed one.
  if (item < 0) {
    hideStyle();
    return;
  }
  // The style number is also the item index, hence 0 to 4 for the five names: a hairline with
  // style 2 shows Dot. Anything else shows Solid, disabled.
  const bool styled = item == HairlineItem && style >= 0 && style <= 4;
  LineStyleCB->setCurrentIndex(styled ? style : 0);
  LineStyleCB->setEnabled(styled);
}

void TLineEditorForm::LineWidthCBChange() {
  // Pending changes are posted before the selection is touched; when that fails, the choice sets
  // nothing.
  if (!LineWidthCB || !LineStyleCB || !KidePostPendingChanges(FContext))
    return;
  TKideSelectionCommands &commands = FContext->SelectionCommands();
  const int item = LineWidthCB->currentIndex();
  if (item < 0)
    return;
  if (item == HairlineItem) {
    LineStyleCB->setEnabled(true);
    commands.SetLine(HairlineType, 1.0);
    return;
  }
  // Setting the index from code does not emit activated, so LineStyleCBChange does not run here.
  LineStyleCB->setCurrentIndex(0);
  LineStyleCB->setEnabled(false);
  if (item >= NoneItem)
    commands.SetLineWidth(0);
  else
    commands.SetLine(PointsType, LineWidths[item]);
}

void TLineEditorForm::LineStyleCBChange() {
  if (!LineStyleCB || !KidePostPendingChanges(FContext))
    return;
  if (LineStyleCB->currentIndex() >= 0)
    FContext->SelectionCommands().SetLineStyle(LineStyleCB->currentIndex());
}
