#pragma once
// The colour picker: edits one colour by its red, green and blue parts and a shade
// percentage, names it when it is one of the named colours, and offers the platform's
// colour dialog for a new one. The colour toolbar opens it for its custom and large
// swatches.
//
//   TColorPickerDialog picker(owner);
//   picker.UserColor = swatch->Color();
//   if (picker.Execute())
//     swatch->SetColor(picker.UserColor);

#include "kvcore/kvglobal.h"
#include "kvcore/kvglobal.h"

#include <QDialog>

class QColorDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The colour shaded to percent (0 to 100) of its strength, towards white; at 100 percent
// the colour itself.
TColor KivoShadeToColor(TColor color, int percent);
// The name of a colour among the picker's named colours (the first match in their order,
// untranslated), or an empty text.
QString KivoColorName(TColor rgb);

class TColorPickerDialog : public QDialog {
  Q_OBJECT
public:
  explicit TColorPickerDialog(QWidget *AOwner = nullptr);
  ~TColorPickerDialog() override;

  // Given before Execute; the colour chosen (shade applied) after it returned true.
  TColor UserColor = 0;
  // Loads UserColor, shows the dialog modally where it was last, and on OK takes the
  // colour shown. Returns whether the user chose OK.
  bool Execute();

  // The red, green and blue parts as one value, and that value shaded.
  TColor RGBValue() const;
  TColor CurrentColor() const;
  // "$00BBGGRR" or the colour's translated name, with the percentage while it is below 100.
  QString ColorText() const;
  // Shows a colour's red, green and blue bytes (higher bits are dropped) at 100 percent.
  void LoadColor(TColor color);

  QLabel *ColorLabel = nullptr;
  QFrame *ColorPanel = nullptr;
  QFrame *ColorShape = nullptr;
  QGroupBox *gboxColorControls = nullptr;
  QSpinBox *spinRed = nullptr, *spinGreen = nullptr, *spinBlue = nullptr, *spinPercent = nullptr;
  QPushButton *btnOk = nullptr, *btnCancel = nullptr, *btnColorDialog = nullptr;
  bool SuspendUpdate = false;

  // "&New Color": the platform's colour dialog, starting with the current colour.
  void btnColorDialogClick();

private:
  void Refresh();
  // The arrows move through the multiples of 16 and 255.
  static void StepRule(QSpinBox *spin);
  QSpinBox *NewSpin(const char *name, int max, int step, int value);
};

