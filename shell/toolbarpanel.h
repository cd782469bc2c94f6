#pragma once
// One toolbar of the environment. It is either a band of its own on the toolbar dock or
// a tab of the dock's toolbar palette, and either switched on or off:
//
//   (Active, !InPalette)  a band on the dock, at FloatLeft/FloatTop
//   (Active,  InPalette)  a tab of the palette
//   (!Active, !InPalette) hidden, its band position remembered
//   (!Active,  InPalette) hidden, out of the palette, its membership remembered
//
// Controls put on the toolbar line up from left to right, each overlapping its left
// neighbour by one pixel. Position, state and membership persist in the settings section
// "Toolbar_" followed by the toolbar's name.

#include <QFrame>
#include <QPointer>
#include <QString>

class TToolbarDock;
class TToolbarPalette;

class TToolbarPanel : public QFrame {
  Q_OBJECT
public:
  explicit TToolbarPanel(QWidget *AOwner = nullptr);
  ~TToolbarPanel() override;

  // The component name, which selects the settings section; setting it clears the caption.
  void SetName(const QString &name);
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

  // The width the toolbar wants on the dock. Every resize sets it, also one that a
  // hidden toolbar gets no event for, so it is the width.
  int MaxWidth() const { return width(); }
  // Title, hint and palette tab caption.
  const QString &Description() const { return FDescription; }
  void SetDescription(const QString &description);
  // The palette tab's identifier while in the palette, -1 otherwise.
  int PaletteID() const { return FPaletteID; }
  bool Active() const { return FActive; }
  void SetActive(bool active);
  bool InPalette() const { return FInPalette; }
  void SetInPalette(bool inPalette);
  // The band position: the current one while the toolbar is a band on the dock,
  // otherwise the remembered one.
  int FloatLeft() const;
  int FloatTop() const;
  void SetFloatLeft(int left);
  void SetFloatTop(int top);

  // Lines the shown controls up again from the left, closing the place of any hidden
  // since they were put on the toolbar, and takes their width.
  void LineUpControls();

  void DockPanel() { SetInPalette(true); }
  void UndockPanel() { SetInPalette(false); }
  void LoadSettings();
  void SaveSettings();

  // The dock the toolbar belongs to: the one it was last put on, else the environment's.
  TToolbarDock *Dock() const;

protected:
  bool event(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void changeEvent(QEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;

private:
  friend class TToolbarPalette;
  void ControlInserted(QWidget *control);
  void CenterControls();
  void ParentChanged();
  void MoveToRemembered();
  void RememberPosition();
  bool OnDock() const;

  int FMaxWidth = 1;
  QString FDescription;
  int FPaletteID = -1;
  bool FActive = false;
  bool FInPalette = false;
  int FFloatLeft = 0;
  int FFloatTop = 0;
  int FTag = 0;
  QPointer<TToolbarDock> FDock;
  QPointer<TToolbarPalette> FPalette; // the palette it is a tab of
};
