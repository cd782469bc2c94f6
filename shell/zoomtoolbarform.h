#pragma once
// The zoom toolbar's holder: a hidden window that owns the zoom box, the zoom commands,
// the "&Zoom" menu the main window merges after "&File", and the hidden zoom tool speed
// button. Every command works on the current page designer and does nothing while no
// page is open.
//
// The box takes a typed factor on Enter or when it loses the focus after an edit, and a
// factor chosen from its list at once; a text that is no number keeps the zoom, and a
// number outside 10 to 1600 is brought to the nearer limit.

#include "context/ikidetoolbar.h"
#include <QPointer>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QMenuBar;
class QToolButton;
class TKideContext;
class TKivoDesigner;

class TZoomToolbarForm : public QWidget, public IKideToolbar {
  Q_OBJECT
public:
  explicit TZoomToolbarForm(TKideContext *context, QWidget *parent = nullptr);
  ~TZoomToolbarForm() override;

  TKideContext *Context() const { return FContext; }

  // The box the toolbar shows; it leaves the form for the toolbar, and goes with the
  // toolbar's panel. The next build makes it anew (CreateZoomBox).
  QPointer<QComboBox> ZoomCB;
  // Set when the box's list closed on a choice, until the choice is applied.
  bool FJustSelected = false;
  // Follows the zoom tool's state; stays on the hidden form.
  QToolButton *ZoomToolBtn = nullptr;

  // The action list alstZoom, category "Zoom", in toolbar order.
  QList<QAction *> alstZoom;
  QAction *actnZoomTool = nullptr, *actnZoomIn = nullptr, *actnZoomOut = nullptr, *actnZoomSelected = nullptr,
          *actnZoomPageWidth = nullptr, *actnZoomToPage = nullptr;

  QMenuBar *menuZoom = nullptr;
  QMenu *Zoom1 = nullptr; // "&Zoom", group index 20
  // The menu's items: the actions' items, then the fixed factors, each tagged with its factor.
  QAction *ZoomTool1 = nullptr, *ZoomIn1 = nullptr, *ZoomOut1 = nullptr, *ZoomSelected1 = nullptr,
          *PageWidth1 = nullptr, *WholePage1 = nullptr;
  QAction *N251 = nullptr, *N501 = nullptr, *N751 = nullptr, *N1001 = nullptr, *N1501 = nullptr, *N2001 = nullptr,
          *N4001 = nullptr, *N8001 = nullptr;
  QList<QAction *> ZoomValueItems;

  // Makes the zoom box unless it exists.
  void CreateZoomBox();

  // What the project editor's events show.
  void AfterPageChange() override;
  void AfterZoomChange();
  void AfterZoomToolChange();
  void AfterSelectionChange() override;
  void UpdateImages() override;

  // Applies the box's text to the current designer.
  void ZoomEditExit();
  void ZoomCBCloseUp();
  void ZoomCBChange();

  void actnZoomToolExecute();
  void actnZoomInExecute();
  void actnZoomOutExecute();
  void actnZoomSelectedExecute();
  void actnZoomPageWidthExecute();
  void actnZoomWholePageExecute();
  void actnZoomValueExecute(QAction *sender);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QAction *NewAction(const char *name, const QString &caption, const QString &hint, const char *imageName,
                     void (TZoomToolbarForm::*handler)());
  QAction *NewValueItem(int factor);
  void CreateMenu();
  void Run(const std::function<void()> &fn);
  // Writes the designer's factor into the box as the user left no edit in it.
  void ShowFactor(const TKivoDesigner *designer);

  TKideContext *FContext;
};

// The text of a zoom factor in the box: one decimal at most, none for a whole factor.
QString KivoZoomText(double factor);
// The factor a typed text asks for: fallback for a text that is no number, the nearer
// limit for one outside 10 to 1600.
double KivoZoomFromText(const QString &text, double fallback);

// The holder while it exists.
TZoomToolbarForm *ZoomToolbarForm();
