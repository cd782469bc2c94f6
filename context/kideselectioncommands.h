#pragma once
// The commands that change the current selection as a whole, with no window of their own:
// aligning, spacing, sizing, ordering and nudging (the alignment codes), and the
// selection-wide style properties the toolbars set and show (colours, fill, lines, fonts,
// justification). Locked controls are skipped; mirrored controls follow. After a change
// the project is marked changed, the environment hears of it (the property panel shows the
// new values) and the designer repaints.
//
//   TKideSelectionCommands &commands = KideContext()->SelectionCommands();
//   commands.KivoAlign(TKivoAlign::Lefts);
//   commands.SetForeColor(0x000000FF);

#include "context/kidealigncommands.h"
#include "kvcore/kvglobal.h"

#include <QString>
#include <QVariant>
#include <vector>

class TKideContext;
class TKivoComponent;
class TKivoControl;
class TKivoDesignerSelection;
class TKivoFont;

class TKideSelectionCommands {
public:
  explicit TKideSelectionCommands(TKideContext *context);

  void KivoAlign(TKivoAlign code);

  // Each getter gives the first selected control's value (mirrors included), or the value
  // for none when no control is selected; each setter sets every unlocked selected control.
  TColor ForeColor() const;
  void SetForeColor(TColor value);
  TColor BackColor() const;
  void SetBackColor(TColor value);
  int FillStyle() const;
  void SetFillStyle(int value);
  double LineWidth() const;
  void SetLineWidth(double value);
  int LineWidthType() const;
  void SetLineWidthType(int value);
  int LineStyle() const;
  void SetLineStyle(int value);
  int SelFontJustify() const;
  void SetSelFontJustify(int value);
  // Both line values as one change.
  void SetLine(int lineWidthType, double lineWidth);
  // The font of the first selected control that has one.
  TKivoFont *GetFont() const;
  // Copies one font attribute (1 name, 2 size, 3 bold, 4 italic, 5 underline).
  void SetFont(int index, const TKivoFont &value);

  // The components the commands work on, as the selection gives them now.
  std::vector<TKivoComponent *> Components() const;
  // Selected controls in selection order, mirrors included.
  std::vector<TKivoControl *> Controls() const;
  // Selected components none of whose containers is selected too.
  std::vector<TKivoComponent *> TopLevel() const;

private:
  TKivoDesignerSelection *Selection() const;
  // Calls fn for each selected control in selection order until it returns false.
  template <class F> void EachControl(F &&fn) const;
  void StyleSet(const QString &propName, const QVariant &value);
  QVariant StyleGet(const QString &propName, const QVariant &fallback) const;
  // The project is marked changed and everyone hears of it; with geometry the designer
  // also brings its handles and hit test up to date, otherwise it only repaints.
  void Changed(bool geometry = true);
  // A setter that no control took: the project stays unmodified, and the editors (the
  // toolbars) show the selection's values again in place of the one the user picked.
  void Unchanged();

  TKideContext *FContext;
  int FHold = 0; // while above 0 a setter is part of a larger change and tells nothing
  bool FChangedHeld = false; // a held setter changed something, to be told when the hold ends
};
