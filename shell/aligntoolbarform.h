#pragma once
// The alignment palette's holder: a hidden window that owns one action per alignment,
// ordering and tap command of the alignment command table. Each action's tag is its
// align code; running it commits a value still being typed in the property panel and
// hands the code to the current designer's selection. The order and tap groups show or
// hide as the ShowOrderButtons and ShowTapButtons settings say.

#include "context/ikidetoolbar.h"
#include "context/kidealigncommands.h"

#include <QPointer>
#include <QWidget>

class QAction;
class TKideContext;

class TAlignmentPaletteForm : public QWidget, public IKideToolbar {
  Q_OBJECT
public:
  explicit TAlignmentPaletteForm(TKideContext *context, QWidget *parent = nullptr);
  ~TAlignmentPaletteForm() override;

  TKideContext *Context() const { return FContext; }

  // The action list alstAlignment, in code order (codes 1 to 20).
  QList<QAction *> alstAlignment;
  // The action of a code on the palette; nil for codes it has no button for.
  QAction *Action(TKideAlign code) const;
  // The separators in front of the order and the tap group on the toolbar built last.
  QPointer<QWidget> OrderSeparator;
  QPointer<QWidget> TapSeparator;

  // Shows the order and tap groups exactly as the settings say, and closes the gaps of
  // hidden buttons on the toolbar.
  void ApplyGroupSettings();
  void UpdateImages() override;

  // The command of every button.
  void actnAlignmentExecute(QAction *sender);

private:
  TKideContext *FContext;
};

// The holder while it exists.
TAlignmentPaletteForm *AlignmentPaletteForm();
