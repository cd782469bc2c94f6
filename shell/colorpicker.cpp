/*
 * Lets the user mix a colour from red, green and blue values and a percentage that lightens it
 * towards white, with a live swatch and label. Execute loads UserColor into the spin boxes, runs
 * the dialog and writes the shaded result back on acceptance. Spin box changes lead to Refresh,
 * which derives both swatch and text from the boxes, so the boxes hold the colour being edited.
 * Colours are 0x00BBGGRR values, with red in the lowest byte.
 */
#include "shell/colorpicker.h"

#include "context/kideguard.h"

#include "kvcore/components/kvstyle.h"
#include "kvcore/kvtoolutil.h"
#include "kvcore/kvtrans.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

struct TNamedColor {
  const char *Name;
  TColor Color;
};

// Searched in this order; the first match names the colour.
constexpr TNamedColor NamedColors[] = {
    {"Black", 0x000000},       {"Maroon", 0x000080},      {"Green", 0x008000},       {"Olive", 0x008080},
    {"Navy", 0x800000},        {"Purple", 0x800080},      {"Teal", 0x808000},        {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},      {"Red", 0x0000FF},         {"Lime", 0x00FF00},        {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},        {"Fuchsia", 0xFF00FF},     {"Aqua", 0xFFFF00},        {"White", 0xFFFFFF},
    {"Pink", 0x8080FF},        {"RedClay", 0x404080},     {"NightRed", 0x000040},    {"Lemon", 0x80FFFF},
    {"Peach", 0x4080FF},       {"Orange", 0x0080FF},      {"Brown", 0x004080},       {"MistGreen", 0x80FF80},
    {"YellowGreen", 0x00FF80}, {"NightGreen", 0x004000},  {"Gold", 0x408080},        {"SeaGreen", 0x80FF00},
    {"GreenApple", 0x40FF00},  {"BlueGreen", 0x408000},   {"ForestGreen", 0x404000}, {"SkyBlue", 0xFFFF80},
    {"DeepBlue", 0x804000},    {"TealGray", 0x808040},    {"GreenBlue", 0xFF8000},   {"TealBlue", 0xC08000},
    {"Lavender", 0xFF8080},    {"RoyalBlue", 0xA00000},   {"NightBlue", 0x400000},   {"BubbleGum", 0xC080FF},
    {"Periwinkle", 0xC08080},  {"Plum", 0x400080},        {"BlackCherry", 0x400040}, {"PinkCarnation", 0xFF80FF},
    {"VioletRed", 0x8000FF},   {"LightPurple", 0xFF0080}, {"DarkPurple", 0x800040},
};
// Adding or dropping a name stops the build until this count is changed too.
static_assert(std::size(NamedColors) == 47);

// Red goes into the low byte, the reverse of the usual RGB order: pure blue becomes 0xFF0000.
TColor FromQColor(const QColor &c) { return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16)); }

// Fills "%s (%d%%)" and its translations: the text, the percentage and a percent sign.
QString FormatShade(const QString &format, const QString &text, int percent) {
  QString out;
  bool textDone = false, numberDone = false;
  // One pass over the format, so percent signs inside the inserted text are not read as
  // placeholders. "%s (%d%%)" with "Red" and 40 gives "Red (40%)".
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] != QLatin1Char('%') || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    const QChar next = format[i + 1];
    if (next == QLatin1Char('s') && !textDone) {
      out += text;
      textDone = true;
    } else if (next == QLatin1Char('d') && !numberDone) {
      out += QString::number(percent);
      numberDone = true;
    } else if (next == QLatin1Char('%')) {
      out += QLatin1Char('%');
    } else {
      // An unknown or repeated placeholder keeps its percent sign, and the character after it is
      // handled on the next pass.
      out += format[i];
      continue;
    }
    ++i;
  }
  return out;
}

} // namespace

