#pragma once
// The one door every edit of the user goes through: the commands that change the current
// selection as a whole, with no window of their own (aligning, spacing, sizing, ordering and
// nudging by the alignment codes, and the selection-wide style properties the toolbars set
// and show: colours, fill, lines, fonts, justification), and the edit stack on which every
// edit, these and those of the designer, the panel and the tree, becomes one step that
// Undo and Redo take back and do again. Locked controls are skipped; mirrored controls
// follow. After a change the project is marked changed, the environment hears of it (the
// property panel shows the new values) and the designer repaints.
//
//   TKideSelectionCommands &commands = KideContext()->SelectionCommands();
//   commands.KivoAlign(TKideAlign::Lefts);
//   commands.SetForeColor(0x000000FF);
//   commands.Undo(); // the colour is back, then the alignment
//
// An edit made elsewhere is recorded on the same stack:
//
//   TKideEditRecorder step(commands.Edits(), Trans("Rename %1"));
//   step.WatchProperties({component});
//   component->SetName(name);
//   step.Commit();

#include "context/kidealigncommands.h"
#include "context/kideeditstack.h"
#include "kvcore/kvglobal.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class TKideContext;
class TKivoComponent;
class TKivoControl;
class TKivoDesignerSelection;
class TKivoFont;

class TKideSelectionCommands {
public:
  explicit TKideSelectionCommands(TKideContext *context);
  ~TKideSelectionCommands();

  // The project's edit stack.
  TKideEditStack &Edits() { return *FEdits; }
  // Undo and Redo apply a value still being typed in the property panel first, so that it
  // is the step they take back. Undo Delete undoes the step on top when it is a deletion.
  void Undo();
  void Redo();
  void UndoDelete();

  void KivoAlign(TKideAlign code);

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
  void AlignNow(TKideAlign code, const std::vector<TKivoControl *> &controls);
  void SetLineNow(int lineWidthType, double lineWidth);
  void SetFontNow(int index, const TKivoFont &value);
  void StyleSet(const QString &propName, const QVariant &value);
  // Sets one style property as one step named name.
  void StyleStep(const QString &name, const QString &propName, const QVariant &value);
  void CommitPendingEdits();
  QVariant StyleGet(const QString &propName, const QVariant &fallback) const;
  // The project is marked changed and everyone hears of it; with geometry the designer
  // also brings its handles and hit test up to date, otherwise it only repaints.
  void Changed(bool geometry = true);
  // A setter that no control took: the project stays unmodified, and the editors (the
  // toolbars) show the selection's values again in place of the one the user picked.
  void Unchanged();

  TKideContext *FContext;
  std::unique_ptr<TKideEditStack> FEdits;
  int FHold = 0; // while above 0 a setter is part of a larger change and tells nothing
  bool FChangedHeld = false; // a held setter changed something, to be told when the hold ends
};
