/*
 * Builds the swatches of the colour toolbar, turns clicks on them into colour changes of the
 * selection, and marks the swatches whose colours the selection carries. InitToolbar makes the
 * whole set or leaves a whole set alone; LoadState and SaveState call it first because they use
 * the swatches without a check, while AfterPropertiesModified just returns when a swatch is gone.
 * A mouse signal goes through Run to its handler, which posts pending changes before it gives the
 * selection a colour. ForeColorIndex and BackColorIndex remember the marked swatches from one
 * update to the next, so that old marks can be cleared.
 */
#include "shell/colortoolbarform.h"

#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "shell/colorpaintbox.h"
#include "shell/colorpicker.h"
#include "shell/colortoolbar.h"
#include "shell/toolbarcommand.h"

#include "kvcore/components/kvstyle.h"
#include "kvcore/kvsettings.h"
#include "kvcore/kvtrans.h"

#include <QFrame>
#include <QVBoxLayout>

namespace {

// The pointer turns null by itself when the form is destroyed, so the destructor has nothing to
// reset and ColorToolbarForm() then returns null.
QPointer<TColorToolbarForm> GForm;

struct TSwatch {
  const char *Name;
  // Red is in the lowest byte and blue in the third: 0x0000FF is Red, 0xFF0000 is Blue.
  TColor Color;
  TColor TextColor;
};

// An entry's position is its swatch index and its place in the colour search. The names stay
// untranslated here and are translated when the swatches are made.
constexpr TSwatch NamedSwatches[TColorToolbarForm::FirstCustom] = {
    {Translatable("Black"), 0x000000, 0xFFFFFF}, {Translatable("Maroon"), 0x000080, 0xFFFFFF},  {Translatable("Green"), 0x008000, 0x000000},
    {Translatable("Olive"), 0x008080, 0x000000}, {Translatable("Navy"), 0x800000, 0xFFFFFF},    {Translatable("Purple"), 0x800080, 0xFFFFFF},
    {Translatable("Teal"), 0x808000, 0x000000},  {Translatable("Silver"), 0xC0C0C0, 0x000000},  {Translatable("Gray"), 0x808080, 0x000000},
    {Translatable("Red"), 0x0000FF, 0x000000},   {Translatable("Lime"), 0x00FF00, 0x000000},    {Translatable("Yellow"), 0x00FFFF, 0x000000},
    {Translatable("Blue"), 0xFF0000, 0xFFFFFF},  {Translatable("Fuchsia"), 0xFF00FF, 0x000000}, {Translatable("Aqua"), 0xFFFF00, 0x000000},
    {Translatable("White"), 0xFFFFFF, 0x000000},
};

const QString EditorSection = QStringLiteral("Editor");

// The index counts from 0, the key from 1: 0 gives CustomColor1 and 7 gives CustomColor8.
QString CustomKey(int i) { return QStringLiteral("CustomColor%1").arg(i + 1); }

// The bevel is the gap between the frame line and the box inside: a 26 pixel panel with bevel 3
// leaves 26 - 2 * 1 - 2 * 3 = 18 pixels for the box.
QFrame *NewSwatchPanel(QWidget *owner, int width, int height, int bevel) {
  auto *panel = new QFrame(owner);
  panel->setFrameStyle(QFrame::Box | QFrame::Plain);
  panel->setLineWidth(1);
  panel->setFixedSize(width, height);
  auto *layout = new QVBoxLayout(panel);
  layout->setContentsMargins(bevel, bevel, bevel, bevel);
  return panel;
}

} // namespace

const std::array<TColor, 8> KivoCustomColorDefaults = {0xC080FF, 0x004080, 0x404000, 0x0080FF,
                                                       0x804000, 0xFF0080, 0xC08000, 0x8000FF};

TColorToolbarForm *ColorToolbarForm() { return GForm.data(); }

TColorToolbarForm::TColorToolbarForm(TKideContext *context, QWidget *parent) : QWidget(parent), FContext(context) {
  setObjectName(QStringLiteral("ColorToolbarForm"));
  FormTrans(this);
  GForm = this;
  KideAnnounceColorToolbar();
  // The preference dialog's colour buttons open the same picker as the swatches.
  auto *picker = new TKideColorPickerRoom(this);
  context->SetColorPicker(picker, picker);
}

TColorToolbarForm::~TColorToolbarForm() = default;

void TColorToolbarForm::Run(const std::function<void()> &fn) { KivoGuard(KideCommandOwner(FContext), fn); }

