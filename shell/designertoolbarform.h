#pragma once
// The designer toolbar's holder: a hidden window that owns the seven switches of the page
// designer (grid, snapping, grid on top, band headers, rulers, waste area, alignment
// guides) and the
// Preferences command, with the "&Designer" menu and the speed buttons that the shortcut
// entries run. Each switch flips its setting, saves the settings and repaints the page.

#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class QMenuBar;
class QToolButton;
class TKideContext;

class TDesignerToolbarForm : public QWidget {
  Q_OBJECT
public:
  explicit TDesignerToolbarForm(TKideContext *context, QWidget *parent = nullptr);
  ~TDesignerToolbarForm() override;

  TKideContext *Context() const { return FContext; }

  QMenuBar *menuDesigner = nullptr;
  QMenu *Designer1 = nullptr; // "&Designer", never merged into the main window
  // The action list alstDesigner, category "Designer".
  QList<QAction *> alstDesigner;
  QAction *actnActivateGrid = nullptr, *actnSnapToGrid = nullptr, *actnGridOnTop = nullptr,
          *actnBandHeaders = nullptr, *actnDisplayRulers = nullptr, *actnDisplayWaste = nullptr,
          *actnShowGuides = nullptr, *actnPreferences = nullptr;
  // The menu's items: each is its switch's action.
  QAction *ShowGrid1 = nullptr, *SnapToGrid1 = nullptr, *GridonTop1 = nullptr, *ShowBandHeaders1 = nullptr,
          *ShowRulers1 = nullptr, *ShowWasteArea1 = nullptr, *ShowGuides1 = nullptr;
  QToolButton *butnActivateGrid = nullptr, *butnSnapToGrid = nullptr, *butnGridOnTop = nullptr,
              *butnBandHeaders = nullptr, *butnDisplayRulers = nullptr, *butnDisplayWaste = nullptr,
              *butnShowGuides = nullptr, *butnPreferences = nullptr;

  // The switches' check marks from the settings they show.
  void UpdateChecks();
  // Preferences needs the preferences room.
  void UpdateCommands();
  void UpdateImages();

  void actnActivateGridExecute();
  void actnSnapToGridExecute();
  void actnGridOnTopExecute();
  void actnBandHeadersExecute();
  void actnDisplayRulersExecute();
  void actnDisplayWasteExecute();
  void actnShowGuidesExecute();
  void actnPreferencesExecute();

private:
  QAction *NewAction(const char *name, const QString &caption, const QString &hint, const char *imageName,
                     void (TDesignerToolbarForm::*handler)(), bool toggle);
  QToolButton *NewSpeedButton(const char *name, QAction *action, void (TDesignerToolbarForm::*handler)());
  // After a switch: the settings are saved and the current page designer repaints.
  void SwitchChanged(bool repaint);
  QWidget *Owner() const;

  TKideContext *FContext;
};

// The holder while it exists.
TDesignerToolbarForm *DesignerToolbarForm();