// Moves each channel towards 255 by the part of the percentage that is missing: 100 keeps the
// colour, 0 gives white. Red 0x0000FF at 40 keeps its red at 255, while green and blue become 0 +
// 255 * 60 / 100 = 153, giving 0x9999FF.
TColor KivoShadeToColor(TColor color, int percent) {
  const int p = std::clamp(percent, 0, 100);
  TColor out = 0;
  for (int shift : {0, 8, 16}) {
    const int c = (color >> shift) & 0xFF;
    const int shaded = c + static_cast<int>(Round((255 - c) * (100 - p) / 100.0));
    out |= shaded << shift;
  }
  return out;
}

// Only an exact match has a name; any other colour returns a null string, which ColorText replaces
// with hex digits.
QString KivoColorName(TColor rgb) {
  for (const TNamedColor &n : NamedColors)
    if (n.Color == rgb)
      return QString::fromLatin1(n.Name);
  return QString();
}

TColorPickerDialog::TColorPickerDialog(QWidget *AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("ColorPickerDialog"));
  setWindowTitle(QStringLiteral("Color Editor"));
  setWindowFlags(windowFlags() | Qt::Tool);
  auto *layout = new QVBoxLayout(this);

  ColorLabel = new QLabel(QStringLiteral("Current Color"), this);
  ColorLabel->setObjectName(QStringLiteral("ColorLabel"));
  layout->addWidget(ColorLabel);
  ColorPanel = new QFrame(this);
  ColorPanel->setObjectName(QStringLiteral("ColorPanel"));
  ColorPanel->setFixedSize(233, 33);
  ColorPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto *panelLayout = new QVBoxLayout(ColorPanel);
  panelLayout->setContentsMargins(1, 1, 1, 1);
  ColorShape = new QFrame(ColorPanel);
  ColorShape->setObjectName(QStringLiteral("ColorShape"));
  ColorShape->setAutoFillBackground(true);
  panelLayout->addWidget(ColorShape);
  layout->addWidget(ColorPanel);

  gboxColorControls = new QGroupBox(QStringLiteral("Color Value"), this);
  gboxColorControls->setObjectName(QStringLiteral("gboxColorControls"));
  auto *grid = new QGridLayout(gboxColorControls);
  spinRed = NewSpin("spinRed", 255, 16, 0);
  spinGreen = NewSpin("spinGreen", 255, 16, 0);
  spinBlue = NewSpin("spinBlue", 255, 16, 0);
  spinPercent = NewSpin("spinPercent", 100, 5, 100);
  int column = 0;
  for (auto [caption, spin] :
       {std::pair{"Red", spinRed}, {"Green", spinGreen}, {"Blue", spinBlue}, {"%", spinPercent}}) {
    auto *label = new QLabel(QString::fromLatin1(caption), gboxColorControls);
    grid->addWidget(label, 0, column);
    grid->addWidget(spin, 1, column++);
  }
  layout->addWidget(gboxColorControls);

  auto *buttons = new QHBoxLayout;
  btnColorDialog = new QPushButton(QStringLiteral("&New Color"), this);
  btnColorDialog->setObjectName(QStringLiteral("btnColorDialog"));
  // Push buttons in a dialog are auto-default and would take Enter while focused; switching that
  // off here and on Cancel leaves Enter to OK.
  btnColorDialog->setAutoDefault(false);
  btnOk = new QPushButton(QStringLiteral("&OK"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  buttons->addWidget(btnColorDialog);
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnColorDialog, &QPushButton::clicked, this, [this] { KivoGuard(this, [this] { btnColorDialogClick(); }); });

  for (QSpinBox *spin : {spinRed, spinGreen, spinBlue})
    connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, [this, spin] {
      StepRule(spin);
      Refresh();
    });
  connect(spinPercent, qOverload<int>(&QSpinBox::valueChanged), this, [this] { Refresh(); });

  FormTrans(this);
  PrepareToolWin(this);
  // The boxes got their values before the signals were connected, so the first swatch and label
  // come from this call.
  Refresh();
}

