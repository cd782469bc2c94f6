#pragma once
// The project tree in the whole environment with the sample open: its nodes found by
// what they stand for, and presses on them as a user makes them.

#include "environment_fixture.h"

#include "context/ikideimagemanager.h"
#include "projecttree/kideprojecttreeform.h"
#include "projecttree/kideprojecttreemodel.h"
#include "projecttree/kideprojecttreeview.h"

#include "kvcore/components/kvband.h"
#include "kvcore/components/kvtext.h"

#include <QTest>

class ProjectTreeTest : public EnvironmentTest {
public:
  void OpenSample() {
    Load(Sample());
    ShowWindow();
    ASSERT_NE(Tree(), nullptr);
    ASSERT_TRUE(TV()->isVisible()) << "the tree is shown in its tool window";
  }
  static TProjectTreeForm *Tree() { return ProjectTreeForm(); }
  static TProjectTreeView *TV() { return Tree()->ProjectTV(); }
  static TProjectTreeModel *Model() { return Tree()->Model(); }
  static TProjectNode *Node(const TKivoComponent *c) { return Tree()->FindNode(c); }
  // A component of the project by its path ("Customers.name", "CustomerList.ListPage",
  // "ListPage.TitleText"); fails the test when there is none.
  static TKivoComponent *Find(const QString &path) {
    TKivoComponent *c = ProjectManager->FindKivoComponent(path);
    EXPECT_NE(c, nullptr) << path.toStdString();
    return c;
  }
  static IKideImageManager *Images() { return Context()->ImageManager(); }

  // Presses (and releases) a mouse button on a node, opening its parents and scrolling it
  // into view first, as a user would.
  static void Click(TProjectNode *node, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
    ASSERT_NE(node, nullptr);
    QTest::mouseClick(TV()->viewport(), button, mods, At(node));
  }
  static void DoubleClick(TProjectNode *node) {
    ASSERT_NE(node, nullptr);
    QTest::mouseDClick(TV()->viewport(), Qt::LeftButton, {}, At(node));
  }
  static QPoint At(TProjectNode *node) {
    const QModelIndex index = Model()->IndexOf(node);
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
      TV()->expand(p);
    TV()->scrollTo(index);
    const QPoint p = TV()->visualRect(index).center();
    EXPECT_EQ(TV()->indexAt(p), index) << node->Data.Text.toStdString();
    return p;
  }

  // The selection of the current designer, in order.
  static std::vector<TKivoComponent *> Selected() {
    std::vector<TKivoComponent *> out;
    for (int i = 0; Sel() && i < Sel()->Count(); ++i)
      out.push_back(Sel()->Items(i));
    return out;
  }
  static void Select(std::initializer_list<TKivoComponent *> list) {
    TKideSelectionUpdate bracket(Context());
    Sel()->ClearSelection();
    for (TKivoComponent *c : list)
      Sel()->SelectControl(c);
  }
  // Whether the node shows its component as selected.
  static bool ShownSelected(const TProjectNode *node) {
    const int s = node->Data.StateIndex;
    return s == Images()->StateSelectImage() || s == Images()->StateBothImage();
  }
  // Every node with an object shows it selected exactly when the designer has it
  // selected; the first node that does not, or empty.
  static QString FirstMismatch() {
    std::vector<const TProjectNode *> stack{Model()->Root()};
    while (!stack.empty()) {
      const TProjectNode *n = stack.back();
      stack.pop_back();
      if (const TKivoComponent *c = n->Data.Item.Get(); c && ShownSelected(n) != (Sel() && Sel()->IsSelected(c)))
        return c->Name();
      for (const auto &child : n->Children)
        stack.push_back(child.get());
    }
    return {};
  }
  static QStringList ChildTexts(const TProjectNode *node) {
    QStringList out;
    for (const auto &c : node->Children)
      out << c->Data.Text;
    return out;
  }
};