// The boxes can be deleted from outside together with their panels, which empties these pointers.
// One missing box is enough to call for a new set.
bool TColorToolbarForm::HasSwatches() const {
  for (const auto &box : ColorBox)
    if (!box)
      return false;
  return ForeColorBox && BackColorBox;
}

void TColorToolbarForm::InitToolbar() {
  if (HasSwatches())
    return;
  // What is left of an earlier set goes: the set is made whole, in its order.
  for (auto &panel : ColorPanel)
    delete panel.data();
  delete ForeColorPanel.data();
  delete BackColorPanel.data();
  // New swatches carry no marks, so no index may be remembered from the old set.
  ForeColorIndex = -1;
  BackColorIndex = -1;
  for (int i = 0; i < FirstCustom; ++i)
    InitItem(i, NamedSwatches[i].Color, Trans(QString::fromLatin1(NamedSwatches[i].Name)), NamedSwatches[i].TextColor);
  // White only fills the custom swatches until LoadState gives them their stored colours.
  for (int i = FirstCustom; i < SwatchCount; ++i)
    InitItem(i, 0xFFFFFF, Trans(QStringLiteral("Custom Color (dbl-click to edit)")), 0x000000);
  // The tag tells the two large swatches apart later: ColorPanelDblClick takes 0 as the foreground
  // and anything else as the background.
  auto large = [this](QFrame *panel, int tag, const char *hint) {
    panel->setObjectName(tag == 0 ? QStringLiteral("ForeColorPanel") : QStringLiteral("BackColorPanel"));
    panel->setToolTip(Trans(QString::fromLatin1(hint)));
    auto *box = new TColorPaintBox(panel);
    box->setObjectName(tag == 0 ? QStringLiteral("ForeColorBox") : QStringLiteral("BackColorBox"));
    box->SetTag(tag);
    box->setToolTip(panel->toolTip());
    panel->layout()->addWidget(box);
    box->lower();
    // Until a selection shows its colours there are none to show.
    box->SetActive(false);
    connect(box, &TColorPaintBox::doubleClicked, this,
            [this](TColorPaintBox *b) { Run([this, b] { ColorPanelDblClick(b); }); });
    return box;
  };
  ForeColorPanel = NewSwatchPanel(this, 26, 26, 3);
  ForeColorBox = large(ForeColorPanel, 0, Translatable("Primary Color (dbl-click to edit)"));
  BackColorPanel = NewSwatchPanel(this, 26, 26, 3);
  BackColorBox = large(BackColorPanel, 1, Translatable("Secondary Color (dbl-click to edit)"));
}

void TColorToolbarForm::InitItem(int Index, TColor AColor, const QString &ColorName, TColor ATextColor) {
  QFrame *panel = NewSwatchPanel(this, 16, 26, 0);
  panel->setObjectName(QStringLiteral("ColorPanel%1").arg(Index));
  panel->setToolTip(ColorName);
  auto *box = new TColorPaintBox(panel);
  box->setObjectName(QStringLiteral("ColorBox%1").arg(Index));
  box->SetColor(AColor);
  box->SetTag(Index);
  box->setToolTip(ColorName);
  box->SetTextColor(ATextColor);
  panel->layout()->addWidget(box);
  connect(box, &TColorPaintBox::clicked, this, [this](TColorPaintBox *b) { Run([this, b] { ColorPanelClick(b); }); });
  connect(box, &TColorPaintBox::rightPressed, this,
          [this](TColorPaintBox *b) { Run([this, b] { ColorPanelRightDown(b); }); });
  // Named swatches keep their colours, so just those from FirstCustom on can be edited.
  if (Index >= FirstCustom)
    connect(box, &TColorPaintBox::doubleClicked, this,
            [this](TColorPaintBox *b) { Run([this, b] { CustomColorPanelDblClick(b); }); });
  ColorPanel[static_cast<size_t>(Index)] = panel;
  ColorBox[static_cast<size_t>(Index)] = box;
}

