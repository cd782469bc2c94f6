#pragma once
// The project tree: the open project as a tree (the project, its "Report Library",
// "Global Page Catalog" and "Data View Dictionary", and under them the reports with their
// pages, the global pages and the data views, each followed by its components). It
// mirrors the designer's selection in its nodes' state images and acts as the designer's
// remote control: a click selects and shows a component, Shift toggles it, Shift+Ctrl
// selects its children, Shift+Alt all of its class; Ctrl or Alt with a press begins a
// drag onto a page; the popups activate reports, load, unload and delete pages, and
// refresh data views.
//
// The form itself is never shown: the tool window carries its tree control. What the
// core announces (components added, renamed, reordered, moved into other containers)
// reaches it through the environment context's signals, connected in KideWireRooms.

#include "context/ikideprojecttree.h"
#include "projecttree/kideprojectnode.h"
#include "projecttree/kideprojecttreeview.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <unordered_map>

class QAction;
class QMenu;
class TKideContext;
class TKivoClassInfo;
class TKivoDesignerSelection;
class TProjectTreeModel;

class TProjectTreeForm : public QWidget, public IKideProjectTree {
  Q_OBJECT
public:
  explicit TProjectTreeForm(TKideContext *context, QWidget *parent = nullptr);
  ~TProjectTreeForm() override;

  // IKideProjectTree
  QWidget *TreeControl() const override;
  bool ShowNode(TKivoComponent *component) override;
  void ExpandAll() override;
  void CollapseAll() override;

  TProjectTreeView *ProjectTV() const { return FProjectTV.data(); }
  TProjectTreeModel *Model() const { return FModel; }
  // The four fixed nodes of the current project; nil before the first project.
  TProjectNode *ProjectNode() const { return FProjectNode; }
  TProjectNode *ReportLibraryNode() const { return FReportLibraryNode; }
  TProjectNode *GlobalPageCatalogNode() const { return FGlobalPageCatalogNode; }
  TProjectNode *DataViewDictionaryNode() const { return FDataViewDictionaryNode; }
  // The node under the last press in the tree, or nil.
  TProjectNode *SelTreeNode() const;
  // The object's node, or nil.
  TProjectNode *FindNode(const TKivoComponent *object) const;
  // The node's record.
  static const TProjectNodeData *TreeNodeData(const TProjectNode *node) { return node ? &node->Data : nullptr; }
  // Where the component's node belongs: a category for a project item, else its parent's
  // node; nil (the top level) when that has none.
  TProjectNode *ParentNodeFor(const TKivoComponent *component) const;

  // --- the project editor's events
  // A project is opened or made: the tree is emptied before and listed anew after.
  void PrepareViewChange(bool newProject);
  void AfterViewChange(bool newProject);
  // The image manager's images; their size and indexes.
  void LoadState();
  void UpdateImageIndexes();

  // --- the core's announcements
  // Lists the component, with whatever lies in it, unless it is listed already.
  void ComponentAdded(TKivoComponent *component);
  void ComponentRenamed(TKivoComponent *component, const QString &name);
  // The component's place among its siblings, or its container, changed: its parent's
  // nodes follow the component order.
  void ComponentMoved(TKivoComponent *component);
  // The state image of one component's node.
  void SetComponentState(TKivoComponent *component, bool selected);
  // Brings every node's state image in line with the current designer's selection, and
  // lets go of the nodes of freed components.
  void MirrorSelection();
  // Puts the nodes under the component's node in its children's order, listing those
  // not yet listed and dropping those no longer there.
  void SyncChildren(TKivoComponent *component);

  // --- the tree's events and commands
  void ProjectTVOldMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos);
  void ProjectTVDblClick();
  // F2: the node's component is renamed in the property panel's Name row.
  void RenameNode(TProjectNode *node);
  void ActivateReport1Click();
  void DeleteItemClick();
  void PagePopupPopup();
  void LoadPageItemClick();
  void UnloadPageItemClick();
  void Refresh1Click();
  void NewDataObjectClick();

  QMenu *ReportPopup = nullptr;
  QAction *ActivateReport1 = nullptr;
  QAction *DeleteReport1 = nullptr;
  QMenu *PagePopup = nullptr;
  QAction *PageMenu1 = nullptr;
  QAction *LoadPageItem = nullptr;
  QAction *UnloadPageItem = nullptr;
  QMenu *DataViewPopup = nullptr;
  QAction *DataViewMenu1 = nullptr;
  QAction *Refresh1 = nullptr;
  QMenu *DatabasePopup = nullptr;
  QAction *MenuItem1 = nullptr;
  QMenu *ProjectTreePopup = nullptr;
  QAction *ExpandAllMI = nullptr;
  QAction *CollapseAllMI = nullptr;
  // Offered on the "Data View Dictionary" node: the data connection wizard.
  QAction *NewDataObjectMI = nullptr;
  QMenu *ProjectPopup = nullptr;

private:
  void BuildPopups();
  QAction *AddItem(QMenu *menu, const char *name, const char *caption, void (TProjectTreeForm::*handler)());
  void Guarded(const std::function<void()> &fn);
  TKivoDesignerSelection *Selection() const;
  // The first selected component, else the item of the last press: what a popup acts on.
  TKivoComponent *PopupItem() const;

  TProjectNode *AddNode(TProjectNode *parent, TKivoComponent *item, int row = -1);
  // ComponentAdded, with the component's place among its siblings from index.
  void ComponentAddedAt(TKivoComponent *component, const std::function<int()> &index);
  // Lists everything under component below its node, depth first in child order.
  void AddSubtree(TProjectNode *node, TKivoComponent *component);
  void ListProject();
  int ImageIndexFor(const TProjectNode &node) const;
  int ClassImage(const TKivoClassInfo *cls) const;
  int StateFor(const TKivoComponent *component, bool selected) const;

  void SelectFromTree(TKivoComponent *item, bool toggle);
  // Makes the report active and opens its pages, as its popup's Activate Report does;
  // false when a project editor refuses.
  bool ActivateReport(class TKivoReport *report);
  // Opens the page the item lies on, making its report the active one first; false when
  // the page stays closed. An item on no page needs none.
  bool OpenPageOf(TKivoComponent *item);
  void StartDrag(TKivoComponent *item, Qt::KeyboardModifiers shift, const QPoint &pos);
  void ExecDrag();
  void OpenPopup(TKivoComponent *item, const QPoint &pos);

  TKideContext *FContext;
  // The tool window carries the control; whichever of the two goes first, the other knows.
  QPointer<TProjectTreeView> FProjectTV;
  TProjectTreeModel *FModel = nullptr;
  TProjectNode *FProjectNode = nullptr;
  TProjectNode *FReportLibraryNode = nullptr;
  TProjectNode *FGlobalPageCatalogNode = nullptr;
  TProjectNode *FDataViewDictionaryNode = nullptr;
  // The last press's node, kept as what it stands for, so that no pruned node is kept.
  TKivoComponentRef FSelItem;
  int FSelCategory = pcNone;
  // While a project is opened the list is made in one walk at its end; what the core
  // announces meanwhile is in that walk.
  bool FBuilding = false;
  // The components whose nodes show them selected.
  std::unordered_map<const TKivoComponent *, TKivoComponentRef> FMarked;
  mutable QHash<const TKivoClassInfo *, int> FClassImages;
};

// The one tree, made with the designer instance; nil before and after.
TProjectTreeForm *ProjectTreeForm();
