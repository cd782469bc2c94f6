// The project tree in the whole environment as a user meets it: what it lists, the
// selection shown in it and made through it, its popups and commands, and how it follows
// the changes the other rooms make.
#include "projecttree_fixture.h"

#include "context/kidealigncommands.h"
#include "kvcore/kvdata.h"
#include "kvcore/kvdatafield.h"
#include "kvcore/kvdataview.h"
#include "kvcore/kvtoolevents.h"
#include "projecttree/formgetdataview.h"
#include "shell/imagemanager.h"
#include "shell/projecttoolbarform.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

namespace {

// Fails with the first place where the nodes under node are not the components under
// component, in order, with their names.
void ExpectMirrors(const TProjectNode *node, const TKivoComponent *component) {
  // An ASSERT in this helper returns from the current call and no further: a mismatch skips the
  // rest of this subtree while the caller goes on. The child counts are asserted before the loop
  // because it reads both sides with the same index, and a shorter side would be read past its
  // end.
  ASSERT_EQ(node->Data.Item.Get(), component);
  ASSERT_EQ(node->Data.Text, component->Name());
  ASSERT_EQ(node->ChildCount(), component->ChildCount()) << component->Name().toStdString();
  for (int i = 0; i < component->ChildCount(); ++i) {
    // Row is a value stored in the node, so it is checked apart from the order. A node that sits
    // in the right place but kept an old Row after a move or a deletion would pass the other
    // comparisons.
    EXPECT_EQ(node->Child(i)->Row, i);
    ExpectMirrors(node->Child(i), component->Child(i));
  }
}

// Counts the component itself and everything below it, so a leaf gives 1 and a band holding three
// leaves gives 4. The tests use it as the number of nodes a component takes up in the tree.
int CountComponents(const TKivoComponent *c) {
  int n = 1;
  for (const auto &child : c->Children())
    n += CountComponents(child.get());
  return n;
}

} // namespace

TEST_F(ProjectTreeTest, ListsTheWholeProjectUnderItsThreeCategories) {
  OpenSample();
  TProjectNode *root = Tree()->ProjectNode();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Data.Text, QStringLiteral("KivoProject"));
  EXPECT_EQ(root->Data.Item.Get(), ProjectManager);
  EXPECT_EQ(ChildTexts(root), (QStringList{"Report Library", "Global Page Catalog", "Data View Dictionary"}));
  EXPECT_TRUE(TV()->isExpanded(Model()->IndexOf(root)));
  EXPECT_FALSE(TV()->isExpanded(Model()->IndexOf(Tree()->ReportLibraryNode())));

  // Every report with all its pages (not only the active one's open pages), every global
  // page and every data view, each followed by what lies in it.
  EXPECT_EQ(ChildTexts(Tree()->ReportLibraryNode()), QStringList{"CustomerList"});
  EXPECT_EQ(ChildTexts(Tree()->GlobalPageCatalogNode()), QStringList{"Letterhead"});
  EXPECT_EQ(ChildTexts(Tree()->DataViewDictionaryNode()), (QStringList{"Customers", "Orders"}));
  // Starts at 4 for the nodes that CountComponents does not reach: the project node and the three
  // categories. The project manager is not counted a second time, since the loop starts at its
  // children.
  int listed = 4;
  // The manager keeps reports, pages and data views in one list, while the tree spreads them over
  // the categories. Looking each one up through Node works whichever category it landed in.
  for (const auto &item : ProjectManager->Children()) {
    SCOPED_TRACE(item->Name().toStdString());
    ExpectMirrors(Node(item.get()), item.get());
    listed += CountComponents(item.get());
  }
  // ExpectMirrors checks the nodes it is led to and cannot notice one listed elsewhere by mistake.
  // The total catches that, since any extra node makes NodeCount larger than the sum of the
  // components.
  EXPECT_EQ(Model()->NodeCount(), listed);
  EXPECT_EQ(ChildTexts(Node(Find("Customers"))),
            (QStringList{"id", "name", "city", "country", "balance", "since", "notes", "logo"}));
}

// Compares the image index stored in each node with the one the image manager gives for that kind.
// The project, the categories and the global page have their own getters; the other kinds are
// looked up by class name.
TEST_F(ProjectTreeTest, NodesShowTheImagesOfTheirKind) {
  OpenSample();
  struct TCase {
    const TProjectNode *Node;
    int Image;
  };
  const TCase cases[] = {
      {Tree()->ProjectNode(), Images()->ProjectImage()},
      {Tree()->ReportLibraryNode(), Images()->ReportsImage()},
      {Tree()->GlobalPageCatalogNode(), Images()->GlobalPagesImage()},
      {Tree()->DataViewDictionaryNode(), Images()->DataViewsImage()},
      {Node(Find("Letterhead")), Images()->GlobalPageImage()},
      {Node(Find("CustomerList")), Images()->TreeImageIndex(QStringLiteral("TKivoReport"))},
      {Node(Find("ListPage")), Images()->TreeImageIndex(QStringLiteral("TKivoPage"))},
      {Node(Find("ListPage.CustomerBand")), Images()->TreeImageIndex(QStringLiteral("TKivoDataBand"))},
      {Node(Find("Customers")), Images()->TreeImageIndex(QStringLiteral("TKivoDirectDataView"))},
      {Node(Find("Customers.notes")), Images()->TreeImageIndex(QStringLiteral("TKivoMemoField"))},
      // A text field has no image of its own: it shows the data field's.
      {Node(Find("Customers.name")), Images()->TreeImageIndex(QStringLiteral("TKivoDataField"))},
  };
  // Both sides of the comparison below could come from the same lookup, so a missing image would
  // give two equal indexes and pass. Ruling out this index as well makes sure the expected image
  // was really found.
  const int notFound = Images()->TreeImageIndex(QStringLiteral("ImageNotFound"));
  for (const TCase &c : cases) {
    // Has to come before the trace line, which reads the node's text.
    ASSERT_NE(c.Node, nullptr);
    SCOPED_TRACE(c.Node->Data.Text.toStdString());
    EXPECT_GE(c.Image, 0);
    EXPECT_NE(c.Image, notFound);
    EXPECT_EQ(c.Node->Data.ImageIndex, c.Image);
    // The index alone does not show that anything is painted. This asks the model for the icon in
    // the way a view does.
    EXPECT_FALSE(Model()->data(Model()->IndexOf(c.Node), Qt::DecorationRole).value<QIcon>().isNull());
  }
}

