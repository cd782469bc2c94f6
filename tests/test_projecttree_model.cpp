// The project tree's model on its own: after any sequence of additions, removals, moves and
// components freed (their addresses reused by new ones), the index answers exactly what a
// walk of the tree in pre-order would, and every change is told to views as Qt's model
// checker expects.
#include "kivo_test.h"

#include "projecttree/kideprojecttreemodel.h"

#include "kvcore/components/kvtext.h"

#include <QAbstractItemModelTester>
#include <QTreeView>
#include <random>

namespace {

QStringList GModelFailures;

// A Qt message handler is a plain function and can carry no object, so the messages gather in a
// global list. It takes what the model checker logs under "qt.modeltest" above debug level; while
// it is installed, other messages are dropped, not passed on to the handler before it.
void CollectModelFailures(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (type != QtDebugMsg && context.category && QByteArray(context.category).startsWith("qt.modeltest"))
    GModelFailures << message;
}

class ProjectTreeModelTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    // The list outlives each test, so it is emptied before the handler goes in; otherwise one
    // test's failures would count against the next.
    GModelFailures.clear();
    FPreviousHandler = qInstallMessageHandler(CollectModelFailures);
  }
  void TearDown() override {
    qInstallMessageHandler(FPreviousHandler);
    KivoTest::TearDown();
  }

  // The first node in pre-order (parent before children, children in order) whose item is c.
  static TProjectNode *WalkFind(const TProjectTreeModel &model, const TKivoComponent *c) {
    std::vector<TProjectNode *> stack;
    // Children go onto the stack last to first, so the first is popped first. With A holding A1,
    // and B after A, the visits run A, A1, B.
    for (auto it = model.Root()->Children.rbegin(); it != model.Root()->Children.rend(); ++it)
      stack.push_back(it->get());
    while (!stack.empty()) {
      TProjectNode *n = stack.back();
      stack.pop_back();
      if (n->Data.Item.Get() == c)
        return n;
      for (auto it = n->Children.rbegin(); it != n->Children.rend(); ++it)
        stack.push_back(it->get());
    }
    return nullptr;
  }
  // Gives the nodes below the root, in no promised order: a node's last child comes out before its
  // first. Each call also checks the parent and row kept in every node, so the test below verifies
  // the structure at each step just by asking for the list.
  static std::vector<TProjectNode *> AllNodes(const TProjectTreeModel &model) {
    std::vector<TProjectNode *> out, stack{model.Root()};
    while (!stack.empty()) {
      TProjectNode *n = stack.back();
      stack.pop_back();
      if (n != model.Root())
        out.push_back(n);
      for (const auto &c : n->Children) {
        EXPECT_EQ(c->Parent, n);
        EXPECT_EQ(n->Children[static_cast<size_t>(c->Row)].get(), c.get()) << "rows follow the places";
        stack.push_back(c.get());
      }
    }
    return out;
  }

  QtMessageHandler FPreviousHandler = nullptr;
};

} // namespace

