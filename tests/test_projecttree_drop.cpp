// What a user drags: items from the project tree onto a page, which become controls bound
// to what was dragged, and controls dragged on the page out of their band, which join the
// container they are let go over, stay where they were let go and can be clicked there.
#include "projecttree_fixture.h"

#include "context/kidedesignerprefs.h"

#include "designer/kidedesignerinput.h"
#include "designer/kidedesignerview.h"
#include "kvcore/components/kvdatatext.h"
#include "kvcore/kvdatafield.h"

#include <functional>

namespace {

std::string CaseName(const char *what) {
  std::string out;
  bool upper = true;
  for (const char *p = what; *p; ++p) {
    if (!std::isalnum(static_cast<unsigned char>(*p))) {
      upper = true;
      continue;
    }
    out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
    upper = false;
  }
  return out;
}

// The component's path of containers below its page, "CustomerBand" or "" on the page.
QString ContainerPath(const TKivoComponent *c) {
  QStringList names;
  for (const TKivoComponent *p = c->Parent(); p && !dynamic_cast<const TKivoPage *>(p); p = p->Parent())
    names.prepend(p->Name());
  return names.join(QLatin1Char('.'));
}

} // namespace

// ---------------------------------------------------------------------------------------
// From the tree onto the page

struct TTreeDropCase {
  const char *What;
  QString Item;               // dragged
  Qt::KeyboardModifiers Mods; // held at the press
  TKivoPoint Drop;            // on the list page, page units
  const TKivoClassInfo *Made; // nil: nothing is dragged, nothing made
  QString Container;          // where the new control lies
  std::function<void(TKivoComponent *made, TKivoComponent *item)> Check;
};

void PrintTo(const TTreeDropCase &c, std::ostream *os) { *os << c.What; }

class ProjectTreeDropTest : public ProjectTreeTest, public ::testing::WithParamInterface<TTreeDropCase> {};

TEST_P(ProjectTreeDropTest, ADraggedItemBecomesAControlWhereItIsDropped) {
  const TTreeDropCase &c = GetParam();
  OpenSample();
  TKivoPage *page = Page();
  ASSERT_EQ(page->Name(), QStringLiteral("ListPage"));
  TKivoComponent *item = Find(c.Item);
  const int before = Model()->NodeCount();
  ProjectManager->ClearChanged();

  // The press with its keys, and a move far enough to begin the drag.
  const QPoint at = At(Node(item));
  QTest::mousePress(TV()->viewport(), Qt::LeftButton, c.Mods, at);
  const bool armed = TV()->DragArmed();
  QTest::mouseMove(TV()->viewport(), at + QPoint(QApplication::startDragDistance() + 4, 0));
  QTest::mouseRelease(TV()->viewport(), Qt::LeftButton, c.Mods, at + QPoint(QApplication::startDragDistance() + 4, 0));
  TKideTreeDrag &drag = Context()->TreeDrag();
  EXPECT_EQ(armed, c.Made != nullptr);
  EXPECT_EQ(drag.Item.Get(), c.Made ? item : nullptr);
  if (!c.Made)
    return;
  EXPECT_EQ(drag.TreeControl.data(), TV());
  EXPECT_EQ(drag.Shift, c.Mods);

  // The page designer takes the drop from the tree control.
  ASSERT_TRUE(Designer()->Input()->DragOver(TV()));
  Designer()->Input()->DragDrop(TV(), Px(c.Drop.X, c.Drop.Y));
  EXPECT_EQ(drag.Item.Get(), nullptr) << "the drop clears the tree's record";

  ASSERT_EQ(Sel()->Count(), 1);
  auto *made = dynamic_cast<TKivoControl *>(Sel()->Items(0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassType(), c.Made);
  EXPECT_EQ(made->Page(), page);
  EXPECT_EQ(ContainerPath(made), c.Container);
  EXPECT_TRUE(ProjectManager->DataChanged());
  const TKivoRect r = KivoPageRect(made);
  EXPECT_NEAR(r.Left, c.Drop.X, 0.06);
  EXPECT_NEAR(r.Top, c.Drop.Y, 0.06);
  EXPECT_GT(r.Width(), 0.5) << "wide enough to be seen and picked";
  // It is where it was dropped: a click there picks it.
  EXPECT_EQ(Designer()->ViewEx()->FindControlAtPt(Px(r.Left + 0.1, (r.Top + r.Bottom) / 2)), made);
  // Listed under its container, shown selected.
  TProjectNode *node = Node(made);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Parent, Node(made->Parent()));
  EXPECT_EQ(node->Row, made->Index());
  EXPECT_TRUE(ShownSelected(node));
  EXPECT_EQ(Model()->NodeCount(), before + 1);
  if (c.Check)
    c.Check(made, item);
}