// ---------------------------------------------------------------------------------------
// Presses: what a press with which keys selects, and that the nodes show it.

struct TPressCase {
  // Used for the failure output and, through PressName, for the test's name. Within one table, two
  // descriptions must therefore not differ merely in the punctuation between their words, or their
  // names would collide.
  const char *What;
  QStringList Before; // selected before the press
  QString On;         // the node pressed: a component's path or a category's caption
  Qt::KeyboardModifiers Mods;
  QStringList After; // selected after it, in order
};

// GoogleTest finds this overload by the parameter's type and prints the description; without it a
// failure would show the bytes of the struct.
void PrintTo(const TPressCase &c, std::ostream *os) { *os << c.What; }

class ProjectTreePressTest : public ProjectTreeTest, public ::testing::WithParamInterface<TPressCase> {};

TEST_P(ProjectTreePressTest, SelectsInTheDesignerAndShowsItInTheNodes) {
  const TPressCase &c = GetParam();
  OpenSample();
  // Clears whatever opening the sample left selected, so that Before is the whole selection. The
  // paths are then added one by one, and their order matters because the selection is compared as
  // an ordered list at the end.
  Select({});
  for (const QString &path : c.Before)
    Sel()->SelectControl(Find(path));
  ASSERT_EQ(FirstMismatch(), QString()) << "the nodes show the designer's selection before the press";

  // Report Library is the one caption recognised here. Other text is taken as a component path, so
  // a case that presses another category needs a branch of its own.
  TProjectNode *node = c.On == QLatin1String("Report Library") ? Tree()->ReportLibraryNode() : Node(Find(c.On));
  Click(node, Qt::LeftButton, c.Mods);

  std::vector<TKivoComponent *> expected;
  for (const QString &path : c.After)
    expected.push_back(Find(path));
  // Compares pointers and their order, not just membership. The check after it covers the other
  // half: the nodes must show this same selection.
  EXPECT_EQ(Selected(), expected);
  EXPECT_EQ(FirstMismatch(), QString()) << "and after it";
}

// A case with modifiers may keep what was selected before. With Seal selected, Shift and Alt on
// NameField gives Seal first, then the pressed NameField, then CityField, BalanceField and
// CountryField. Shift and Ctrl on TitleBand selects its three children but not the band itself.
const TPressCase PressCases[] = {
    {"a click selects only the component", {"ListPage.TitleBand"}, "ListPage.TitleText", {}, {"ListPage.TitleText"}},
    {"a click on a selected component keeps the whole selection",
     {"ListPage.TitleBand", "ListPage.TitleText"},
     "ListPage.TitleText",
     {},
     {"ListPage.TitleBand", "ListPage.TitleText"}},
    {"Shift adds a component",
     {"ListPage.TitleBand"},
     "ListPage.TitleText",
     Qt::ShiftModifier,
     {"ListPage.TitleBand", "ListPage.TitleText"}},
    {"Shift on a selected component deselects it",
     {"ListPage.TitleBand", "ListPage.TitleText"},
     "ListPage.TitleText",
     Qt::ShiftModifier,
     {"ListPage.TitleBand"}},
    {"Shift and Ctrl select the children of a band",
     {},
     "ListPage.TitleBand",
     Qt::ShiftModifier | Qt::ControlModifier,
     {"ListPage.TitleText", "ListPage.TitleRule", "ListPage.ListCode"}},
    {"Shift and Ctrl on a data view select nothing",
     {"ListPage.Seal"},
     "Customers",
     Qt::ShiftModifier | Qt::ControlModifier,
     {"ListPage.Seal"}},
    {"Shift and Alt select every component of the class on its page",
     {"ListPage.Seal"},
     "ListPage.NameField",
     Qt::ShiftModifier | Qt::AltModifier,
     {"ListPage.Seal", "ListPage.NameField", "ListPage.CityField", "ListPage.BalanceField", "ListPage.CountryField"}},
    {"Alt alone selects nothing", {"ListPage.Seal"}, "ListPage.TitleText", Qt::AltModifier, {"ListPage.Seal"}},
    {"a click on a category selects nothing", {"ListPage.Seal"}, "Report Library", {}, {"ListPage.Seal"}},
    {"a click on a report selects only the report", {"ListPage.Seal"}, "CustomerList", {}, {"CustomerList"}},
    {"a click on a data field selects it", {}, "Customers.city", {}, {"Customers.city"}},
};

