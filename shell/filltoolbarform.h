#pragma once
// The fill toolbar's holder: a hidden window that owns the eight fill shapes, one per
// fill style, each in a panel of its own. The panel of the selection's fill style is
// lowered; the shapes are black while a selected control has a fill style and grey
// while none has.

#include "context/ikidetoolbar.h"
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QFrame;
class TFillShape;
class TKideContext;

class TFillEditorForm : public QWidget, public IKideToolbar {
  Q_OBJECT
public:
  static constexpr int StyleCount = 8;
  // The fill style of no fill, the one shape drawn without a brush colour.
  static constexpr int ClearStyle = 1;

  explicit TFillEditorForm(TKideContext *context, QWidget *parent = nullptr);
  ~TFillEditorForm() override;

  TKideContext *Context() const { return FContext; }

  // The panels leave the form for the toolbar and go with the toolbar's panel; the next
  // build makes them anew (CreateControls).
  QPointer<QFrame> SolidFillPanel, HorizFillPanel, ClearFillPanel, DCrossFillPanel, CrossFillPanel, BDiagFillPanel,
      VertFillPanel, FDiagFillPanel;
  QPointer<TFillShape> SolidFillShape, HorizFillShape, ClearFillShape, DCrossFillShape, CrossFillShape, BDiagFillShape,
      VertFillShape, FDiagFillShape;
  // The fill style shown as pressed, -1 for none.
  int FillStyleIndex = -1;
  // By fill style value.
  std::array<QPointer<QFrame>, StyleCount> FillPanel{};
  std::array<QPointer<TFillShape>, StyleCount> FillShape{};

  // Makes the panels and shapes unless they all exist, and shows no fill style.
  void CreateControls();
  // Shows no fill style: every panel raised, every shape grey.
  void Initialize();
  // Shows the selection's fill style (after every property change and selection change).
  void AfterPropertiesModified();
  void AfterSelectionChange() override { AfterPropertiesModified(); }
  // Whether the panel of a fill style is lowered.
  bool Lowered(int fillStyle) const;

  // A press on a shape: the selection takes the shape's fill style.
  void FillStyleMouseDown(TFillShape *sender);

private:
  void SetLowered(int fillStyle, bool lowered);
  // Black shapes on silver panels while the selection has a fill style, grey without one.
  void SetShapesActive(bool active);
  void Run(const std::function<void()> &fn);
  TKideContext *FContext;
};

// The holder while it exists.
TFillEditorForm *FillEditorForm();