void TColorToolbarForm::AfterPropertiesModified() {
  if (!HasSwatches())
    return;
  TKideSelectionCommands &commands = FContext->SelectionCommands();
  // The first match wins, and named colours come before custom ones: a custom swatch set to
  // 0xFFFFFF is not marked, because White at index 15 is found first.
  auto indexOf = [this](TColor color) {
    for (int i = 0; i < SwatchCount; ++i)
      if (ColorBox[static_cast<size_t>(i)]->Color() == color)
        return i;
    return -1;
  };
  // An index of -1, no swatch, is passed here freely and does nothing.
  auto caption = [this](int index, const QString &text) {
    if (index >= 0 && index < SwatchCount)
      ColorBox[static_cast<size_t>(index)]->SetCaption(text);
  };
  const TColor fore = commands.ForeColor();
  const int i = indexOf(fore);
  ForeColorBox->SetColor(fore);
  ForeColorBox->SetActive(fore != KivoNoneColor);
  const TColor back = commands.BackColor();
  const int j = indexOf(back);
  BackColorBox->SetColor(back);
  BackColorBox->SetActive(back != KivoNoneColor);
  // Both old marks are cleared before a new one is written. If the selection swaps Red (9) and
  // Blue (12), 9 and 12 are emptied first, then 12 gets "1" and 9 gets "2"; clearing later would
  // wipe a fresh mark.
  if (i != ForeColorIndex) {
    caption(ForeColorIndex, QString());
    ForeColorIndex = i;
  }
  if (j != BackColorIndex) {
    caption(BackColorIndex, QString());
    BackColorIndex = j;
  }
  // The marks are written even when an index stayed the same: if both were 9 ("B") and the
  // background moves to 12, swatch 9 has to change to "1". Equal indices may also both be -1, and
  // then nothing is marked.
  if (ForeColorIndex != BackColorIndex) {
    caption(ForeColorIndex, QStringLiteral("1"));
    caption(BackColorIndex, QStringLiteral("2"));
  } else {
    caption(ForeColorIndex, QStringLiteral("B"));
  }
}

void TColorToolbarForm::LoadState() {
  InitToolbar();
  // The reads below name just a key; the section comes from this lock.
  TKivoSettingsLock lock(EditorSection);
  for (int i = 0; i < 8; ++i)
    ColorBox[static_cast<size_t>(FirstCustom + i)]->SetColor(
        KivoSettings->ReadInteger(CustomKey(i), KivoCustomColorDefaults[static_cast<size_t>(i)]));
  // The loaded colours may change which swatch matches the selection, so the marks are worked out
  // again.
  AfterPropertiesModified();
}

void TColorToolbarForm::SaveState() {
  InitToolbar();
  TKivoSettingsLock lock(EditorSection);
  for (int i = 0; i < 8; ++i)
    KivoSettings->WriteInteger(CustomKey(i), ColorBox[static_cast<size_t>(FirstCustom + i)]->Color());
}

// When the pending changes cannot be posted, the selection keeps its colour. The marks are not
// touched here; they follow in AfterPropertiesModified.
void TColorToolbarForm::ColorPanelClick(TColorPaintBox *sender) {
  if (KidePostPendingChanges(FContext))
    FContext->SelectionCommands().SetForeColor(sender->Color());
}

void TColorToolbarForm::ColorPanelRightDown(TColorPaintBox *sender) {
  if (KidePostPendingChanges(FContext))
    FContext->SelectionCommands().SetBackColor(sender->Color());
}

void TColorToolbarForm::CustomColorPanelDblClick(TColorPaintBox *sender) {
  TColorPickerDialog picker(KideCommandOwner(FContext));
  picker.UserColor = sender->Color();
  if (!picker.Execute())
    return;
  // The swatch takes the colour before the post is tried and keeps it if that fails. The settings
  // get it with the next SaveState.
  sender->SetColor(picker.UserColor);
  // The first click of the double click gave the selection the swatch's old colour as
  // its foreground; the edited colour takes its place there, as a click on the edited
  // swatch would.
  if (KidePostPendingChanges(FContext))
    FContext->SelectionCommands().SetForeColor(picker.UserColor);
  // The marks follow the colour, also for a selection that has none to set.
  AfterPropertiesModified();
}

// The large swatch itself is not recoloured here: AfterPropertiesModified shows what the selection
// really has. A cancelled picker posts nothing, as the post is tried after it.
void TColorToolbarForm::ColorPanelDblClick(TColorPaintBox *sender) {
  TColorPickerDialog picker(KideCommandOwner(FContext));
  picker.UserColor = sender->Color();
  if (!picker.Execute() || !KidePostPendingChanges(FContext))
    return;
  if (sender->Tag() != 0)
    FContext->SelectionCommands().SetBackColor(picker.UserColor);
  else
    FContext->SelectionCommands().SetForeColor(picker.UserColor);
}