// GoogleTest takes test names made of letters, digits and underscores, so the description is
// joined into one word with a capital at the start of each part: "Shift adds a component" becomes
// "ShiftAddsAComponent". The other name functions pass their descriptions through here too.
std::string PressName(const ::testing::TestParamInfo<TPressCase> &info) {
  std::string out;
  bool upper = true;
  for (const char *p = info.param.What; *p; ++p) {
    // The cast is needed because isalnum and toupper are undefined for negative values, which a
    // plain char may hold.
    if (!std::isalnum(static_cast<unsigned char>(*p))) {
      upper = true;
      continue;
    }
    out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
    upper = false;
  }
  return out;
}

// A single case can be picked with a filter made of Gestures/ProjectTreePressTest, a dot, the
// test's name, a slash and the name that PressName gives.
INSTANTIATE_TEST_SUITE_P(Gestures, ProjectTreePressTest, ::testing::ValuesIn(PressCases), PressName);

TEST_F(ProjectTreeTest, TheDesignersSelectionIsMirroredInTheNodes) {
  OpenSample();
  auto *title = Find("ListPage.TitleText");
  auto *band = Find("ListPage.TitleBand");
  // A press on the page selects in the designer; the tree follows.
  ClickOnPage(Centre(static_cast<TKivoControl *>(title)));
  EXPECT_EQ(Selected(), std::vector<TKivoComponent *>{title});
  EXPECT_TRUE(ShownSelected(Node(title)));
  EXPECT_EQ(FirstMismatch(), QString());
  // The title is already selected by the press before, so Shift takes it out again and its node
  // must lose the mark.
  ClickOnPage(Centre(static_cast<TKivoControl *>(title)), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_FALSE(ShownSelected(Node(title)));
  Select({band, title});
  EXPECT_EQ(FirstMismatch(), QString());
  // A hidden control shows the inactive state, selected or not.
  static_cast<TKivoControl *>(title)->SetVisible(false);
  // Selecting the band leaves the title out, which must give the plain inactive image. Selecting
  // the title next must give the image for both states, so being hidden and being selected do not
  // overwrite each other.
  Select({band});
  EXPECT_EQ(Node(title)->Data.StateIndex, Images()->StateInactiveImage());
  Select({title});
  EXPECT_EQ(Node(title)->Data.StateIndex, Images()->StateBothImage());
}

TEST_F(ProjectTreeTest, AClickShowsThePageOfTheComponentAndSelectsItThere) {
  OpenSample();
  // The sample opens on ListPage while the label lies on LabelPage. This makes sure the click
  // below really has to change the page; otherwise the test would prove nothing.
  ASSERT_EQ(Page()->Name(), QStringLiteral("ListPage"));
  TKivoComponent *label = Find("LabelPage.LabelCity");
  Click(Node(label));
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Page()->Name(), QStringLiteral("LabelPage"));
  EXPECT_EQ(Selected(), std::vector<TKivoComponent *>{label});
  // The panel must follow as well: its caption joins the component's name with its type.
  EXPECT_EQ(Panel()->PropertyTypeStr(), QStringLiteral("LabelCity: DataText component"));
  EXPECT_EQ(FirstMismatch(), QString());
}

TEST_F(ProjectTreeTest, TheSelectionOfAnotherPageIsShownWhenItsTabIs) {
  OpenSample();
  TKivoComponent *title = Find("ListPage.TitleText");
  Select({title});
  // The other page's tab: its own selection (its page) is what the nodes show now.
  Click(Node(Find("LabelPage.LabelSheet")));
  // The title was selected on ListPage. Once LabelPage is on view its node must drop the mark,
  // although nothing deselected the title by hand.
  EXPECT_FALSE(ShownSelected(Node(title)));
  EXPECT_EQ(FirstMismatch(), QString());
}

// ---------------------------------------------------------------------------------------
// Popups

struct TPopupCase {
  const char *What;
  QString On;
  // A function rather than a menu pointer because the table is built during static initialisation,
  // before any form exists. The test calls it after the sample is open, when the forms can be
  // asked for their menus.
  std::function<QMenu *()> Expected; // nil: no menu opens
};

void PrintTo(const TPopupCase &c, std::ostream *os) { *os << c.What; }

class ProjectTreePopupTest : public ProjectTreeTest, public ::testing::WithParamInterface<TPopupCase> {};

TEST_P(ProjectTreePopupTest, ARightClickOpensTheMenuOfTheNodesKind) {
  const TPopupCase &c = GetParam();
  OpenSample();
  TProjectNode *node = c.On == QLatin1String("KivoProject")      ? Tree()->ProjectNode()
                       : c.On == QLatin1String("Report Library") ? Tree()->ReportLibraryNode()
                                                                 : Node(Find(c.On));
  Click(node, Qt::RightButton);
  // A case given nullptr holds an empty function, which tests as false. Expected is then null, no
  // menu in the list equals it, and the loop requires all of them to be closed.
  QMenu *expected = c.Expected ? c.Expected() : nullptr;
  // The list goes beyond the menu wanted, so a wrong menu or a second one opening along with the
  // right one fails too. ControlPopup belongs to the main form, not to the tree.
  const QList<QMenu *> menus{Tree()->ReportPopup,   Tree()->PagePopup,        Tree()->DataViewPopup,
                             Tree()->DatabasePopup, Tree()->ProjectTreePopup, Tree()->ProjectPopup,
                             Form()->ControlPopup};
  for (QMenu *m : menus) {
    EXPECT_EQ(m->isVisible(), m == expected) << m->objectName().toStdString();
    // Closes the menu by hand so that it does not stay open after the case ends.
    m->hide();
  }
}

