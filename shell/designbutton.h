#pragma once
// The buttons of every toolbar. A design button either runs a command (its action) or,
// on a component toolbar, chooses what the page designer places next: the selection
// pointer ("SELECTIONPOINTER") or a report component class named by KivoName. The choice
// is the environment context's creation mode; the component toolbars show it.
//
// Buttons of one toolbar that share a positive group index behave as one set: at most
// one of them is down, and unless the group allows all up, exactly one stays down.
//
// A component button pressed and dragged onto the shown page places its component where
// it is let go (Escape during the drag cancels); a click chooses it as before.

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <functional>

class QAction;
class TKivoClassInfo;

// KivoName of the button that selects nothing for placing.
extern const QString KivoSelectionPointerName;

class TKivoDesignButton : public QToolButton {
  Q_OBJECT
public:
  // The handler run when a mouse button goes down on the button (the button, the mouse
  // button and the keys held).
  using TMouseDownHandler = std::function<void(TKivoDesignButton *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift)>;

  explicit TKivoDesignButton(QWidget *AOwner = nullptr);

  // The component name; setting it also clears the caption.
  void SetName(const QString &name);

  const QString &ImageBase() const { return FImageBase; }
  void SetImageBase(const QString &imageBase);
  const QString &KivoName() const { return FKivoName; }
  void SetKivoName(const QString &kivoName) { FKivoName = kivoName; }

  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int groupIndex);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool allowAllUp) { FAllowAllUp = allowAllUp; }
  // Pressed state; pressing one button of a group releases the others on its toolbar.
  bool Down() const { return isChecked(); }
  void SetDown(bool down);

  // Links the button to an action: enabled, visible, hint and check mark follow the
  // action, and a click runs it. The button's caption stays empty.
  void SetAction(QAction *action);
  QAction *Action() const { return FAction.data(); }

  // A handler assigned here runs after the button's own mouse-down handling.
  void SetOnMouseDown(TMouseDownHandler handler) { SaveOnMouseDown = std::move(handler); }

  // Ends a placement: presses the first button of the same toolbar and group that places
  // nothing. Command buttons ignore it.
  void UnPush();
  // Picks the picture anew, after the image provider or the style changed.
  void UpdateImage();
  // The component class a button on a component toolbar places; nil for the pointer and
  // for command buttons.
  const TKivoClassInfo *PlacedClass() const;

  QSize sizeHint() const override { return QSize(34, 34); }

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void nextCheckState() override;
  void changeEvent(QEvent *event) override;
  bool event(QEvent *event) override;

private:
  void DesignMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
  // A click that chose this button: the creation mode follows it.
  void Chosen();
  void ReleaseGroupMates();
  void ActionChanged();
  // The drag of a component onto the page: its end, placing the component or not.
  void EndPaletteDrag(bool drop, const QPoint &screen);

  QString FImageBase;
  QString FKivoName;
  TMouseDownHandler SaveOnMouseDown;
  int FGroupIndex = 0;
  bool FAllowAllUp = false;
  bool FGlyph = false; // the icon is drawn from the palette, so a new palette redraws it
  QPointer<QAction> FAction;
  Qt::KeyboardModifiers FPressShift;
  QPoint FPressScreen;
  bool FPressed = false;        // the left button went down on this button
  bool FPaletteDragging = false; // and has since moved off it far enough to drag
};

// Where design buttons look for their pictures: an icon for an image base name, or a
// null icon to fall back to a drawn glyph. The image manager installs one.
using TKideButtonImageProc = QIcon (*)(const QString &imageBase);
extern TKideButtonImageProc KivoButtonImageProc;
// The glyph a button shows while no picture is known for its image base name.
QIcon KivoGeneratedGlyph(const QString &imageBase, const QPalette &palette);

// The toolbar controls the core asks for while a toolbar object builds its items.
QWidget *KivoCreateToolbarButton(QAction *action, const QString &imageName, int tag, int groupIndex);
QWidget *KivoCreateToolbarSeparator(bool drawLine);
// Owner of those controls until a toolbar panel takes them: the main window, or a holder
// of the module when there is none.
QWidget *KivoToolbarItemOwner();

// The design buttons module: installs and removes the two procedures above in the core.
void DesignButtonsStart();
void DesignButtonsStop();
