#pragma once
// The toolbar palette: a band of the toolbar dock holding the docked toolbars as tabs,
// showing one of them at a time. A toolbar joins it by becoming its child and leaves it
// by going elsewhere; the palette is on the dock and visible exactly while it has a tab.
// Tabs are reordered by dragging one onto another, and a right click on a tab opens the
// toolbar popup for that tab's toolbar.

#include <QPointer>
#include <QString>
#include <QWidget>

class QTabBar;
class TToolbarDock;
class TToolbarPanel;

class TToolbarPalette : public QWidget {
  Q_OBJECT
public:
  // Where a toolbar sits inside the palette.
  static constexpr int PanelLeft = 6;
  static constexpr int PanelTop = 28;

  explicit TToolbarPalette(QWidget *AOwner = nullptr);
  // The toolbars still in it go with it, without calling back into it.
  ~TToolbarPalette() override;

  // Renames the tab whose identifier is AID.
  void ChangeDescription(int AID, const QString &ADescription);
  // Selects a tab and shows its toolbar, as a click on the tab does.
  void ShowTab(int index);
  // The toolbar of the selected tab, or of tab Index; nil when there is none.
  TToolbarPanel *ActiveControl() const;
  TToolbarPanel *ControlAtIndex(int Index) const;
  void LoadSettings();
  void SaveSettings();
  // The names of the toolbars in the palette, in child order, joined by ";".
  QString DockList() const;

  int TabCount() const;
  QString TabText(int index) const;
  // A tab's identifier (the PaletteID of its toolbar).
  int TabID(int index) const;
  int SelectedIndex() const;
  void SetSelectedIndex(int index);
  // The tab at a point of the palette, -1 for none.
  int TabAt(const QPoint &pos) const;
  QRect TabRect(int index) const;
  QTabBar *TabBar() const { return FTabs; }
  int NextPaletteID() const { return FNextPaletteID; }
  int DragIndex() const { return FDragIndex; }
  // Moves tab from onto position to, one neighbour at a time, and selects it there.
  void MoveTab(int from, int to);

  TToolbarDock *Dock() const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;

private:
  friend class TToolbarPanel;
  void PanelInserted(TToolbarPanel *panel);
  void PanelRemoved(TToolbarPanel *panel);
  void Change();
  TToolbarPanel *PanelWithID(int id) const;
  bool TabBarMouse(QEvent *event);
  void LayoutTabs();

  QTabBar *FTabs = nullptr;
  QPointer<TToolbarDock> FDock;
  int FNextPaletteID = 0;
  int FDragIndex = -1;
  bool FDragging = false;
  bool FDragPressed = false;
  QPoint FDragStart;
  bool FUpdating = false;
};