const TPopupCase PopupCases[] = {
    {"the project opens no menu", "KivoProject", nullptr},
    {"a category opens expand and collapse", "Report Library", [] { return ProjectTreeForm()->ProjectTreePopup; }},
    {"a report opens the report menu", "CustomerList", [] { return ProjectTreeForm()->ReportPopup; }},
    {"a page opens the page menu", "ListPage", [] { return ProjectTreeForm()->PagePopup; }},
    {"a global page opens the page menu", "Letterhead", [] { return ProjectTreeForm()->PagePopup; }},
    {"a data view opens the data view menu", "Orders", [] { return ProjectTreeForm()->DataViewPopup; }},
    {"a component opens the component menu", "ListPage.TitleText", [] { return MainForm()->ControlPopup; }},
    {"a data field opens the component menu", "Orders.status", [] { return MainForm()->ControlPopup; }},
};

std::string PopupName(const ::testing::TestParamInfo<TPopupCase> &info) {
  // Wraps the description in an otherwise empty press case, so that PressName remains the one
  // place where names are formed.
  return PressName(::testing::TestParamInfo<TPressCase>({info.param.What, {}, {}, {}, {}}, info.index));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProjectTreePopupTest, ::testing::ValuesIn(PopupCases), PopupName);

TEST_F(ProjectTreeTest, GlobalPagesLoadAndUnloadThroughThePageMenu) {
  OpenSample();
  auto *letterhead = static_cast<TKivoPage *>(Find("Letterhead"));
  TKivoReport *report = ProjectManager->ActiveReport();
  // A report page has no load or unload.
  Click(Node(Find("ListPage")), Qt::RightButton);
  EXPECT_FALSE(Tree()->LoadPageItem->isVisible());
  EXPECT_FALSE(Tree()->UnloadPageItem->isVisible());
  Tree()->PagePopup->hide();

  // For a global page both items are shown and just the one that applies is enabled: Load while it
  // is unloaded, Unload while it is loaded. For the report page above they are hidden altogether.
  Click(Node(letterhead), Qt::RightButton);
  ASSERT_TRUE(Tree()->PagePopup->isVisible());
  EXPECT_TRUE(Tree()->LoadPageItem->isVisible() && Tree()->LoadPageItem->isEnabled());
  EXPECT_TRUE(Tree()->UnloadPageItem->isVisible());
  EXPECT_FALSE(Tree()->UnloadPageItem->isEnabled());
  Tree()->LoadPageItem->trigger();
  // Triggering an action from code does not close the menu it sits in, unlike a user's click, so
  // the menu is hidden before the next right click.
  Tree()->PagePopup->hide();
  EXPECT_TRUE(letterhead->Loaded());
  ASSERT_NE(letterhead->Tab(), nullptr);
  EXPECT_EQ(Pages()->EditorPC->currentWidget(), letterhead->Tab());
  // Loading adds the page at the end of the active report's loaded pages, hence the last index.
  EXPECT_EQ(report->GetLoaded(report->GetLoadedCount() - 1), letterhead);

  Click(Node(letterhead), Qt::RightButton);
  EXPECT_FALSE(Tree()->LoadPageItem->isEnabled()) << "loaded already";
  EXPECT_TRUE(Tree()->UnloadPageItem->isEnabled());
  Tree()->UnloadPageItem->trigger();
  Tree()->PagePopup->hide();
  EXPECT_FALSE(letterhead->Loaded());
  EXPECT_EQ(letterhead->Tab(), nullptr);
  EXPECT_NE(Node(letterhead), nullptr) << "an unloaded page stays listed";

  // A double click loads it again; a second one leaves it loaded once.
  DoubleClick(Node(letterhead));
  EXPECT_TRUE(letterhead->Loaded());
  // Taken after the first double click has loaded the page, so an equal count after the second one
  // shows that the page was not added twice.
  const int loaded = report->GetLoadedCount();
  DoubleClick(Node(letterhead));
  EXPECT_EQ(report->GetLoadedCount(), loaded);
}

// ---------------------------------------------------------------------------------------
// Deleting, with its question

struct TDeleteCase {
  const char *What;
  QString On;
  // The action's object name, by which findChild looks it up. It must match the name set in the
  // form, not the caption the user reads.
  const char *Item; // the popup's Delete item
  bool Answer;
  bool Asked;
  bool Deleted;
};

void PrintTo(const TDeleteCase &c, std::ostream *os) { *os << c.What; }

class ProjectTreeDeleteTest : public ProjectTreeTest, public ::testing::WithParamInterface<TDeleteCase> {};

