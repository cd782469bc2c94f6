#pragma once
// The popup shared by every toolbar and the palette: docks a toolbar into the palette or
// undocks it from there. It targets the toolbar it was opened on, or the palette's shown
// toolbar when opened on the palette.

#include <QMenu>
#include <QPointer>

class TToolbarPanel;

class TToolbarPopup : public QMenu {
  Q_OBJECT
public:
  explicit TToolbarPopup(QWidget *AOwner = nullptr);

  // Sets what the popup was opened on (a toolbar panel, the palette, or anything else)
  // and shows the items that apply to its target.
  void SetPopupComponent(QObject *component);
  QObject *PopupComponent() const { return FPopupComponent; }
  TToolbarPanel *Target() const;
  // Opens at a screen position for component.
  void PopupFor(QObject *component, const QPoint &globalPos);

  void DockClick();
  void UndockClick();

  QAction *DockMenuItem = nullptr;
  QAction *UndockMenuItem = nullptr;

private:
  void UpdateItems();
  QPointer<QObject> FPopupComponent;
};

// The shared popup, made on first use without an owner.
TToolbarPopup *ToolbarPopup();
// The toolbar popup module's stop: frees the popup if it was made.
void ToolbarPopupStop();