TColorPickerDialog::~TColorPickerDialog() = default;

QSpinBox *TColorPickerDialog::NewSpin(const char *name, int max, int step, int value) {
  auto *spin = new QSpinBox(gboxColorControls);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(0, max);
  spin->setSingleStep(step);
  spin->setValue(value);
  return spin;
}

// Keeps the arrows on multiples of 16: 240 steps up to 256, which the range cuts to 255, and from
// there a step of 15 leads back to 240 instead of 239.
void TColorPickerDialog::StepRule(QSpinBox *spin) { spin->setSingleStep(spin->value() == 255 ? 15 : 16); }

TColor TColorPickerDialog::RGBValue() const {
  return static_cast<TColor>(spinRed->value() + 256 * spinGreen->value() + 65536 * spinBlue->value());
}

TColor TColorPickerDialog::CurrentColor() const { return KivoShadeToColor(RGBValue(), spinPercent->value()); }

// Names the unshaded colour and adds the percentage only below 100. Red 16, green 32 and blue 48
// have no name and read "$00302010".
QString TColorPickerDialog::ColorText() const {
  const TColor rgb = RGBValue();
  const QString name = KivoColorName(rgb);
  QString text = name.isEmpty()
                     ? QStringLiteral("$%1").arg(static_cast<std::uint32_t>(rgb), 8, 16, QLatin1Char('0')).toUpper()
                     : Trans(name);
  if (spinPercent->value() < 100)
    text = FormatShade(Trans(QStringLiteral("%s (%d%%)")), text, spinPercent->value());
  return text;
}

void TColorPickerDialog::Refresh() {
  if (SuspendUpdate)
    return;
  const TColor current = CurrentColor();
  QPalette pal = ColorShape->palette();
  // Only the swatch swaps this value for its neighbour; CurrentColor still returns 0x00FF00FF.
  pal.setColor(QPalette::Window, KivoColorToQColor(current == 0x00FF00FF ? 0x00FF00FE : current));
  ColorShape->setPalette(pal);
  ColorLabel->setText(Trans(QStringLiteral("Current Color")) + QStringLiteral(" - ") + ColorText());
}

void TColorPickerDialog::LoadColor(TColor color) {
  // Setting a box can fire valueChanged, so Refresh is held back until all four are set; otherwise
  // it would show mixtures of the old and new colour.
  SuspendUpdate = true;
  spinRed->setValue(color & 0xFF);
  StepRule(spinRed);
  spinGreen->setValue((color >> 8) & 0xFF);
  StepRule(spinGreen);
  spinBlue->setValue((color >> 16) & 0xFF);
  StepRule(spinBlue);
  // The loaded colour counts as unshaded. A result shaded earlier comes back as plain channel
  // values at 100 percent, not as its former base and percentage.
  spinPercent->setValue(100);
  SuspendUpdate = false;
  Refresh();
}

// UserColor is both input and result; cancelling leaves it as it was, but SaveToolWin runs either
// way.
bool TColorPickerDialog::Execute() {
  LoadColor(UserColor);
  RestoreToolWin(this);
  const bool ok = KivoExecDialog(this) == QDialog::Accepted;
  if (ok)
    UserColor = CurrentColor();
  SaveToolWin(this);
  return ok;
}

void TColorPickerDialog::btnColorDialogClick() {
  // Starts from the shaded colour, so accepting it unchanged still folds the shade into the
  // channels and resets the percentage to 100.
  QColorDialog dialog(KivoColorToQColor(CurrentColor()), this);
  dialog.setObjectName(QStringLiteral("ColorDialog"));
  if (KivoExecDialog(&dialog) != QDialog::Accepted)
    return;
  // Falls back to the dialog's current colour when no valid selected colour is reported.
  const QColor chosen = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
  if (chosen.isValid())
    LoadColor(FromQColor(chosen));
}