TEST_P(ProjectTreeDeleteTest, DeleteAsksForProjectItemsAndTheTreeFollows) {
  const TDeleteCase &c = GetParam();
  OpenSample();
  TKivoComponent *item = Find(c.On);
  // Becomes null when the component is destroyed, while item would go on pointing at freed memory.
  // The checks after the deletion ask this reference first.
  const TKivoComponentRef alive(item);
  // Both counts are taken before the deletion, since the component cannot be walked once it is
  // gone. A deleted item must take exactly its own nodes with it: itself and all that lay under
  // it.
  const int nodes = Model()->NodeCount();
  const int listed = CountComponents(item);
  // The answer has to be in place before the action is triggered, because the question is asked
  // and answered within that call.
  Confirm = c.Answer;
  Click(Node(item), Qt::RightButton);
  auto *action = Tree()->findChild<QAction *>(QString::fromLatin1(c.Item));
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isVisible());
  action->trigger();
  for (QMenu *m : Tree()->findChildren<QMenu *>())
    m->hide();

  EXPECT_EQ(Questions.size(), c.Asked ? 1 : 0) << Questions.join(QLatin1Char('|')).toStdString();
  if (c.Asked) {
    // The path stands in for the item's name here, which holds as long as the cases name their
    // items without a dotted path.
    EXPECT_EQ(Questions.value(0), QStringLiteral("Are you sure you want to delete the %1 item?").arg(c.On));
  }
  EXPECT_EQ(!alive, c.Deleted);
  EXPECT_EQ(Model()->NodeCount(), c.Deleted ? nodes - listed : nodes);
  // Item may be used here because the reference has just shown that it still exists. The node must
  // then still be listed.
  if (alive) {
    EXPECT_NE(Node(item), nullptr);
  }
  EXPECT_EQ(FirstMismatch(), QString());
}

const TDeleteCase DeleteCases[] = {
    {"a data view answered yes goes with its fields", "Orders", "DataViewMenu1", true, true, true},
    {"a data view answered no stays", "Orders", "DataViewMenu1", false, true, false},
    {"a global page answered yes goes", "Letterhead", "PageMenu1", true, true, true},
    {"a report page answered no stays", "LabelPage", "PageMenu1", false, true, false},
    {"a report answered yes goes with all its pages", "CustomerList", "DeleteReport1", true, true, true},
};

std::string DeleteName(const ::testing::TestParamInfo<TDeleteCase> &info) {
  return PressName(::testing::TestParamInfo<TPressCase>({info.param.What, {}, {}, {}, {}}, info.index));
}

INSTANTIATE_TEST_SUITE_P(Items, ProjectTreeDeleteTest, ::testing::ValuesIn(DeleteCases), DeleteName);

TEST_F(ProjectTreeTest, ComponentsDeletedInTheDesignerLeaveTheTree) {
  OpenSample();
  TKivoComponent *band = Find("ListPage.TitleBand");
  const int nodes = Model()->NodeCount();
  Select({band});
  Form()->DeleteMI->trigger();
  EXPECT_EQ(Node(band), nullptr);
  // Four nodes go: the band and its three children, TitleText, TitleRule and ListCode.
  EXPECT_EQ(Model()->NodeCount(), nodes - 4);
  EXPECT_EQ(ChildTexts(Node(Find("ListPage"))), (QStringList{"CustomerBand", "SummaryBox", "Notes", "Seal", "CountryHeader",
                                                              "CountryFooter", "TotalBand", "PageFooterBand"}));
  // Undo brings it back, listed where it was once it is selected again.
  Form()->UndoDeleteMI->trigger();
  // Looked up by path again rather than through band, since what undo brings back need not be the
  // same object as the one deleted.
  TKivoComponent *back = Find("ListPage.TitleBand");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(Node(back), nullptr);
  ExpectMirrors(Node(Find("ListPage")), Find("ListPage"));
}

// ---------------------------------------------------------------------------------------
// Following the other rooms

TEST_F(ProjectTreeTest, ARenameInThePanelRenamesTheNode) {
  OpenSample();
  TKivoComponent *title = Find("ListPage.TitleText");
  Click(Node(title));
  GoTo(QStringLiteral("Name"));
  PanelEditor()->setText(QStringLiteral("Heading"));
  // Setting the text from code just fills the editor. The Return key is what ends the edit as a
  // user would.
  QTest::keyClick(PanelEditor(), Qt::Key_Return);
  ASSERT_EQ(title->Name(), QStringLiteral("Heading"));
  EXPECT_EQ(Node(title)->Data.Text, QStringLiteral("Heading"));
  // Asks the model as well as the node, since the model's answer is what the view draws.
  EXPECT_EQ(Model()->data(Model()->IndexOf(Node(title))).toString(), QStringLiteral("Heading"));
  // A page renamed renames its node and its tab.
  TKivoComponent *page = Find("ListPage");
  // Set directly on the component, without the panel, so the node has to follow the change of name
  // itself and not the panel's edit.
  page->SetName(QStringLiteral("Customers1"));
  EXPECT_EQ(Node(page)->Data.Text, QStringLiteral("Customers1"));
}