const TTreeDropCase TreeDropCases[] = {
    {"Ctrl on a text field makes a data text bound to it",
     "Customers.name",
     Qt::ControlModifier,
     {6.3, 1.65},
     TKivoDataText::StaticClass(),
     "CustomerBand",
     [](TKivoComponent *made, TKivoComponent *item) {
       auto *text = static_cast<TKivoDataText *>(made);
       EXPECT_EQ(text->DataView(), item->Parent());
       EXPECT_EQ(text->DataField(), QStringLiteral("name"));
       EXPECT_EQ(text->DesignText(), QStringLiteral("Customers.name"));
       // VARCHAR(60): as wide as its size says, a tenth of an inch for each.
       EXPECT_DOUBLE_EQ(text->Width(), 6.0);
     }},
    {"Ctrl on a memo field makes a data memo bound to it",
     "Customers.notes",
     Qt::ControlModifier,
     {1.0, 4.0},
     TKivoDataMemo::StaticClass(),
     "",
     [](TKivoComponent *made, TKivoComponent *item) {
       auto *memo = static_cast<TKivoDataMemo *>(made);
       EXPECT_EQ(memo->DataView(), item->Parent());
       EXPECT_EQ(memo->DataField(), QStringLiteral("notes"));
     }},
    {"Ctrl on a number field of another view binds that view",
     "Orders.total",
     Qt::ControlModifier,
     {1.0, 5.0},
     TKivoDataText::StaticClass(),
     "",
     [](TKivoComponent *made, TKivoComponent *) {
       EXPECT_EQ(static_cast<TKivoDataText *>(made)->DesignText(), QStringLiteral("Orders.total"));
       EXPECT_DOUBLE_EQ(static_cast<TKivoDataText *>(made)->Width(), 1.2) << "NUMERIC(12, 2)";
     }},
    {"Alt on a field makes a text that names its column",
     "Customers.city",
     Qt::AltModifier,
     {1.0, 6.0},
     TKivoText::StaticClass(),
     "",
     [](TKivoComponent *made, TKivoComponent *) {
       EXPECT_EQ(static_cast<TKivoText *>(made)->Text(), QStringLiteral("city"));
     }},
    {"Alt on a graphic field makes a text",
     "Customers.logo",
     Qt::AltModifier,
     {1.0, 6.0},
     TKivoText::StaticClass(),
     "",
     [](TKivoComponent *made, TKivoComponent *) {
       EXPECT_EQ(static_cast<TKivoText *>(made)->Text(), QStringLiteral("logo"));
     }},
    {"Ctrl on a component makes a mirror of it inside a band",
     "ListPage.TitleText",
     Qt::ControlModifier,
     {1.0, 0.6},
     TKivoText::StaticClass(),
     "TitleBand",
     [](TKivoComponent *made, TKivoComponent *item) {
       auto *mirror = static_cast<TKivoControl *>(made);
       EXPECT_EQ(mirror->Mirror(), item);
       EXPECT_DOUBLE_EQ(mirror->Width(), static_cast<TKivoControl *>(item)->Width());
     }},
    {"Ctrl on a graphic field begins no drag", "Customers.logo", Qt::ControlModifier, {}, nullptr, "", nullptr},
    {"Ctrl on a data view begins no drag", "Orders", Qt::ControlModifier, {}, nullptr, "", nullptr},
    {"Alt on a data view begins no drag", "Customers", Qt::AltModifier, {}, nullptr, "", nullptr},
    {"a plain press on a field begins no drag", "Customers.name", Qt::NoModifier, {}, nullptr, "", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Items, ProjectTreeDropTest, ::testing::ValuesIn(TreeDropCases),
                         [](const ::testing::TestParamInfo<TTreeDropCase> &info) { return CaseName(info.param.What); });

// ---------------------------------------------------------------------------------------
// Dragging controls on the page out of their band

struct TMoveDropCase {
  const char *What;
  QString Page;
  QString Control;
  TKivoPoint By;        // how far it is dragged, page units
  QString Container;    // where it lies after the drop
  bool Covered = false; // let go under a container drawn over it
};

void PrintTo(const TMoveDropCase &c, std::ostream *os) { *os << c.What; }

class ProjectTreeMoveDropTest : public ProjectTreeTest, public ::testing::WithParamInterface<TMoveDropCase> {};

TEST_P(ProjectTreeMoveDropTest, AControlLetGoOverAnotherContainerJoinsIt) {
  const TMoveDropCase &c = GetParam();
  OpenSample();
  if (c.Page != Page()->Name())
    Click(Node(Find(c.Page)));
  ASSERT_EQ(Page()->Name(), c.Page);
  auto *control = static_cast<TKivoControl *>(Find(c.Page + QLatin1Char('.') + c.Control));
  TKivoComponent *oldParent = control->Parent();
  const TKivoRect before = KivoPageRect(control);
  ShowGuides = false; // where it lies is the hand's, not pulled to a neighbour's edge
  // Picked up near its corner, clear of anything lying in it.
  const QPoint from = Px(before.Left + 0.05, before.Top + 0.05);
  const QPoint to = Px(before.Left + 0.05 + c.By.X, before.Top + 0.05 + c.By.Y);
  QTest::mousePress(Designer(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(Designer(), (from + to) / 2);
  QTest::mouseMove(Designer(), to);
  QTest::mouseRelease(Designer(), Qt::LeftButton, Qt::NoModifier, to);

  EXPECT_EQ(ContainerPath(control), c.Container);
  // It stays where it was let go on the page.
  const TKivoRect after = KivoPageRect(control);
  EXPECT_NEAR(after.Left, before.Left + c.By.X, 1e-9);
  EXPECT_NEAR(after.Top, before.Top + c.By.Y, 1e-9);
  EXPECT_NEAR(after.Width(), before.Width(), 1e-9);
  // A click on its middle picks it, where before it lay outside the band that showed it.
  SelectOnly(nullptr);
  ClickOnPage(Centre(control));
  if (!c.Covered) {
    EXPECT_EQ(Selected(), std::vector<TKivoComponent *>{control});
  }
  // The tree lists it under its new container, and the old one without it.
  ASSERT_NE(Node(control), nullptr);
  EXPECT_EQ(Node(control)->Parent, Node(control->Parent()));
  EXPECT_EQ(Node(control)->Row, control->Index());
  EXPECT_EQ(Node(oldParent)->ChildCount(), oldParent->ChildCount());
  if (control->Parent() != oldParent) {
    EXPECT_TRUE(ProjectManager->DataChanged());
  }
}

// Several controls let go at once, from two containers, each go where they lie, and
// the tree lists every one of them there.
TEST_F(ProjectTreeTest, ASelectionLetGoOverSeveralContainersJoinsEachOne) {
  OpenSample();
  ASSERT_EQ(Page()->Name(), QStringLiteral("ListPage"));
  auto *title = static_cast<TKivoControl *>(Find(QStringLiteral("ListPage.TitleText")));
  auto *name = static_cast<TKivoControl *>(Find(QStringLiteral("ListPage.NameField")));
  auto *city = static_cast<TKivoControl *>(Find(QStringLiteral("ListPage.CityField")));
  TKivoComponent *titleBand = title->Parent(), *customerBand = name->Parent();
  {
    TKideSelectionUpdate bracket(KideContext());
    Designer()->SelectionEx()->ClearSelection();
    for (TKivoControl *c : {title, name, city})
      Designer()->SelectionEx()->SelectControl(c);
  }
  const TKivoRect before = KivoPageRect(title);
  ShowGuides = false; // where they lie is the hand's, not pulled to a neighbour's edge
  const QPoint from = Px(before.Left + 0.05, before.Top + 0.05);
  const QPoint to = Px(before.Left + 0.05, before.Top + 0.05 + 0.9);
  QTest::mousePress(Designer(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(Designer(), (from + to) / 2);
  QTest::mouseMove(Designer(), to);
  QTest::mouseRelease(Designer(), Qt::LeftButton, Qt::NoModifier, to);

  TKivoComponent *totalBand = Find(QStringLiteral("ListPage.TotalBand"));
  EXPECT_EQ(title->Parent(), customerBand); // onto the customer band
  EXPECT_EQ(name->Parent(), totalBand);     // onto the summary band below it
  EXPECT_EQ(city->Parent(), totalBand);
  EXPECT_NEAR(KivoPageRect(title).Top, before.Top + 0.9, 1e-9);
  for (TKivoComponent *c : {static_cast<TKivoComponent *>(title), static_cast<TKivoComponent *>(name), static_cast<TKivoComponent *>(city)}) {
    SCOPED_TRACE(c->Name().toStdString());
    ASSERT_NE(Node(c), nullptr);
    EXPECT_EQ(Node(c)->Parent, Node(c->Parent()));
    EXPECT_EQ(Node(c)->Row, c->Index());
  }
  for (TKivoComponent *band : {titleBand, customerBand, totalBand, static_cast<TKivoComponent *>(Page())})
    EXPECT_EQ(Node(band)->ChildCount(), band->ChildCount()) << band->Name().toStdString();
  EXPECT_EQ(Selected().size(), 3u);
}

const TMoveDropCase MoveDropCases[] = {
    {"a text dragged onto another band joins that band", "ListPage", "TitleText", {0.0, 0.8}, "CustomerBand"},
    {"a text dragged off its band onto the empty page joins the page", "ListPage", "TitleText", {0.0, 3.0}, ""},
    {"a text moved inside its band stays in it", "ListPage", "TitleText", {0.5, 0.1}, "TitleBand"},
    {"a shape dragged onto a band joins it", "ListPage", "Seal", {0.0, -7.8}, "CustomerBand"},
    {"a band dragged onto another band stays on the page", "ListPage", "TitleBand", {0.0, 0.8}, "", true},
    {"a barcode dragged off its label onto the sheet joins the sheet's region", "LabelPage", "LabelCode", {0.0, 2.5}, "LabelSheet"},
};

INSTANTIATE_TEST_SUITE_P(Moves, ProjectTreeMoveDropTest, ::testing::ValuesIn(MoveDropCases),
                         [](const ::testing::TestParamInfo<TMoveDropCase> &info) { return CaseName(info.param.What); });