TEST_F(ProjectTreeModelTest, FindNodeAnswersAsAPreOrderWalkAfterAnyChanges) {
  TProjectTreeModel model;
  // In Warning mode the checker logs a broken rule and goes on, so failures of all steps collect
  // in GModelFailures and are compared once at the end.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  // A view that shows everything takes in every change, as the tree's control does.
  QTreeView view;
  view.setModel(&model);
  // Declared after the model, so these are destroyed first, while the model that lists them still
  // exists.
  std::vector<std::unique_ptr<TKivoComponent>> components;
  for (int i = 0; i < 60; ++i)
    components.push_back(CreateKivo<TKivoText>());
  TProjectNode *categories[] = {
      model.AddTreeNode(nullptr, QStringLiteral("Report Library"), nullptr, pcReportLibrary),
      model.AddTreeNode(nullptr, QStringLiteral("Data View Dictionary"), nullptr, pcDataViewDictionary)};
  // The seed is fixed and the numbers are cut down with a plain remainder, since the standard's
  // distributions may differ between libraries. A step named in a failure is therefore reached by
  // the same draws on the next run.
  std::mt19937 random(20260101);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

  for (int step = 0; step < 3000; ++step) {
    // Taken afresh at each step, because the step before may have deleted nodes. The steps below
    // neither move nor remove the two categories, so the list is not empty and pick is not asked
    // for a remainder by zero.
    std::vector<TProjectNode *> nodes = AllNodes(model);
    // Out of ten draws, four add, two move, one removes, two replace a component and one prunes.
    const int op = pick(10);
    if (op < 4) { // list a component not listed yet, anywhere
      TKivoComponent *c = components[static_cast<size_t>(pick(static_cast<int>(components.size())))].get();
      if (model.FindNode(c))
        continue;
      TProjectNode *parent = nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
      // The row runs from -1 to the child count: under a parent with three children it is one of
      // -1, 0, 1, 2 and 3.
      model.AddTreeNode(parent, QStringLiteral("c"), c, pcNone, pick(parent->ChildCount() + 2) - 1);
    } else if (op < 6) { // move a node with its children, never under itself
      TProjectNode *node = nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
      TProjectNode *to = nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
      if (node->Data.IsCategory())
        continue;
      // The walk starts at the target itself, so a node moved onto itself counts as inside too.
      // Such a move is still asked of the model; its place is then not checked here, but the index
      // must still match the walk.
      bool inside = false;
      for (const TProjectNode *p = to; p; p = p->Parent)
        inside = inside || p == node;
      const int row = pick(to->ChildCount() + 1);
      // Worked out before the move, which changes both the parent and the count. Within one parent
      // the node first leaves its own place, so among three children row 3 ends as row 2; under
      // another parent with three children row 3 stays 3.
      const int last = to == node->Parent ? to->ChildCount() - 1 : to->ChildCount();
      model.MoveNode(node, to, row);
      if (!inside) {
        EXPECT_EQ(node->Parent, to) << "at step " << step;
        EXPECT_EQ(node->Row, std::min(row, last)) << "at step " << step;
      }
    } else if (op < 7) { // take a node out
      TProjectNode *node = nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
      if (!node->Data.IsCategory())
        model.RemoveNode(node);
    } else if (op < 9) { // free a component and make a new one, often at the same address
      const size_t i = static_cast<size_t>(pick(static_cast<int>(components.size())));
      // Freed before the new one is made, so the allocator can hand out the same address again.
      // Made the other way round, both would be alive at once and the addresses would have to
      // differ.
      components[i].reset();
      components[i] = CreateKivo<TKivoText>();
      EXPECT_EQ(model.FindNode(components[i].get()), nullptr) << "a new component has no node yet, at step " << step;
    } else {
      model.Prune();
      for (TProjectNode *n : AllNodes(model))
        EXPECT_TRUE(n->Data.IsCategory() || n->Data.Item) << "pruning leaves no node of a freed component";
    }
    // Components that are not listed are asked for too, and both sides must then give null. The
    // assertion stops at the first bad step, so the number reported is the step that broke the
    // index.
    for (const auto &c : components)
      ASSERT_EQ(model.FindNode(c.get()), WalkFind(model, c.get())) << "at step " << step;
    ASSERT_EQ(model.NodeCount(), static_cast<int>(AllNodes(model).size())) << "at step " << step;
    // Nodes added since the last time may lie under collapsed parents, so the view is opened up
    // again now and then.
    if (step % 500 == 0)
      view.expandAll();
  }
  for (TProjectNode *category : categories)
    EXPECT_EQ(model.FindNode(nullptr), nullptr) << category->Data.Text.toStdString();
  // Comparing with an empty list, not testing for emptiness, prints the collected messages when it
  // fails.
  EXPECT_EQ(GModelFailures, QStringList());
}

TEST_F(ProjectTreeModelTest, StatesAreToldOnceForEachParent) {
  TProjectTreeModel model;
  std::vector<std::unique_ptr<TKivoComponent>> components;
  TProjectNode *a = model.AddTreeNode(nullptr, QStringLiteral("a"), nullptr, pcReportLibrary);
  TProjectNode *b = model.AddTreeNode(nullptr, QStringLiteral("b"), nullptr, pcDataViewDictionary);
  std::vector<std::pair<TProjectNode *, int>> states;
  for (int i = 0; i < 200; ++i) {
    components.push_back(CreateKivo<TKivoText>());
    // Odd numbers go under a and even ones under b, a hundred each, so in the list of states the
    // parents alternate. Telling each run of neighbours would give 200 signals where two are
    // wanted.
    states.emplace_back(model.AddTreeNode(i % 2 ? a : b, QStringLiteral("c"), components.back().get()), 7);
  }
  int told = 0;
  QObject::connect(&model, &QAbstractItemModel::dataChanged,
                   [&](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                     ++told;
                     // Qt requires both corners of a dataChanged range to have the same parent, so
                     // nodes of a and b cannot share one signal.
                     EXPECT_EQ(from.parent(), to.parent());
                     EXPECT_EQ(roles, QList<int>{TProjectTreeModel::StateImageRole});
                   });
  model.SetStates(states);
  EXPECT_EQ(told, 2);
  for (const auto &[node, state] : states)
    EXPECT_EQ(node->Data.StateIndex, 7);
  // The same list again finds each node already at 7, so the count stays at 2.
  model.SetStates(states);
  EXPECT_EQ(told, 2) << "an unchanged state is not told";
}