TEST_F(ProjectTreeTest, OrderingCommandsReorderTheNodes) {
  OpenSample();
  TKivoComponent *band = Find("ListPage.TitleBand");
  TKivoComponent *title = Find("ListPage.TitleText");
  for (TKideAlign code : {TKideAlign::Front, TKideAlign::Behind, TKideAlign::Back, TKideAlign::Forward}) {
    // The ordering commands act on the selection, so the title is selected anew before each one.
    // The whole band is compared after every step, because moving one child shifts the rows of its
    // neighbours.
    Select({title});
    Context()->SelectionCommands().KivoAlign(code);
    SCOPED_TRACE(static_cast<int>(code));
    ExpectMirrors(Node(band), band);
  }
  // The band has three children, so index 1 is the middle place, where the four commands together
  // leave the title.
  EXPECT_EQ(title->Index(), 1);
}

TEST_F(ProjectTreeTest, ItemsMadeOnTheToolbarAndPastedComponentsAreListed) {
  OpenSample();
  TProjectToolbarForm *toolbar = ProjectToolbarForm();
  ASSERT_NE(toolbar, nullptr);
  // Each new item goes to the end of its list and takes a name numbered from 1, as the sample has
  // none with such a name. The new page must land in CustomerList, the report in use.
  toolbar->actnNewGlobalPage->trigger();
  EXPECT_EQ(ChildTexts(Tree()->GlobalPageCatalogNode()), (QStringList{"Letterhead", "GlobalPage1"}));
  toolbar->actnNewReportPage->trigger();
  EXPECT_EQ(ChildTexts(Node(Find("CustomerList"))), (QStringList{"ListPage", "LabelPage", "Page1"}));
  toolbar->actnNewReport->trigger();
  EXPECT_EQ(ChildTexts(Tree()->ReportLibraryNode()), (QStringList{"CustomerList", "Report1"}));

  // Copied and pasted: the copy is listed under the band it was pasted into.
  Load(Sample());
  // Found after the sample is loaded again, since pointers into the project used for the toolbar
  // checks do not belong to this one.
  TKivoComponent *band = Find("ListPage.TitleBand");
  Select({Find("ListPage.TitleText")});
  TV()->setFocus(); // the Edit commands act on the components while the tree has the focus
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), TV());
  Form()->CopyMI->trigger();
  Select({band});
  Form()->PasteMI->trigger();
  // Three children and the pasted copy make four. The copy comes last, so it is child 3, and it
  // must be the one shown selected.
  ASSERT_EQ(band->ChildCount(), 4);
  ExpectMirrors(Node(band), band);
  EXPECT_TRUE(ShownSelected(Node(band->Child(3))));
}

TEST_F(ProjectTreeTest, ExpandAndCollapseAll) {
  OpenSample();
  auto expanded = [](const TProjectNode *n) { return TV()->isExpanded(Model()->IndexOf(n)); };
  TProjectNode *band = Node(Find("ListPage.TitleBand"));
  Tree()->ExpandAllMI->trigger();
  // Gathers the nodes that have children, walking the tree with a stack of its own. Leaves are
  // left out because there is nothing in them to expand, and the same list serves both ways of
  // expanding below.
  std::vector<const TProjectNode *> parents;
  std::vector<const TProjectNode *> stack{Tree()->ProjectNode()};
  while (!stack.empty()) {
    const TProjectNode *n = stack.back();
    stack.pop_back();
    if (n->ChildCount() > 0)
      parents.push_back(n);
    for (const auto &c : n->Children)
      stack.push_back(c.get());
  }
  for (const TProjectNode *n : parents)
    EXPECT_TRUE(expanded(n)) << n->Data.Text.toStdString();
  Tree()->CollapseAllMI->trigger();
  // Collapsing closes the three categories but leaves the project node open, so the categories
  // themselves stay in sight.
  EXPECT_TRUE(expanded(Tree()->ProjectNode()));
  EXPECT_FALSE(expanded(Tree()->ReportLibraryNode()));
  EXPECT_FALSE(expanded(Tree()->GlobalPageCatalogNode()));
  EXPECT_FALSE(expanded(Tree()->DataViewDictionaryNode()));
  EXPECT_TRUE(expanded(band)) << "deeper nodes keep their state";
  // The main window's commands reach the tree.
  Form()->ExpandAllAI->trigger();
  for (const TProjectNode *n : parents)
    EXPECT_TRUE(expanded(n)) << n->Data.Text.toStdString();
  // Collapsed again first, so that going to the label's node has to open the way to it: Report
  // Library must be open afterwards and the label's node must be the current one.
  Form()->CollapseAllAI->trigger();
  Select({Find("LabelPage.LabelCode")});
  Form()->GotoTreeNodeAI->trigger();
  EXPECT_TRUE(expanded(Tree()->ReportLibraryNode()));
  EXPECT_EQ(TV()->currentIndex(), Model()->IndexOf(Node(Find("LabelPage.LabelCode"))));
}

