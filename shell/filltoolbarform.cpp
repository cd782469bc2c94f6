/*
 * Shows the selection's fill style as a row of small panels, one of them sunken, and sets a new
 * style when a shape is pressed. A press goes through Run to FillStyleMouseDown, which only
 * changes the components. The display follows in AfterPropertiesModified, which reads the style
 * back from the selection. FillStyleIndex holds the style shown, or -1 for none, and both arrays
 * are indexed by the same style numbers that the shapes carry as tags.
 */
#include "shell/filltoolbarform.h"

#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "shell/fillshape.h"
#include "shell/filltoolbar.h"
#include "shell/toolbarcommand.h"

#include "kvcore/components/kvstyle.h"
#include "kvcore/kvtrans.h"

#include <QFrame>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {
constexpr TColor Grey = 0x828282;
constexpr TColor Black = 0x000000;
constexpr TColor Silver = 0xC0C0C0;
constexpr int Bevel = 2;

// The colour shows only because the panels are made with autoFillBackground on; without it the
// Window colour would not be painted.
void SetPanelColor(QFrame *panel, TColor color) {
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, KivoColorToQColor(color));
  panel->setPalette(pal);
}
} // namespace

TFillEditorForm *FillEditorForm() { return KideToolbar<TFillEditorForm>(); }

TFillEditorForm::TFillEditorForm(TKideContext *context, QWidget *parent) : QWidget(parent), FContext(context) {
  setObjectName(QStringLiteral("FillEditorForm"));
  FormTrans(this);
  // The controls are made before the form is handed to the context, so the toolbar it receives is
  // complete.
  CreateControls();
  FContext->AddToolbar(this, this);
  KideAnnounceFillToolbar();
}

TFillEditorForm::~TFillEditorForm() = default;

void TFillEditorForm::Run(const std::function<void()> &fn) { KivoGuard(KideCommandOwner(FContext), fn); }

void TFillEditorForm::CreateControls() {
  // Guarded pointers, so a panel destroyed elsewhere reads as null here. If one panel is gone, the
  // others are deleted and the whole set is made again; if none is gone, the call changes nothing.
  const QPointer<QFrame> panels[] = {SolidFillPanel, HorizFillPanel, ClearFillPanel, DCrossFillPanel,
                                     CrossFillPanel, BDiagFillPanel, VertFillPanel,  FDiagFillPanel};
  if (std::all_of(std::begin(panels), std::end(panels), [](const QPointer<QFrame> &p) { return !p.isNull(); }))
    return;
  // What is left of an earlier set goes: the set is made whole, in its order.
  for (const QPointer<QFrame> &panel : panels)
    delete panel.data();
  auto make = [this](const char *name, int style, Qt::BrushStyle brush, const char *hint, QPointer<QFrame> &panel,
                     QPointer<TFillShape> &shape) {
    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("%1FillPanel").arg(QLatin1String(name)));
    panel->setFixedSize(26, 26);
    panel->setAutoFillBackground(true);
    panel->setFrameStyle(QFrame::NoFrame);
    panel->setLineWidth(Bevel);
    // The style number is kept on the panel as a property and on the shape as its tag; the tag is
    // what a press sends on.
    panel->setProperty("tag", style);
    SetPanelColor(panel, Silver);
    auto *layout = new QVBoxLayout(panel);
    // A margin of 2 + 1 = 3 keeps the shape clear of the sunken frame. In a flat 26 pixel panel
    // that leaves 26 - 2 * 3 = 20 pixels each way.
    layout->setContentsMargins(Bevel + 1, Bevel + 1, Bevel + 1, Bevel + 1);
    // The panel is the shape's parent, so deleting a panel deletes its shape too.
    shape = new TFillShape(brush, panel);
    shape->setObjectName(QStringLiteral("%1FillShape").arg(QLatin1String(name)));
    shape->SetTag(style);
    shape->setToolTip(Trans(QString::fromLatin1(hint)));
    layout->addWidget(shape);
    connect(shape, &TFillShape::pressed, this, [this](TFillShape *s) { Run([this, s] { FillStyleMouseDown(s); }); });
  };
  // The calls run in display order, while the second argument is the style number: Horiz is made
  // second but is style 2, and Clear is made third but is style 1.
  make("Solid", 0, Qt::SolidPattern, Translatable("Solid Fill"), SolidFillPanel, SolidFillShape);
  make("Horiz", 2, Qt::HorPattern, Translatable("Horizontal Fill"), HorizFillPanel, HorizFillShape);
  make("Clear", 1, Qt::NoBrush, Translatable("No Fill"), ClearFillPanel, ClearFillShape);
  make("DCross", 7, Qt::DiagCrossPattern, Translatable("Diagonal Crosshatch Fill"), DCrossFillPanel, DCrossFillShape);
  make("Cross", 6, Qt::CrossPattern, Translatable("Crosshatch Fill"), CrossFillPanel, CrossFillShape);
  make("BDiag", 5, Qt::BDiagPattern, Translatable("Backward Diagonal Fill"), BDiagFillPanel, BDiagFillShape);
  make("Vert", 3, Qt::VerPattern, Translatable("Vertical Fill"), VertFillPanel, VertFillShape);
  make("FDiag", 4, Qt::FDiagPattern, Translatable("Forward Diagonal Fill"), FDiagFillPanel, FDiagFillShape);
  Initialize();
}

