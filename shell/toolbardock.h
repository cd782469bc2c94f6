#pragma once
// The toolbar dock along the top of the main window: toolbars and the toolbar palette
// laid out as bands in rows. Each band has a grip at its left; dragging the grip moves
// the band along its row, onto another row, or onto a new row above or below the others.
// A band asks for its place by its control's position: its row is the nearest one to
// the control's top, its left the control's left less the grip. Bands of one row keep
// the order of their lefts and never overlap; the palette spans two rows and fills the
// rest of them to the right edge. Empty rows close up, and the dock is as high as its
// rows.

#include "registry/kideregistryhost.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class TToolbarPalette;
class TToolbarPanel;

class TToolbarDock : public QWidget {
  Q_OBJECT
public:
  // Pixels left of a band's control for its grip, above it and below the palette.
  static constexpr int GripWidth = 11;
  static constexpr int TopInset = 2;
  static constexpr int PaletteBottomInset = 1;
  static constexpr int BandGap = 2;
  static constexpr int PaletteRows = 2;

  explicit TToolbarDock(QWidget *AOwner = nullptr);
  ~TToolbarDock() override;

  TToolbarPalette *ToolbarPalette() const;
  int RowSize() const { return FRowSize; }
  // The image manager sets it from the screen's scale; the bands are laid out anew.
  void SetRowSize(int rowSize);
  // Lays every band out anew (after a scale change).
  void ForceRealign();
  // Repaints every band and the palette's controls in the active style.
  void UpdateStyle();
  // Lays the bands out now rather than when the event loop gets to it.
  void Realign();

  // What the layout made of a band, for the controls on the dock.
  int RowCount() const { return FRowCount; }
  // The row of a band's control, -1 when it is no band of the dock.
  int BandRow(const QWidget *control) const;
  QRect BandRect(const QWidget *control) const;
  // The band whose grip is at pos, or nil.
  QWidget *BandAtGrip(const QPoint &pos) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return QSize(0, height()); }

protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  struct TBand {
    QPointer<QWidget> Control;
    int Row = 0;
    int Span = 1;
    QRect Rect; // the band on the dock, grip included
  };
  void RequestLayout();
  void DoLayout();
  QList<QWidget *> BandControls() const;
  int RowOfTop(int top) const;
  const TBand *FindBand(const QWidget *control) const;

  QPointer<TToolbarPalette> FToolbarPalette;
  int FRowSize = 40;
  int FRowCount = 0;
  std::vector<TBand> FBands;
  bool FInLayout = false;
  bool FLayoutPending = false;
  // The band being dragged, where it was grabbed, and where the others stood.
  QPointer<QWidget> FDragControl;
  QPoint FDragOffset;
  std::vector<std::pair<QPointer<QWidget>, QPoint>> FDragHome;
};

// The environment's toolbar dock while one exists (the one created last).
TToolbarDock *KivoToolbarDock();

// What the registries need of the main window for toolbars, done on a dock: panels for
// project toolbars, component toolbars in the palette, design buttons for components,
// and the toolbars' settings. The main window derives its registry host from it.
class TToolbarRegistryHost : public TKideRegistryHost {
public:
  explicit TToolbarRegistryHost(TToolbarDock *dock) : FDock(dock) {}
  TToolbarDock *Dock() const { return FDock; }

  QWidget *CreateToolbarPanel(int tag, const QString &name, const QString &description) override;
  QWidget *CreateComponentToolbar(const QString &name, const QString &description) override;
  QWidget *CreateDesignButton(QWidget *toolbar, const QString &kivoName, const QString &hint) override;
  void SetToolbarActive(QWidget *panel, bool active) override;
  void LoadToolbarSettings(QWidget *panel) override;
  void SaveToolbarSettings(QWidget *panel) override;

private:
  QPointer<TToolbarDock> FDock;
};
