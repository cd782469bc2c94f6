#pragma once
// The colour toolbar's holder: a hidden window that owns the 24 swatches (16 named
// colours and 8 custom ones the user redefines by a double click) and the two large
// swatches of the selection's foreground and background colour. A left click on a swatch
// gives the selection its foreground colour, a right click its background colour; the
// swatches carrying the selection's colours are marked "1", "2" or "B" (both).
//
// The custom colours are kept in the settings section "Editor" as CustomColor1 to 8.

#include "context/ikidetoolbar.h"
#include "kvcore/kvglobal.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QFrame;
class TColorPaintBox;
class TKideContext;

class TColorToolbarForm : public QWidget, public IKideToolbar {
  Q_OBJECT
public:
  static constexpr int SwatchCount = 24;
  static constexpr int FirstCustom = 16;

  explicit TColorToolbarForm(TKideContext *context, QWidget *parent = nullptr);
  ~TColorToolbarForm() override;

  TKideContext *Context() const { return FContext; }

  // The swatches leave the form for the toolbar and go with the toolbar's panel; the
  // next build makes them anew (InitToolbar).
  QPointer<QFrame> ForeColorPanel;
  QPointer<QFrame> BackColorPanel;
  int ForeColorIndex = -1;
  int BackColorIndex = -1;
  std::array<QPointer<QFrame>, SwatchCount> ColorPanel{};
  std::array<QPointer<TColorPaintBox>, SwatchCount> ColorBox{};
  QPointer<TColorPaintBox> ForeColorBox;
  QPointer<TColorPaintBox> BackColorBox;

  // Makes the swatches unless they exist; the toolbar's build asks for it.
  void InitToolbar();
  // Whether every swatch exists.
  bool HasSwatches() const;
  void InitItem(int Index, TColor AColor, const QString &ColorName, TColor ATextColor);

  // Marks the swatches that carry the selection's colours and shows them in the large
  // swatches (after every property change and selection change).
  void AfterPropertiesModified();
  void AfterSelectionChange() override { AfterPropertiesModified(); }
  void LoadState();
  void SaveState();

  // The swatches' handlers.
  void ColorPanelClick(TColorPaintBox *sender);
  void ColorPanelRightDown(TColorPaintBox *sender);
  void CustomColorPanelDblClick(TColorPaintBox *sender);
  void ColorPanelDblClick(TColorPaintBox *sender);

private:
  void Run(const std::function<void()> &fn);
  TKideContext *FContext;
};

// The defaults of the custom swatches 16 to 23 (CustomColor1 to CustomColor8).
extern const std::array<TColor, 8> KivoCustomColorDefaults;

// The holder while it exists.
TColorToolbarForm *ColorToolbarForm();
