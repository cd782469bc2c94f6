#pragma once
// What the registries need of the main window, and the small helpers they share.
//
// The registries build the visible side of toolbars, tool windows, component buttons and
// designer tabs through the host the main window hands to the environment context; without
// a main window they keep their records and extension objects but build nothing visible.

#include <QString>

class QTabWidget;
class QWidget;

class TKideRegistryHost {
public:
  virtual ~TKideRegistryHost() = default;

  // The main window: owner of every panel, tab sheet and button made here.
  virtual QWidget *MainWindow() const = 0;
  // A toolbar panel in the toolbar dock for a project toolbar; tag is the index the
  // toolbar's record gets, name the toolbar class's name.
  virtual QWidget *CreateToolbarPanel(int tag, const QString &name, const QString &description) = 0;
  // Puts one control the toolbar object made onto its panel; the panel owns it from now on.
  virtual void AddToolbarItem(QWidget *panel, QWidget *item);
  // A component toolbar in the toolbar palette, active, for the group named name.
  virtual QWidget *CreateComponentToolbar(const QString &name, const QString &description) = 0;
  // A design button for the component class kivoName on a component toolbar, in button
  // group 1, not pressed, showing hint.
  virtual QWidget *CreateDesignButton(QWidget *toolbar, const QString &kivoName, const QString &hint) = 0;
  // Shows or hides a toolbar panel (its Active state).
  virtual void SetToolbarActive(QWidget *panel, bool active) = 0;
  virtual void LoadToolbarSettings(QWidget *panel) = 0;
  virtual void SaveToolbarSettings(QWidget *panel) = 0;
  // The height toolbars get: the image manager's toolbar height plus four, scaled.
  virtual int ToolbarHeight() const = 0;
  // The main window's right (true) or left tool-window area, and its width; the areas sit
  // in a splitter, so their width is set through the window rather than on the area.
  virtual QWidget *ToolWindowArea(bool right) const = 0;
  virtual int ToolWindowAreaWidth(bool right) const = 0;
  virtual void SetToolWindowAreaWidth(bool right, int width) = 0;
  // The main window's designer page control.
  virtual QTabWidget *DesignerControl() const = 0;
};

// The environment context's registry host, or nil while no main window exists.
TKideRegistryHost *KideRegistryHost();

// A class name for texts: without a leading T, then without a leading "KIVO" (any case):
// "TKivoReport" gives "Report".
QString KideClassDisplayName(const QString &className);
// A copy with storage of its own. Texts handed over by package code may point into the
// package's constant data, which goes when the package is unloaded; whatever the
// environment keeps of them is copied first.
QString KideOwnString(const QString &text);
