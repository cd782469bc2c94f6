#pragma once
// The dialog of the Font property: the font's own typeface name, its style, its size and
// a sample. A typeface that is not installed here keeps its name (a project made
// elsewhere names it, and prints with it there); the dialog says what stands in for it.
//
//   TKideFontDialog dialog(font, window);
//   if (KivoExecDialog(&dialog) == QDialog::Accepted)
//     font.Assign(dialog.Font());

#include "kvcore/components/kvfont.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

class TKideFontDialog : public QDialog {
  Q_OBJECT
public:
  explicit TKideFontDialog(const TKivoFont &font, QWidget *parent = nullptr);

  // The font given, with what the dialog shows now: its colour and character set stay.
  TKivoFont Font() const;

  QComboBox *FamilyCB = nullptr;
  QCheckBox *BoldCB = nullptr, *ItalicCB = nullptr, *UnderlineCB = nullptr, *StrikeOutCB = nullptr;
  QDoubleSpinBox *SizeSE = nullptr;
  // What stands in for a typeface that is not installed; hidden for one that is.
  QLabel *NoteL = nullptr;
  QLabel *SampleL = nullptr;

private:
  void Update();
  TKivoFont FFont;
};
