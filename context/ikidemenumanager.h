#pragma once
// What the other rooms ask of the menu manager.

class QPoint;
class TKivoProjectEditor;

class IKideMenuManager {
public:
  virtual ~IKideMenuManager() = default;
  // Opens the component context menu at a screen point, topped with the selected
  // component's editor commands.
  virtual void ShowControlPopup(const QPoint &screenPoint) = 0;
  // Takes away the Tools menu items a project editor contributed, before it goes.
  virtual void RemoveEditorItems(TKivoProjectEditor *editor) = 0;
};
