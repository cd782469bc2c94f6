/*
 * Shows a font in editable widgets and works out the result from them on demand. The constructor
 * keeps a copy of the font in FFont, fills the widgets and connects their change signals to
 * Update(), which redraws the sample and the note. Font() lays what the widgets show over FFont
 * and returns a new font, so FFont stays as given and a cancelled dialog has nothing to undo.
 */
#include "propertypanel/kidefontdialog.h"

#include "kvcore/kvtrans.h"
#include "kvcore/kvtypinfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The same letters in every language: they show the typeface, not a text.
const QString SampleText = QStringLiteral("AaBbYyZz 0123");
} // namespace

TKideFontDialog::TKideFontDialog(const TKivoFont &font, QWidget *parent) : QDialog(parent) {
  FFont.Assign(font);
  setObjectName(QStringLiteral("FontDialog"));
  setWindowTitle(Trans(QStringLiteral("Font")));

  FamilyCB = new QComboBox(this);
  FamilyCB->setObjectName(QStringLiteral("FamilyCB"));
  FamilyCB->setEditable(true);
  FamilyCB->setInsertPolicy(QComboBox::NoInsert);
  FamilyCB->addItems(QFontDatabase::families());
  // The font's own name, listed or not.
  FamilyCB->setCurrentText(font.Name());

  // The toggled signal is connected only after setChecked(). Update() reads SizeSE, SampleL and
  // NoteL, which do not exist yet at this point, so a style that is already on must not trigger
  // it.
  auto check = [this](const char *name, const char *caption, bool on) {
    auto *box = new QCheckBox(Trans(QString::fromLatin1(caption)), this);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on);
    connect(box, &QCheckBox::toggled, this, [this] { Update(); });
    return box;
  };
  BoldCB = check("BoldCB", Translatable("&Bold"), font.HasStyle(fsBold));
  ItalicCB = check("ItalicCB", Translatable("&Italic"), font.HasStyle(fsItalic));
  UnderlineCB = check("UnderlineCB", Translatable("&Underline"), font.HasStyle(fsUnderline));
  StrikeOutCB = check("StrikeOutCB", Translatable("Stri&keout"), font.HasStyle(fsStrikeOut));

  SizeSE = new QDoubleSpinBox(this);
  SizeSE->setObjectName(QStringLiteral("SizeSE"));
  const TKivoMeasureRange range = KivoMeasureRange(TKivoMeasure::kmFontSize);
  // The range comes before the value, because a spin box clamps each value to the range in force
  // and its default maximum is 99.99.
  SizeSE->setRange(std::max(1.0, range.Min), range.Max);
  SizeSE->setDecimals(1);
  // A size below zero is entered by its magnitude, so -12 goes in as 12. FFont keeps the sign, and
  // Font() compares magnitudes.
  SizeSE->setValue(std::abs(font.Size()));

  NoteL = new QLabel(this);
  NoteL->setObjectName(QStringLiteral("NoteL"));
  NoteL->setWordWrap(true);
  SampleL = new QLabel(this);
  SampleL->setText(SampleText);
  SampleL->setObjectName(QStringLiteral("SampleL"));
  SampleL->setMinimumHeight(60);
  SampleL->setAlignment(Qt::AlignCenter);
  SampleL->setFrameShape(QFrame::StyledPanel);

  auto *styles = new QHBoxLayout;
  for (QCheckBox *box : {BoldCB, ItalicCB, UnderlineCB, StrikeOutCB})
    styles->addWidget(box);
  auto *form = new QFormLayout;
  form->addRow(Trans(QStringLiteral("&Typeface:")), FamilyCB);
  form->addRow(Trans(QStringLiteral("Style:")), styles);
  form->addRow(Trans(QStringLiteral("&Size:")), SizeSE);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(Trans(QStringLiteral("OK")));
  buttons->button(QDialogButtonBox::Cancel)->setText(Trans(QStringLiteral("Cancel")));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(NoteL);
  layout->addWidget(SampleL, 1);
  layout->addWidget(buttons);

  connect(FamilyCB, &QComboBox::currentTextChanged, this, [this] { Update(); });
  connect(SizeSE, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this] { Update(); });
  Update();
}

TKivoFont TKideFontDialog::Font() const {
  TKivoFont font;
  font.Assign(FFont);
  const QString name = FamilyCB->currentText().trimmed();
  // An empty box, or one with only spaces, leaves the name from FFont in place.
  if (!name.isEmpty())
    font.SetName(name);
  // A size the dialog cannot show (one in pixels, below zero) stays unless it is changed.
  if (SizeSE->value() != std::abs(FFont.Size()))
    font.SetSize(SizeSE->value());
  // The style is built up from zero, so an unchecked box clears its flag even when FFont has it.
  std::int64_t style = 0;
  if (BoldCB->isChecked())
    style |= fsBold;
  if (ItalicCB->isChecked())
    style |= fsItalic;
  if (UnderlineCB->isChecked())
    style |= fsUnderline;
  if (StrikeOutCB->isChecked())
    style |= fsStrikeOut;
  font.SetStyle(style);
  return font;
}

void TKideFontDialog::Update() {
  const TKivoFont font = Font();
  QFont sample = font.ToQFont();
  // Qt takes only point sizes above zero. A font of size -12 is therefore sampled at 12 points,
  // while the font that Font() returns still holds -12.
  sample.setPointSizeF(std::max(1.0, std::abs(font.Size())));
  SampleL->setFont(sample);
  const QString stand = QFontInfo(sample).family();
  // Case is ignored, so a typed "sans" counts as installed when the list has "Sans".
  const bool installed = QFontDatabase::families().contains(font.Name(), Qt::CaseInsensitive);
  NoteL->setVisible(!installed);
  if (!installed)
    NoteL->setText(KivoFormat(Trans(QStringLiteral("%s is not installed here; the designer draws it with %s.")),
                              {font.Name(), stand}));
}
