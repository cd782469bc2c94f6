#pragma once
// What the other rooms ask of the designer instance's main window.

#include <QString>
#include <cstdint>

class QObject;
class QPoint;
class QTabWidget;
class QWidget;
class IKideShortCutList;
class TKivoComponent;

class IKideMainWindow {
public:
  virtual ~IKideMainWindow() = default;
  // The window itself: owner of dialogs and menus the rooms open.
  virtual QWidget *Window() = 0;
  // The page control with one tab per registered project designer.
  virtual QTabWidget *DesignerControl() const = 0;
  // The page designer's text for the pointer position and the size being placed.
  virtual void MouseChange(const QString &text) = 0;
  // Says in the status bar, for a few seconds, why a command did nothing (a text already
  // translated).
  virtual void StatusMessage(const QString &text) = 0;
  // Appends a shortcut entry for a command (a menu item or action) to the action list.
  virtual void AddShortCut(const QString &desc, QObject *command, const QString &name, std::uint16_t key1,
                           std::uint16_t key2) = 0;
  // Makes the component the only selected one, shows its page and focuses the panel.
  virtual void SelectComponent(TKivoComponent *component) = 0;
  // The caption: the product title, and the project's name when it has one.
  virtual void SetCaption(const QString &caption) = 0;
  // Every command's shortcut entry, in command order; nil before the list is built.
  virtual IKideShortCutList *ShortCuts() = 0;
};