TEST_F(ProjectTreeTest, DoubleClickingAnotherReportActivatesItAndShowsItsPages) {
  // This manager serves to make the project's bytes. The reports under test are the ones read back
  // by Load, which is why they are found by name below instead of being kept from the loop.
  TKivoProjectManager pm;
  pm.SetNameQuiet(QStringLiteral("Two"));
  for (const char *name : {"First", "Second"}) {
    TKivoReport *r = pm.NewReport();
    r->SetNameQuiet(QString::fromLatin1(name));
    TKivoPage *p = r->NewPage();
    p->SetNameQuiet(QString::fromLatin1(name) + QStringLiteral("Page"));
    // Names the page each report is to show, which is what the checks on SecondPage and FirstPage
    // rest on when a report is activated.
    r->SetCurrentPageName(p->Name());
  }
  TMemoryStream stream;
  pm.SaveToStream(stream);
  Load(stream.ToByteArray());
  ShowWindow();
  auto *first = static_cast<TKivoReport *>(Find("First"));
  auto *second = static_cast<TKivoReport *>(Find("Second"));
  ASSERT_EQ(ProjectManager->ActiveReport(), first);

  DoubleClick(Node(first));
  EXPECT_EQ(ProjectManager->ActiveReport(), first) << "the active report stays as it is";
  DoubleClick(Node(second));
  EXPECT_EQ(ProjectManager->ActiveReport(), second);
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Page()->Name(), QStringLiteral("SecondPage"));
  // One tab, not two: activating a report replaces the open pages rather than adding to them.
  EXPECT_EQ(Pages()->EditorPC->count(), 1) << "the first report's page has closed";
  EXPECT_EQ(Selected(), std::vector<TKivoComponent *>{second});
  EXPECT_EQ(FirstMismatch(), QString());
  // Through the report menu too.
  Click(Node(first), Qt::RightButton);
  Tree()->ActivateReport1->trigger();
  Tree()->ReportPopup->hide();
  EXPECT_EQ(ProjectManager->ActiveReport(), first);
  EXPECT_EQ(Page()->Name(), QStringLiteral("FirstPage"));
}

// ---------------------------------------------------------------------------------------
// Refreshing a data view after its table changed

struct TRefreshCase {
  const char *What;
  QStringList Change; // SQL run on the table after the view was made
  // Compared with the whole text of the message box, line breaks included, so a change in the
  // wording must be made here too.
  QString Question;   // the question asked, or empty for none
  int Answer;         // the button the user presses
  QStringList Fields; // the view's fields afterwards
};

void PrintTo(const TRefreshCase &c, std::ostream *os) { *os << c.What; }

class ProjectTreeRefreshTest : public ProjectTreeTest, public ::testing::WithParamInterface<TRefreshCase> {
public:
  // Opens a connection of its own to the test's database for each call, apart from the one the
  // program uses. An ASSERT that fails in here ends this function but not the test that called it.
  void RunSql(const QStringList &statements) {
    const QString name = QStringLiteral("refresh-test");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(Database());
      ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
      for (const QString &s : statements) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
      }
      db.close();
    }
    // Qt wants every database and query object on a connection gone before it is removed, which is
    // why they live in the inner block. Removing it frees the name for the second call the test
    // makes.
    QSqlDatabase::removeDatabase(name);
  }
  // Used both by RunSql and in the connections file, so the view reads the same table that the SQL
  // changes.
  QString Database() const { return ConfigDir() + QStringLiteral("/shop.db"); }
};

TEST_P(ProjectTreeRefreshTest, TheViewsFieldsFollowTheTableWhenTheUserAgrees) {
  const TRefreshCase &c = GetParam();
  OpenSample();
  RunSql({QStringLiteral("CREATE TABLE items (id INTEGER, name VARCHAR(20), price NUMERIC(8, 2))")});
  // Opening a file for writing does not create its folder, so the folder is made first.
  QDir().mkpath(ConfigDir() + QStringLiteral("/kivo"));
  QFile ini(TKivoDataSystem::ConnectionsFile());
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(QStringLiteral("[Shop]\nDriver=SQLite\nDatabase=%1\nTable=items\n").arg(Database()).toUtf8());
  // Closed before the connections are read again, so that everything written has reached the file.
  ini.close();
  KivoDataSystem->UpdateConnections();
  const TKivoDataConnection *shop = KivoDataSystem->FindConnection(QStringLiteral("Shop"));
  ASSERT_NE(shop, nullptr);
  TKivoBaseDataView *view = CreateDataView(*shop);
  ASSERT_NE(Node(view), nullptr) << "a new view is listed with its fields";
  EXPECT_EQ(ChildTexts(Node(view)), (QStringList{"id", "name", "price"}));

  RunSql(c.Change);
  QString asked;
  // Records the text of a message box and answers every dialog with the case's button. If no box
  // appears, asked stays empty, which is what a case with no question expects.
  AnswerDialog = [&](QDialog *d) {
    if (auto *box = qobject_cast<QMessageBox *>(d))
      asked = box->text();
    return c.Answer;
  };
  Click(Node(view), Qt::RightButton);
  ASSERT_TRUE(Tree()->DataViewPopup->isVisible());
  Tree()->Refresh1->trigger();
  Tree()->DataViewPopup->hide();

  EXPECT_EQ(asked, c.Question);
  // A refresh that failed could also leave the fields as they were and so look like the answer No.
  // Requiring no messages tells the two apart.
  EXPECT_EQ(Messages, QStringList()) << "no failure";
  QStringList fields;
  for (int i = 0; i < view->FieldCount(); ++i)
    fields << view->Field(i)->FieldName();
  EXPECT_EQ(fields, c.Fields);
  ExpectMirrors(Node(view), view);
}

