#include "projecttree/kideprojecttreeform.h"

#include "projecttree/kideprojecttreemodel.h"
#include "projecttree/kideprojecttreeview.h"

#include "context/ikidedatawizard.h"
#include "context/ikideimagemanager.h"
#include "context/ikidemainwindow.h"
#include "context/ikidemenumanager.h"
#include "context/ikidepropertypanel.h"
#include "context/kidecontext.h"
#include "context/kideeditrecorder.h"
#include "context/kideguard.h"
#include "kvcore/kvdata.h"
#include "kvcore/kvdatafield.h"
#include "kvcore/kvdataview.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtoolevents.h"
#include "kvcore/kvtrans.h"

#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <unordered_set>

namespace {

// The type the tree's drags carry; the page designer goes by the drag's source and the
// context's record, the data only names the item for other readers.
const QString TreeItemMimeType = QStringLiteral("application/x-kivo-tree-item");

// The hourglass for the length of a scope, also when it is left by an exception.
class TWaitCursor {
public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  // Qt stacks override cursors, so every push needs exactly one pop; a copy would pop a second
  // time.
  TWaitCursor(const TWaitCursor &) = delete;
  TWaitCursor &operator=(const TWaitCursor &) = delete;
};

bool IsProjectItem(const TKivoComponent *c) { return dynamic_cast<const TKivoProjectItem *>(c) != nullptr; }

// The length a column's type declares ("VARCHAR(40)", "numeric(12, 2)"), the size a
// dropped field is made wide for; 0 when the type names none.
double DeclaredSize(const QString &columnType) {
  // Only the first number after the bracket is captured: "numeric(12, 2)" gives 12 and the scale
  // is ignored, while "DATE" does not match and gives 0.
  static const QRegularExpression length(QStringLiteral("\\(\\s*(\\d{1,4})"));
  const QRegularExpressionMatch m = length.match(columnType);
  return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

TKideDragKind DragKindOf(const TKivoComponent *item) {
  // The memo field is asked for first, so an item that is both a memo field and a data field is
  // dragged as a memo field.
  if (dynamic_cast<const TKivoMemoField *>(item))
    return TKideDragKind::dkMemoField;
  if (dynamic_cast<const TKivoDataField *>(item))
    return TKideDragKind::dkDataField;
  return TKideDragKind::dkComponent;
}

} // namespace

TProjectTreeForm *ProjectTreeForm() {
  TKideContext *context = KideContext();
  IKideProjectTree *tree = context ? context->ProjectTree() : nullptr;
  // The cast is unchecked: it relies on the registered project tree being a TProjectTreeForm, as
  // the constructor below registers it.
  return tree ? static_cast<TProjectTreeForm *>(tree) : nullptr;
}

TProjectTreeForm::TProjectTreeForm(TKideContext *context, QWidget *parent) : QWidget(parent), FContext(context) {
  setObjectName(QStringLiteral("ProjectTreeForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  FModel = new TProjectTreeModel(this);
  FModel->SetIconSource([this](int index) {
    IKideImageManager *images = FContext->ImageManager();
    return images && index >= 0 ? images->TreeIcon(index) : QIcon();
  });

  auto *tv = new TProjectTreeView(this);
  FProjectTV = tv;
  tv->setObjectName(QStringLiteral("ProjectTV"));
  tv->setHeaderHidden(true);
  tv->setModel(FModel);
  // The nodes' state images show what is selected; a highlight of the tree's own would
  // show something else after the first click.
  tv->setSelectionMode(QAbstractItemView::NoSelection);
  tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Every row is one line high, which keeps a tree of a large project quick to lay out.
  tv->setUniformRowHeights(true);
  // The tree takes the colour of the panel it lies in.
  tv->viewport()->setBackgroundRole(QPalette::Window);
  layout->addWidget(tv);
  connect(tv, &TProjectTreeView::mousePressed, this,
          [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos) {
            Guarded([&] { ProjectTVOldMouseDown(button, shift, pos); });
          });
  connect(tv, &TProjectTreeView::mouseDoubleClicked, this, [this] { Guarded([this] { ProjectTVDblClick(); }); });
  connect(tv, &TProjectTreeView::dragStarting, this, [this] { Guarded([this] { ExecDrag(); }); });
  connect(tv, &TProjectTreeView::renameRequested, this,
          [this](const QModelIndex &index) { Guarded([this, index] { RenameNode(FModel->NodeOf(index)); }); });

  BuildPopups();
  FormTrans(this);
  setWindowTitle(QString());
  FContext->TreeDrag().TreeControl = tv;
  FContext->SetProjectTree(this, this);
}

TProjectTreeForm::~TProjectTreeForm() {
  // Another tree may have been registered since; its entry is left alone.
  if (FContext->ProjectTree() == this)
    FContext->SetProjectTree(nullptr, nullptr);
  FContext->TreeDrag().Clear();
  // The control lives in the tool window; it goes with the form it reports to.
  delete FProjectTV.data();
}

// Every command runs inside Guarded. The handler is a member pointer, so one method can serve
// several menus, as DeleteItemClick does for reports, pages, data views and databases.
QAction *TProjectTreeForm::AddItem(QMenu *menu, const char *name, const char *caption,
                                   void (TProjectTreeForm::*handler)()) {
  QAction *a = menu->addAction(QString::fromLatin1(caption));
  a->setObjectName(QString::fromLatin1(name));
  connect(a, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  return a;
}

void TProjectTreeForm::BuildPopups() {
  auto menu = [this](const char *name) {
    auto *m = new QMenu(this);
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };
  ReportPopup = menu("ReportPopup");
  ActivateReport1 =
      AddItem(ReportPopup, "ActivateReport1", "&Activate Report", &TProjectTreeForm::ActivateReport1Click);
  DeleteReport1 = AddItem(ReportPopup, "DeleteReport1", "&Delete Report", &TProjectTreeForm::DeleteItemClick);
  PagePopup = menu("PagePopup");
  PageMenu1 = AddItem(PagePopup, "PageMenu1", "&Delete Page", &TProjectTreeForm::DeleteItemClick);
  LoadPageItem = AddItem(PagePopup, "LoadPageItem", "&Load Page", &TProjectTreeForm::LoadPageItemClick);
  UnloadPageItem = AddItem(PagePopup, "UnloadPageItem", "&Unload Page", &TProjectTreeForm::UnloadPageItemClick);
  // Which of the two load items applies depends on the page and on the active report, so it is
  // worked out at each opening.
  connect(PagePopup, &QMenu::aboutToShow, this, [this] { Guarded([this] { PagePopupPopup(); }); });
  DataViewPopup = menu("DataViewPopup");
  DataViewMenu1 = AddItem(DataViewPopup, "DataViewMenu1", "&Delete", &TProjectTreeForm::DeleteItemClick);
  Refresh1 = AddItem(DataViewPopup, "Refresh1", "&Refresh", &TProjectTreeForm::Refresh1Click);
  DatabasePopup = menu("DatabasePopup");
  MenuItem1 = AddItem(DatabasePopup, "MenuItem1", "&Delete", &TProjectTreeForm::DeleteItemClick);
  ProjectTreePopup = menu("ProjectTreePopup");
  ExpandAllMI = AddItem(ProjectTreePopup, "ExpandAllMI", "&Expand All", &TProjectTreeForm::ExpandAll);
  CollapseAllMI = AddItem(ProjectTreePopup, "CollapseAllMI", "&Collapse All", &TProjectTreeForm::CollapseAll);
  NewDataObjectMI =
      AddItem(ProjectTreePopup, "NewDataObjectMI", "New &Data Object...", &TProjectTreeForm::NewDataObjectClick);
  ProjectPopup = menu("ProjectPopup");
}

void TProjectTreeForm::Guarded(const std::function<void()> &fn) {
  QWidget *owner = FProjectTV ? FProjectTV->window() : window();
  KivoGuard(owner, fn);
}

TKivoDesignerSelection *TProjectTreeForm::Selection() const {
  TKivoDesigner *d = FContext->CurrentDesigner();
  return d ? d->Selection() : nullptr;
}

// The designer's first selected component goes before the pressed one; FSelItem only answers when
// there is no designer or nothing is selected.
TKivoComponent *TProjectTreeForm::PopupItem() const {
  if (TKivoDesignerSelection *sel = Selection(); sel && sel->Count() > 0)
    return sel->Items(0);
  return FSelItem.Get();
}

// A category has no object to look up, so its node comes from the stored pointers; everything else
// is found through the pressed object.
TProjectNode *TProjectTreeForm::SelTreeNode() const {
  switch (FSelCategory) {
  case pcReportLibrary: return FReportLibraryNode;
  case pcGlobalPageCatalog: return FGlobalPageCatalogNode;
  case pcDataViewDictionary: return FDataViewDictionaryNode;
  default: return FindNode(FSelItem.Get());
  }
}

TProjectNode *TProjectTreeForm::FindNode(const TKivoComponent *object) const { return FModel->FindNode(object); }

// ---------------------------------------------------------------------------------------
// IKideProjectTree

QWidget *TProjectTreeForm::TreeControl() const { return FProjectTV.data(); }

bool TProjectTreeForm::ShowNode(TKivoComponent *component) {
  TProjectNode *node = FindNode(component);
  if (!node || !FProjectTV)
    return false;
  const QModelIndex index = FModel->IndexOf(node);
  // Every ancestor is opened, from the nearest up to the root, whose own parent index is invalid
  // and ends the loop.
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
    FProjectTV->expand(p);
  FProjectTV->scrollTo(index);
  FProjectTV->setCurrentIndex(index);
  FProjectTV->setFocus(Qt::OtherFocusReason);
  return true;
}

void TProjectTreeForm::ExpandAll() {
  if (FProjectTV)
    FProjectTV->expandAll();
}

void TProjectTreeForm::CollapseAll() {
  if (!FProjectTV)
    return;
  // The root stays open and deeper nodes keep their own state, so expanding a category
  // again shows it as it was.
  for (TProjectNode *category : {FReportLibraryNode, FGlobalPageCatalogNode, FDataViewDictionaryNode})
    if (category)
      FProjectTV->collapse(FModel->IndexOf(category));
}

// ---------------------------------------------------------------------------------------
// Images and states

int TProjectTreeForm::ClassImage(const TKivoClassInfo *cls) const {
  IKideImageManager *images = FContext->ImageManager();
  // This answer is not cached, so a class gets its real image once an image manager is there.
  if (!images || !cls)
    return -1;
  auto cached = FClassImages.constFind(cls);
  if (cached != FClassImages.constEnd())
    return cached.value();
  // A class without an image of its own shows its nearest ancestor's (a text field the
  // data field's), and only a class with none in its line shows the "not found" image.
  const int notFound = images->TreeImageIndex(QStringLiteral("ImageNotFound"));
  int image = notFound;
  for (const TKivoClassInfo *c = cls; c; c = c->ClassParent()) {
    const int index = images->TreeImageIndex(c->ClassName());
    // An index equal to notFound counts as no image, otherwise the walk would stop at the first
    // class and never reach an ancestor that has one. If a class has none and its parent has index
    // 7, the result is 7.
    if (index >= 0 && index != notFound) {
      image = index;
      break;
    }
  }
  // A miss is stored too, so the ancestors are walked once per class until UpdateImageIndexes
  // empties the cache.
  FClassImages.insert(cls, image);
  return image;
}

int TProjectTreeForm::ImageIndexFor(const TProjectNode &node) const {
  IKideImageManager *images = FContext->ImageManager();
  if (!images)
    return -1;
  // The root is compared by address before its item is looked at, so it shows the project image
  // also when there is no project manager behind it.
  if (&node == FProjectNode)
    return images->ProjectImage();
  switch (node.Data.Category) {
  case pcReportLibrary: return images->ReportsImage();
  case pcGlobalPageCatalog: return images->GlobalPagesImage();
  case pcDataViewDictionary: return images->DataViewsImage();
  default: break;
  }
  const TKivoComponent *item = node.Data.Item.Get();
  // A node whose object has been freed keeps the image it had.
  if (!item)
    return node.Data.ImageIndex;
  if (auto *page = dynamic_cast<const TKivoPage *>(item); page && page->IsGlobalPage())
    return images->GlobalPageImage();
  return ClassImage(item->ClassType());
}

int TProjectTreeForm::StateFor(const TKivoComponent *component, bool selected) const {
  IKideImageManager *images = FContext->ImageManager();
  if (!images)
    return -1;
  // Our controls have no enabled flag; the one that does not print, the hidden one, is
  // the inactive one.
  if (auto *control = dynamic_cast<const TKivoControl *>(component); control && !control->Visible())
    return selected ? images->StateBothImage() : images->StateInactiveImage();
  return selected ? images->StateSelectImage() : images->StateBlankImage();
}

void TProjectTreeForm::LoadState() {
  if (IKideImageManager *images = FContext->ImageManager(); images && FProjectTV)
    FProjectTV->setIconSize(QSize(images->TreeImageSize(), images->TreeImageSize()));
  UpdateImageIndexes();
}

void TProjectTreeForm::UpdateImageIndexes() {
  // Cached indexes belong to the images as they were, so they must go before each node is asked
  // again.
  FClassImages.clear();
  FModel->UpdateImageIndexes([this](const TProjectNode &node) { return ImageIndexFor(node); });
}

void TProjectTreeForm::SetComponentState(TKivoComponent *component, bool selected) {
  TProjectNode *node = FindNode(component);
  if (!node)
    return;
  // FMarked is kept in step with the image shown, so that a later MirrorSelection can take the
  // mark back if the designer does not have the component selected.
  if (selected)
    FMarked.insert_or_assign(component, TKivoComponentRef(component));
  else
    FMarked.erase(component);
  FModel->SetStates({{node, StateFor(component, selected)}});
}

void TProjectTreeForm::MirrorSelection() {
  if (FBuilding)
    return;
  // Deleted components leave their nodes now, before anything looks them up.
  FModel->Prune();
  std::vector<std::pair<TProjectNode *, int>> changes;
  std::unordered_set<const TKivoComponent *> now;
  // The places of a container's children, counted once for all the pasted ones: asking
  // each for its place would walk the container once per component.
  const TKivoComponent *counted = nullptr;
  std::unordered_map<const TKivoComponent *, int> places;
  auto placeOf = [&](const TKivoComponent *c) {
    if (c->Parent() != counted) {
      counted = c->Parent();
      places.clear();
      int i = 0;
      for (const auto &sibling : counted->Children())
        places.emplace(sibling.get(), i++);
    }
    const auto it = places.find(c);
    return it != places.end() ? it->second : -1;
  };
  if (TKivoDesignerSelection *sel = Selection()) {
    const int count = sel->Count();
    now.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      TKivoComponent *c = sel->Items(i);
      if (!c)
        continue;
      now.insert(c);
      auto marked = FMarked.find(c);
      if (marked != FMarked.end() && marked->second.Get() == c)
        continue;
      TProjectNode *node = FindNode(c);
      // Pasted and restored components are not announced: they are listed as they are
      // selected, where their container is listed.
      if (!node && ParentNodeFor(c)) {
        ComponentAddedAt(c, [&placeOf, c] { return placeOf(c); });
        node = FindNode(c);
      }
      if (!node)
        continue;
      changes.emplace_back(node, StateFor(c, true));
      FMarked.insert_or_assign(c, TKivoComponentRef(c));
    }
  }
  for (auto it = FMarked.begin(); it != FMarked.end();) {
    TKivoComponent *c = it->second.Get();
    if (c && now.count(c)) {
      ++it;
      continue;
    }
    if (TProjectNode *node = FindNode(c))
      changes.emplace_back(node, StateFor(c, false));
    it = FMarked.erase(it);
  }
  FModel->SetStates(changes);
}

// ---------------------------------------------------------------------------------------
// The list

TProjectNode *TProjectTreeForm::AddNode(TProjectNode *parent, TKivoComponent *item, int row) {
  TProjectNode *node = FModel->AddTreeNode(parent, item->Name(), item, pcNone, row);
  node->Data.ImageIndex = ImageIndexFor(*node);
  // A component that is already marked gets its mark at once, because MirrorSelection skips it as
  // done and would not set the state of a new node.
  auto marked = FMarked.find(item);
  node->Data.StateIndex = StateFor(item, marked != FMarked.end() && marked->second.Get() == item);
  return node;
}

// Lists everything below a node that is already in the tree. Siblings are added in their own order
// while the parent is handled; the stack only decides which branch is descended next, and it keeps
// deep nesting off the call stack.
void TProjectTreeForm::AddSubtree(TProjectNode *node, TKivoComponent *component) {
  struct TStep {
    TProjectNode *Node;
    TKivoComponent *Component;
  };
  std::vector<TStep> stack{{node, component}};
  while (!stack.empty()) {
    const TStep step = stack.back();
    stack.pop_back();
    for (const auto &child : step.Component->Children()) {
      // A child that already has a node is passed over together with its whole branch, so nothing
      // is listed twice.
      if (FindNode(child.get()))
        continue;
      stack.push_back({AddNode(step.Node, child.get()), child.get()});
    }
  }
}

// Decides where a component belongs in the tree, which is not always under its own parent: data
// objects, reports and pages outside a report go under a category node instead.
TProjectNode *TProjectTreeForm::ParentNodeFor(const TKivoComponent *component) const {
  if (!component)
    return nullptr;
  if (dynamic_cast<const TKivoDataObject *>(component))
    return FDataViewDictionaryNode;
  if (dynamic_cast<const TKivoPage *>(component)) {
    // A page held by a report is listed under that report, so the answer is nil while the report
    // itself has no node.
    if (auto *report = dynamic_cast<const TKivoReport *>(component->Parent()))
      return FindNode(report);
    return FGlobalPageCatalogNode;
  }
  if (dynamic_cast<const TKivoReport *>(component))
    return FReportLibraryNode;
  // Anything else follows its container. MirrorSelection and ListProject take a nil answer as a
  // sign to leave the component out.
  return FindNode(component->Parent());
}

void TProjectTreeForm::ListProject() {
  if (!ProjectManager)
    return;
  for (const auto &child : ProjectManager->Children()) {
    TKivoComponent *item = child.get();
    if (FindNode(item))
      continue;
    if (TProjectNode *parent = ParentNodeFor(item))
      AddSubtree(AddNode(parent, item), item);
  }
}

// With false the project stays the same and so does the tree. With true the call must be followed
// by AfterViewChange(true), which ends the model's update and lowers FBuilding; until then
// ComponentAdded, SyncChildren and MirrorSelection return without doing anything.
void TProjectTreeForm::PrepareViewChange(bool newProject) {
  if (!newProject)
    return;
  FBuilding = true;
  FModel->BeginUpdate();
  FModel->Clear();
  FMarked.clear();
  FSelItem.Set(nullptr);
  FSelCategory = pcNone;
  // These pointers are reset along with the model, since its old nodes are gone and ParentNodeFor
  // and ImageIndexFor read them.
  FReportLibraryNode = FGlobalPageCatalogNode = FDataViewDictionaryNode = nullptr;
  FProjectNode = nullptr;
  // Without a project an empty root is still made, so that the three categories have a parent.
  if (ProjectManager)
    FProjectNode = AddNode(nullptr, ProjectManager);
  else
    FProjectNode = FModel->AddTreeNode(nullptr, QString(), nullptr, pcNone);
  FReportLibraryNode =
      FModel->AddTreeNode(FProjectNode, Trans(QStringLiteral("Report Library")), nullptr, pcReportLibrary);
  FGlobalPageCatalogNode =
      FModel->AddTreeNode(FProjectNode, Trans(QStringLiteral("Global Page Catalog")), nullptr, pcGlobalPageCatalog);
  FDataViewDictionaryNode =
      FModel->AddTreeNode(FProjectNode, Trans(QStringLiteral("Data View Dictionary")), nullptr, pcDataViewDictionary);
  // AddNode worked out the root's image before FProjectNode pointed to it, so the root was treated
  // as an ordinary component. With the pointer set it now gets the project image, and the
  // categories get theirs.
  for (TProjectNode *node : {FProjectNode, FReportLibraryNode, FGlobalPageCatalogNode, FDataViewDictionaryNode})
    node->Data.ImageIndex = ImageIndexFor(*node);
}

void TProjectTreeForm::AfterViewChange(bool newProject) {
  // The test of FBuilding keeps EndUpdate paired with BeginUpdate when no build was begun.
  if (!newProject || !FBuilding)
    return;
  // The core announces what it opens, not what the project holds: the list is made here,
  // every report with all its pages, in one walk.
  ListProject();
  // The name is read again because it may have changed since PrepareViewChange made the root.
  if (ProjectManager && FProjectNode)
    FProjectNode->Data.Text = ProjectManager->Name();
  // This has to be lowered before MirrorSelection below, which would otherwise return at once.
  FBuilding = false;
  FModel->EndUpdate();
  if (FProjectTV) {
    FProjectTV->expand(FModel->IndexOf(FProjectNode));
    FProjectTV->clearSelection();
  }
  MirrorSelection();
}

void TProjectTreeForm::ComponentAdded(TKivoComponent *component) {
  ComponentAddedAt(component, [component] { return component->Index(); });
}

void TProjectTreeForm::ComponentAddedAt(TKivoComponent *component, const std::function<int()> &index) {
  if (FBuilding || !component || FindNode(component))
    return;
  TProjectNode *parent = ParentNodeFor(component);
  // Among its siblings the node takes the component's place; a category keeps its order
  // of arrival.
  const int row = parent && parent->Data.Item.Get() == component->Parent() ? index() : -1;
  AddSubtree(AddNode(parent, component, row), component);
}

void TProjectTreeForm::ComponentRenamed(TKivoComponent *component, const QString &name) {
  FModel->SetText(FindNode(component), name);
}

void TProjectTreeForm::ComponentMoved(TKivoComponent *component) {
  // Syncing the present parent is enough, since SyncChildren pulls the node over from whatever
  // parent it had before.
  if (component)
    SyncChildren(component->Parent());
}

void TProjectTreeForm::SyncChildren(TKivoComponent *component) {
  TProjectNode *node = FindNode(component);
  if (!node || FBuilding)
    return;
  // A selection dropped at once tells of each control it moved: the first sync brings
  // them all, the rest find the children as they were.
  if (node->SyncedStamp != 0 && node->SyncedStamp == component->ChildrenStamp())
    return;
  int row = 0;
  for (const auto &child : component->Children()) {
    TProjectNode *n = FindNode(child.get());
    if (!n)
      AddSubtree(AddNode(node, child.get(), row), child.get());
    else if (n->Parent != node || n->Row != row)
      FModel->MoveNode(n, node, row);
    ++row;
  }
  // What is left stands for components gone from here: freed ones go, moved ones follow
  // them to where they are now.
  while (node->ChildCount() > row) {
    TProjectNode *extra = node->Child(node->ChildCount() - 1);
    TKivoComponent *item = extra->Data.Item.Get();
    TProjectNode *home = item ? ParentNodeFor(item) : nullptr;
    if (home && home != node)
      FModel->MoveNode(extra, home, item->Index());
    else
      FModel->RemoveNode(extra);
  }
  node->SyncedStamp = component->ChildrenStamp();
}

// ---------------------------------------------------------------------------------------
// Presses

bool TProjectTreeForm::OpenPageOf(TKivoComponent *item) {
  TKivoPage *page = item->Page();
  if (!page || page->Tab())
    return true;
  if (!ProjectManager)
    return false;
  auto *report = dynamic_cast<TKivoReport *>(page->Parent());
  if (report && report != ProjectManager->ActiveReport())
    ActivateReport(report);
  TKivoReport *active = ProjectManager->ActiveReport();
  if (!page->Tab() && active && (page->Parent() == active || page->IsGlobalPage()))
    active->LoadPage(page);
  return page->Tab() != nullptr;
}

void TProjectTreeForm::SelectFromTree(TKivoComponent *item, bool toggle) {
  // A component of a page that is not open would join the shown page's selection, where
  // the keys would move or delete it unseen: its page opens first, and when it cannot,
  // nothing is selected.
  if (!IsProjectItem(item) && !dynamic_cast<TKivoPage *>(item) && !OpenPageOf(item))
    return;
  // A component on another open page is selected there: its page comes to the front first,
  // so that the selection it joins is the one shown.
  if (TKivoPage *page = item->Page(); page && page->Tab()) {
    TKivoDesigner *current = FContext->CurrentDesigner();
    if (!current || current->Page() != page)
      PageDesignerEventHandler->ShowPage(item);
  }
  TKivoDesignerSelection *sel = Selection();
  if (!sel)
    return;
  if (IsProjectItem(item)) {
    TKideSelectionUpdate bracket(FContext);
    sel->ClearSelection();
    sel->SelectControl(item);
    return;
  }
  // Every child of our components may be selected, so the parent's consent is given.
  if (toggle) {
    sel->ToggleControl(item);
    return;
  }
  if (sel->IsSelected(item))
    return;
  TKideSelectionUpdate bracket(FContext);
  sel->ClearSelection();
  sel->SelectControl(item);
}

// Only prepares the drag: it fills the context's record and arms the view at the press position.
// ExecDrag runs later, when the view reports that a drag is starting.
void TProjectTreeForm::StartDrag(TKivoComponent *item, Qt::KeyboardModifiers shift, const QPoint &pos) {
  TKideTreeDrag &drag = FContext->TreeDrag();
  // Clearing first keeps the field name and size of an earlier drag from staying with an item that
  // is no field.
  drag.Clear();
  drag.Item.Set(item);
  drag.Shift = shift;
  drag.Kind = DragKindOf(item);
  if (auto *field = dynamic_cast<const TKivoDataField *>(item)) {
    // The size comes from the declared type, so a field of type "VARCHAR(40)" is dragged with 40,
    // and one whose type names no length with 0.
    drag.FieldName = field->FieldName();
    drag.FieldSize = DeclaredSize(field->ColumnType());
  }
  if (FProjectTV)
    FProjectTV->ArmDrag(pos);
}

void TProjectTreeForm::ExecDrag() {
  TKivoComponent *item = FContext->TreeDrag().Item.Get();
  // The reference reads as nil if the item was freed between the press and the start of the drag.
  if (!item || !FProjectTV)
    return;
  auto *mime = new QMimeData;
  mime->setData(TreeItemMimeType, item->ReferencePath().toUtf8());
  // The drag owns the mime data and Qt disposes of the drag object after exec, so neither is
  // deleted here.
  auto *drag = new QDrag(FProjectTV);
  drag->setMimeData(mime);
  if (TProjectNode *node = FindNode(item)) {
    const QIcon icon = FModel->data(FModel->IndexOf(node), Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull())
      drag->setPixmap(icon.pixmap(FProjectTV->iconSize()));
  }
  drag->exec(Qt::CopyAction);
}

void TProjectTreeForm::ProjectTVOldMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos) {
  if (!FProjectTV)
    return;
  // The press is recorded before anything acts on it. At most one of FSelItem and FSelCategory is
  // set, and a press beside the nodes clears both.
  TProjectNode *node = FModel->NodeOf(FProjectTV->indexAt(pos));
  FSelItem.Set(node && !node->Data.IsCategory() ? node->Data.Item.Get() : nullptr);
  FSelCategory = node ? node->Data.Category : pcNone;
  TKivoComponent *item = FSelItem.Get();
  const bool shiftKey = shift & Qt::ShiftModifier, ctrl = shift & Qt::ControlModifier, alt = shift & Qt::AltModifier;
  const QPoint popupAt = FProjectTV->viewport()->mapToGlobal(pos + QPoint(16, 0));

  // A category, the empty area and a node without a live object all end here: only a right press
  // does something, and the designer's selection stays as it is.
  if (!item) {
    if (button == Qt::RightButton) {
      // A new data object is offered on the Data View Dictionary alone, and can be chosen only
      // while a wizard is registered.
      NewDataObjectMI->setVisible(FSelCategory == pcDataViewDictionary);
      NewDataObjectMI->setEnabled(FContext->DataWizard() != nullptr);
      ProjectTreePopup->popup(popupAt);
    }
    return;
  }
  // Ctrl and Alt start drags or select groups, so they leave the selection alone at this point;
  // Shift by itself toggles the item.
  if (!ctrl && !alt)
    SelectFromTree(item, shiftKey);
  if (button == Qt::LeftButton) {
    if (!ctrl && !alt)
      PageDesignerEventHandler->ShowPage(item);
    // Graphic and blob fields drag with Alt but not with Ctrl. A memo field drags with either,
    // even if it is a blob field as well, because the Ctrl branch asks for it first.
    const bool field = dynamic_cast<TKivoGraphicField *>(item) || dynamic_cast<TKivoBlobField *>(item);
    // The order of the branches matters: the two Shift combinations are taken out first, so that
    // the Ctrl and Alt branches below do not turn them into drags.
    if (shiftKey && ctrl && !dynamic_cast<TKivoDataObject *>(item) && !dynamic_cast<TKivoReport *>(item)) {
      if (TKivoDesignerSelection *sel = Selection())
        sel->SelectChildren(item);
    } else if (shiftKey && alt) {
      if (!IsProjectItem(item))
        if (TKivoDesignerSelection *sel = Selection())
          sel->SelectType(item->ProjectItem(), item->ClassType());
    } else if (ctrl && (dynamic_cast<TKivoMemoField *>(item) || !(IsProjectItem(item) || field))) {
      StartDrag(item, shift, pos);
    } else if (alt && !IsProjectItem(item)) {
      StartDrag(item, shift, pos);
    } else {
      // Any other left press drops the record, so an item from an earlier press cannot be dragged
      // from here.
      FContext->TreeDrag().Clear();
    }
  } else if (button == Qt::RightButton) {
    PageDesignerEventHandler->ShowPage(item);
    OpenPopup(item, popupAt);
  }
}

// The first matching type wins, so the order counts: a data view is asked for before a data
// object, and an item that is both gets the popup with Refresh.
void TProjectTreeForm::OpenPopup(TKivoComponent *item, const QPoint &at) {
  if (dynamic_cast<TKivoReport *>(item))
    ReportPopup->popup(at);
  else if (dynamic_cast<TKivoPage *>(item))
    PagePopup->popup(at);
  else if (dynamic_cast<TKivoBaseDataView *>(item))
    DataViewPopup->popup(at);
  else if (dynamic_cast<TKivoDataObject *>(item))
    DatabasePopup->popup(at);
  else if (dynamic_cast<TKivoProjectManager *>(item))
    return; // its popup has no items, so no menu shows
  else if (TKivoDesignerSelection *sel = Selection(); sel && sel->Count() > 0)
    if (IKideMenuManager *menus = FContext->MenuManager())
      menus->ShowControlPopup(at);
}

void TProjectTreeForm::RenameNode(TProjectNode *node) {
  TKivoComponent *item = node && !node->Data.IsCategory() ? node->Data.Item.Get() : nullptr;
  IKidePropertyPanel *panel = FContext->PropertyPanel();
  if (!item || !panel)
    return;
  // The new name is typed into the panel's Name row, which checks it as any rename.
  SelectFromTree(item, false);
  panel->EditProperty(QStringLiteral("Name"));
}

// Works on the item recorded by the press before it. A report that is not active is activated; a
// global page is loaded into the active report unless it is there already.
void TProjectTreeForm::ProjectTVDblClick() {
  TKivoComponent *item = FSelItem.Get();
  if (!item || !ProjectManager)
    return;
  if (auto *report = dynamic_cast<TKivoReport *>(item)) {
    if (report != ProjectManager->ActiveReport())
      ActivateReport1Click();
    return;
  }
  auto *page = dynamic_cast<TKivoPage *>(item);
  TKivoReport *active = ProjectManager->ActiveReport();
  if (!page || !page->IsGlobalPage() || !active)
    return;
  for (int i = 0; i < active->GetLoadedCount(); ++i)
    if (active->GetLoaded(i) == page)
      return;
  active->LoadPage(page);
}

// ---------------------------------------------------------------------------------------
// Commands

void TProjectTreeForm::ActivateReport1Click() {
  auto *report = dynamic_cast<TKivoReport *>(FSelItem.Get());
  if (ActivateReport(report))
    SelectFromTree(report, false);
}

bool TProjectTreeForm::ActivateReport(TKivoReport *report) {
  if (!ReportActionEventHandler->BeforeReportActivate(report) || !report || !ProjectManager)
    return false;
  if (TKivoDesignerSelection *sel = Selection()) {
    TKideSelectionUpdate bracket(FContext);
    sel->ClearSelection();
  }
  FContext->SetCurrentDesigner(nullptr);
  ProjectEventHandler->PrepareViewChange(false);
  QString pageName;
  try {
    ProjectManager->ActivateReport(report);
    // Activating opens nothing by itself; the report's pages open as they do when a
    // project is read, so the report is shown as soon as it is active.
    for (int i = 0; i < report->PageCount(); ++i)
      report->LoadPage(report->GetPage(i));
    pageName = report->CurrentPageName();
  } catch (...) {
    ProjectEventHandler->AfterViewChange(false);
    throw;
  }
  ProjectEventHandler->AfterViewChange(false);
  // Showing the pages has made the last one current; the report opens where it was left.
  report->SetCurrentPageName(pageName);
  ReportActionEventHandler->AfterReportActivate();
  return true;
}

void TProjectTreeForm::DeleteItemClick() {
  if (TKivoDesignerSelection *sel = Selection()) {
    // Pending changes are posted while the components they belong to still exist.
    sel->PostChanges();
    sel->DeleteSelection();
  }
  ReportActionEventHandler->AfterReportActivate();
  // Besides clearing marks, this prunes the nodes of the components just deleted.
  MirrorSelection();
}

void TProjectTreeForm::PagePopupPopup() {
  auto *page = dynamic_cast<TKivoPage *>(PopupItem());
  const bool global = page && page->IsGlobalPage();
  bool loaded = false;
  // Pages are compared by name without regard to case, so "Header" counts as loaded if the active
  // report holds "HEADER".
  if (TKivoReport *active = ProjectManager ? ProjectManager->ActiveReport() : nullptr; page)
    for (int i = 0; active && i < active->GetLoadedCount() && !loaded; ++i)
      loaded = active->GetLoaded(i)->Name().compare(page->Name(), Qt::CaseInsensitive) == 0;
  LoadPageItem->setVisible(global);
  LoadPageItem->setEnabled(!loaded);
  UnloadPageItem->setVisible(global);
  // Exactly one of the two items is enabled at a time, and both are hidden for a page that is not
  // global.
  UnloadPageItem->setEnabled(!LoadPageItem->isEnabled());
}

void TProjectTreeForm::LoadPageItemClick() {
  auto *page = dynamic_cast<TKivoPage *>(PopupItem());
  if (TKivoReport *active = ProjectManager ? ProjectManager->ActiveReport() : nullptr; active && page)
    active->LoadPage(page);
}

void TProjectTreeForm::UnloadPageItemClick() {
  // As the main window's "Unload Page": the global page shown now leaves the active
  // report; the press that opened the popup has shown it.
  TKivoDesigner *designer = FContext->CurrentDesigner();
  TKivoPage *page = designer ? designer->Page() : nullptr;
  TKivoReport *active = ProjectManager ? ProjectManager->ActiveReport() : nullptr;
  if (page && active && page->IsGlobalPage())
    active->UnloadPage(page);
}

void TProjectTreeForm::Refresh1Click() {
  auto *view = dynamic_cast<TKivoBaseDataView *>(PopupItem());
  if (!view)
    KivoError(Trans(QStringLiteral("Only a data view can be refreshed")));
  const TKivoComponentRef alive(view);
  QStringList deleted, replaced;
  {
    TWaitCursor wait;
    CreateFields(view, &deleted, &replaced, false);
  }
  // Reading the columns lets events run: the view may have gone meanwhile.
  if (!alive)
    return;
  QString text;
  if (!deleted.isEmpty())
    text = Trans(QStringLiteral("Delete fields")) + QStringLiteral(": ") + deleted.join(QStringLiteral(", ")) +
           QLatin1Char('\n');
  if (!replaced.isEmpty())
    text += Trans(QStringLiteral("Replace fields")) + QStringLiteral(": ") + replaced.join(QStringLiteral(", ")) +
            QLatin1Char('\n');
  if (!text.isEmpty()) {
    QMessageBox box(QMessageBox::Warning, KivoTitle,
                    KivoFormat(Trans(QStringLiteral("You are about to %s.  Do you wish to continue?")), {text}),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    FProjectTV ? FProjectTV->window() : nullptr);
    box.setObjectName(QStringLiteral("RefreshFieldsQuestion"));
    if (KivoExecDialog(&box) != QMessageBox::Yes)
      return;
  }
  TWaitCursor wait;
  // The fields replaced and the view's own values are one step.
  TKideEditRecorder step(FContext->SelectionCommands().Edits(), Trans(QStringLiteral("Refresh %1")).arg(view->Name()));
  std::vector<TKivoComponent *> fields;
  for (const auto &child : view->Children())
    fields.push_back(child.get());
  step.WatchRemoval(fields);
  step.WatchChildren(view);
  step.WatchProperties({view});
  CreateFields(view, nullptr, nullptr, true);
  if (alive)
    SyncChildren(view);
  step.Commit();
}

void TProjectTreeForm::NewDataObjectClick() {
  IKideDataWizard *wizard = FContext->DataWizard();
  if (!wizard || !ProjectItemEventHandler->BeforeNewDataObject())
    return;
  if (TKivoDesignerSelection *sel = Selection()) {
    sel->PostChanges();
    TKideSelectionUpdate bracket(FContext);
    sel->ClearSelection();
  }
  IKideMainWindow *window = FContext->MainWindow();
  TKideEditRecorder step(FContext->SelectionCommands().Edits(), Trans(QStringLiteral("New Data View")));
  step.WatchChildren(ProjectManager);
  TKivoDataObject *dataObject = wizard->Run(window ? window->Window() : nullptr);
  if (!dataObject)
    return;
  if (window)
    window->SelectComponent(dataObject);
  ProjectItemEventHandler->AfterNewDataObject(dataObject);
  step.Commit();
}