void TFillEditorForm::Initialize() {
  FillStyleIndex = -1;
  if (!SolidFillPanel || !SolidFillShape)
    return;
  // Listed by style number and not in the order of creation: position 4 must be FDiag, whose tag
  // is 4. A pair out of place would sink the wrong panel.
  const std::pair<QFrame *, TFillShape *> pairs[] = {
      {SolidFillPanel, SolidFillShape}, {ClearFillPanel, ClearFillShape},  {HorizFillPanel, HorizFillShape},
      {VertFillPanel, VertFillShape},   {FDiagFillPanel, FDiagFillShape},  {BDiagFillPanel, BDiagFillShape},
      {CrossFillPanel, CrossFillShape}, {DCrossFillPanel, DCrossFillShape}};
  for (int i = 0; i < StyleCount; ++i) {
    FillPanel[static_cast<size_t>(i)] = pairs[i].first;
    FillShape[static_cast<size_t>(i)] = pairs[i].second;
    // Must follow the assignment above, since SetLowered looks the panel up in FillPanel.
    SetLowered(i, false);
  }
  for (TFillShape *shape : FillShape) {
    shape->SetBrushColor(Grey);
    shape->SetPenColor(Grey);
  }
}

// A number out of range or a missing panel counts as not lowered.
bool TFillEditorForm::Lowered(int fillStyle) const {
  const QFrame *panel = fillStyle >= 0 && fillStyle < StyleCount ? FillPanel[static_cast<size_t>(fillStyle)] : nullptr;
  return panel && panel->frameShape() == QFrame::Panel && panel->frameShadow() == QFrame::Sunken;
}

// Ignores numbers out of range, -1 included, and panels that are missing.
void TFillEditorForm::SetLowered(int fillStyle, bool lowered) {
  if (fillStyle < 0 || fillStyle >= StyleCount)
    return;
  QFrame *panel = FillPanel[static_cast<size_t>(fillStyle)];
  if (!panel)
    return;
  panel->setFrameStyle(lowered ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
  panel->setLineWidth(Bevel);
}

void TFillEditorForm::SetShapesActive(bool active) {
  const TColor ink = active ? Black : Grey;
  for (int i = 0; i < StyleCount; ++i) {
    TFillShape *shape = FillShape[static_cast<size_t>(i)];
    if (!shape)
      continue;
    shape->SetPenColor(ink);
    // The clear shape has no fill to colour, so only its outline changes.
    if (i != ClearStyle)
      shape->SetBrushColor(ink);
  }
}

void TFillEditorForm::AfterPropertiesModified() {
  if (!SolidFillPanel)
    return;
  const int style = FContext->SelectionCommands().FillStyle();
  // StyleCount, one past the last style, stands for no single style to show: the sunken panel is
  // released and the shapes turn grey. When nothing was shown already, there is nothing to undo.
  if (style == StyleCount) {
    if (FillStyleIndex == -1)
      return;
    SetLowered(FillStyleIndex, false);
    FillStyleIndex = -1;
    SetShapesActive(false);
    return;
  }
  // A negative or too large number leaves the display as it is, and an unchanged style needs no
  // redraw.
  if (style < 0 || style >= StyleCount || style == FillStyleIndex)
    return;
  // Coming from no style, the shapes must first turn from grey to black. Going from style 2 to 5
  // they are black already, so only panel 2 is raised and panel 5 sunk.
  if (FillStyleIndex == -1) {
    for (QFrame *panel : FillPanel)
      if (panel)
        SetPanelColor(panel, Silver);
    SetShapesActive(true);
  } else {
    // Raises the old panel while FillStyleIndex still names it; the index is overwritten just
    // below.
    SetLowered(FillStyleIndex, false);
  }
  FillStyleIndex = style;
  SetLowered(style, true);
}

// Sinks no panel itself, so the toolbar never shows a style the selection did not take. If the
// pending value cannot be posted, the fill stays unchanged.
void TFillEditorForm::FillStyleMouseDown(TFillShape *sender) {
  // A value still being typed in the property panel belongs to the components it was
  // typed for; it is committed before the fill changes, as every other command does.
  if (KidePostPendingChanges(FContext))
    FContext->SelectionCommands().SetFillStyle(sender->Tag());
}