// In the first case price is gone, name has changed from text to BLOB and added is new. The
// question names the first two, and Yes gives id, name, added. Answering No to the same change
// also keeps added out. In the last case the button is No, yet stock is taken, because additions
// alone raise no question.
const TRefreshCase RefreshCases[] = {
    {"a dropped and a retyped column are named and Yes applies both",
     {"DROP TABLE items", "CREATE TABLE items (id INTEGER, name BLOB, added DATE)"},
     "You are about to Delete fields: price\nReplace fields: name\n.  Do you wish to continue?",
     QMessageBox::Yes,
     {"id", "name", "added"}},
    {"No leaves the fields as they were",
     {"DROP TABLE items", "CREATE TABLE items (id INTEGER, name BLOB, added DATE)"},
     "You are about to Delete fields: price\nReplace fields: name\n.  Do you wish to continue?",
     QMessageBox::No,
     {"id", "name", "price"}},
    {"Cancel leaves the fields as they were",
     {"ALTER TABLE items DROP COLUMN price"},
     "You are about to Delete fields: price\n.  Do you wish to continue?",
     QMessageBox::Cancel,
     {"id", "name", "price"}},
    {"a column added is taken without a question",
     {"ALTER TABLE items ADD COLUMN stock INTEGER"},
     "",
     QMessageBox::No,
     {"id", "name", "price", "stock"}},
};

INSTANTIATE_TEST_SUITE_P(
    Changes, ProjectTreeRefreshTest, ::testing::ValuesIn(RefreshCases),
    [](const ::testing::TestParamInfo<TRefreshCase> &info) {
      return PressName(::testing::TestParamInfo<TPressCase>({info.param.What, {}, {}, {}, {}}, info.index));
    });

// ---------------------------------------------------------------------------------------

TEST_F(ProjectTreeTest, TheDataViewDictionaryOffersANewDataObjectThroughTheWizard) {
  OpenSample();
  Click(Tree()->ReportLibraryNode(), Qt::RightButton);
  EXPECT_FALSE(Tree()->NewDataObjectMI->isVisible()) << "only on the data view dictionary";
  Tree()->ProjectTreePopup->hide();
  Click(Tree()->DataViewDictionaryNode(), Qt::RightButton);
  ASSERT_TRUE(Tree()->ProjectTreePopup->isVisible());
  ASSERT_TRUE(Tree()->NewDataObjectMI->isVisible());
  // The sample's order lines, from the database the build made.
  QDir().mkpath(ConfigDir() + QStringLiteral("/kivo"));
  QFile ini(TKivoDataSystem::ConnectionsFile());
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[Order Lines]\nDriver=SQLite\nDatabase=" KIVO_BINARY_DIR "/examples/sample.db\nTable=order_lines\n");
  ini.close();
  // Plays the user in the wizard: picks the line and presses Next. Another dialog, or a missing
  // line, is rejected, so the test fails on its counts below. The int casts are needed because
  // every return of a lambda without a stated type must have the same type as result().
  AnswerDialog = [](QDialog *d) {
    auto *form = qobject_cast<TGetDataConnectionForm *>(d);
    if (!form)
      return int(QDialog::Rejected);
    const QList<QListWidgetItem *> lines =
        form->ConnectionLB->findItems(QStringLiteral("Order Lines"), Qt::MatchExactly);
    if (lines.isEmpty())
      return int(QDialog::Rejected);
    form->ConnectionLB->setCurrentItem(lines.front());
    // A click on a disabled button does nothing, so Next is enabled here without relying on the
    // list's selection to do it.
    form->butnNext->setEnabled(true);
    form->butnNext->click();
    return form->result();
  };
  Tree()->NewDataObjectMI->trigger();
  Tree()->ProjectTreePopup->hide();
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("GetDataConnectionForm")});
  // Two data objects come from the sample, so the new one is the third, at index 2. Its name is
  // read from the object itself for the listing below.
  ASSERT_EQ(ProjectManager->DataObjectCount(), 3);
  TKivoDataObject *lines = ProjectManager->GetDataObject(2);
  EXPECT_EQ(ChildTexts(Tree()->DataViewDictionaryNode()), (QStringList{"Customers", "Orders", lines->Name()}));
  ExpectMirrors(Node(lines), lines);
  EXPECT_EQ(Selected(), std::vector<TKivoComponent *>{lines});
  EXPECT_TRUE(ShownSelected(Node(lines)));
}

TEST_F(ProjectTreeTest, NodesTakeTheirImagesAnewWhenTheImagesAreReloaded) {
  OpenSample();
  // Loading the images anew numbers them in another order; the nodes follow.
  ImageManager->ReloadImages();
  struct TCase {
    const char *Path;
    const char *Image;
  };
  for (const TCase &c : {TCase{"CustomerList", "TKivoReport"}, TCase{"Customers.notes", "TKivoMemoField"},
                         TCase{"ListPage.TitleBand", "TKivoBand"}, TCase{"ListPage", "TKivoPage"}}) {
    SCOPED_TRACE(c.Path);
    // The expected index is asked for after the reload, so a node that kept its old number fails
    // wherever the numbering changed.
    EXPECT_EQ(Node(Find(QString::fromLatin1(c.Path)))->Data.ImageIndex,
              Images()->TreeImageIndex(QString::fromLatin1(c.Image)));
  }
  EXPECT_EQ(Tree()->ProjectNode()->Data.ImageIndex, Images()->ProjectImage());
}
