// The page designer window: tabs built by the core's open-item callback, the current
// designer following the active tab, and the shown page remembered by the report.
#include "environment_fixture.h"

#include "context/kivotabsheet.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvproj.h"

#include <QAction>
#include <memory>

namespace {

// A project of one report with two pages, loaded into the whole environment.
class PageDesignerFormTest : public EnvironmentTest {
protected:
  // The project is built in a manager of its own and passed through a stream, so the tests work on
  // pages the environment loaded itself. NewReport adds no page: the two NewPage calls account for
  // both tabs.
  void SetUp() override {
    EnvironmentTest::SetUp();
    TKivoProjectManager pm;
    TKivoReport *report = pm.NewReport();
    report->NewPage();
    report->NewPage();
    TMemoryStream stream;
    pm.SaveToStream(stream);
    Load(stream.ToByteArray());
    // These pointers must be taken after Load and from ProjectManager. The pages of the local pm
    // are other objects and go with it when SetUp returns.
    FForm = Pages();
    FReport = ProjectManager->ActiveReport();
    ASSERT_NE(FReport, nullptr);
    FPage1 = FReport->GetPage(0);
    FPage2 = FReport->GetPage(1);
  }
  // SaveEnvOnly is a global that a test changes, so the defaults are put back for whichever test
  // runs next.
  void TearDown() override {
    ResetPreferenceDefaults();
    EnvironmentTest::TearDown();
  }
  // Works only for a page whose tab has been shown at least once; before that Designer() is null
  // and this would dereference it.
  TKivoDesignerSelection *SelectionOf(TKivoPage *page) { return page->Designer()->Selection(); }

  TPageDesignerForm *FForm = nullptr;
  TKivoReport *FReport = nullptr;
  TKivoPage *FPage1 = nullptr, *FPage2 = nullptr;
};

} // namespace

TEST_F(PageDesignerFormTest, LoadingOpensEveryPageOnItsTabAndShowsTheFirst) {
  ASSERT_EQ(FForm->EditorPC->count(), 2);
  EXPECT_EQ(FForm->EditorPC->tabText(0), FPage1->Name());
  auto *tab = qobject_cast<TKivoTabSheet *>(FPage1->Tab());
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->Tag(), 2);
  // A report never shown before opens on its first page.
  EXPECT_EQ(FForm->EditorPC->currentWidget(), tab);
  EXPECT_EQ(CurrentDesigner, FPage1->Designer());
  EXPECT_EQ(Context()->CurrentDesigner(), FPage1->Designer());
  EXPECT_EQ(FReport->CurrentPageName(), FPage1->Name());
  // A page's designer is made when its tab is first shown.
  EXPECT_EQ(FPage2->Designer(), nullptr);
  FForm->EditorPC->setCurrentWidget(FPage2->Tab());
  ASSERT_NE(FPage2->Designer(), nullptr);
  EXPECT_EQ(FPage2->Designer()->ZoomFactor(), 75);
  EXPECT_EQ(Context()->CurrentDesigner(), FPage2->Designer());
}

TEST_F(PageDesignerFormTest, SwitchingTabsSelectsThePageAndRemembersIt) {
  SaveEnvOnly = false;
  ProjectManager->ClearChanged();
  FForm->EditorPC->setCurrentWidget(FPage2->Tab());
  EXPECT_EQ(CurrentDesigner, FPage2->Designer());
  ASSERT_EQ(SelectionOf(FPage2)->Count(), 1);
  EXPECT_EQ(SelectionOf(FPage2)->Items(0), FPage2);
  EXPECT_EQ(FReport->CurrentPageName(), FPage2->Name());
  EXPECT_FALSE(ProjectManager->DataChanged()) << "only with SaveEnvironmentOnly does the shown page count as a change";

  SaveEnvOnly = true;
  FForm->EditorPC->setCurrentWidget(FPage1->Tab());
  EXPECT_TRUE(ProjectManager->DataChanged());
  // Cleared again so that the next check sees the effect of EditorPCChange alone and not that of
  // the tab switch above.
  ProjectManager->ClearChanged();
  FForm->EditorPCChange(); // the tab already shown
  EXPECT_FALSE(ProjectManager->DataChanged());
  EXPECT_EQ(SelectionOf(FPage1)->Items(0), FPage1);
}

TEST_F(PageDesignerFormTest, ShowPageActivatesWithoutTouchingTheSelection) {
  // Going to the second page and back gives it a designer while leaving the first one shown, so
  // ShowPage has a real tab change to make. The selection is then emptied, because switching by
  // tab would have selected the page itself.
  FForm->EditorPC->setCurrentWidget(FPage2->Tab());
  FForm->EditorPC->setCurrentWidget(FPage1->Tab());
  SelectionOf(FPage2)->ClearSelection();
  TKivoPageDesignerEditor editor;
  editor.ShowPage(FPage2);
  EXPECT_EQ(FForm->EditorPC->currentWidget(), FPage2->Tab());
  EXPECT_EQ(SelectionOf(FPage2)->Count(), 0);
  EXPECT_EQ(CurrentDesigner, FPage2->Designer());
}

TEST_F(PageDesignerFormTest, ViewChangesHoldTabChangesUntilTheEnd) {
  TKivoPageDesignerEditor editor;
  // Until AfterViewChange the tab control may already show another page than CurrentDesigner
  // belongs to. AfterViewChange then catches up with whichever tab is current.
  editor.PrepareViewChange(true);
  FForm->EditorPC->setCurrentWidget(FPage2->Tab());
  EXPECT_EQ(CurrentDesigner, FPage1->Designer()) << "ignored during the view change";
  editor.AfterViewChange(true);
  EXPECT_EQ(CurrentDesigner, FPage2->Designer());
}

TEST_F(PageDesignerFormTest, ClosingPagesRemovesTabsAndRenamingFollows) {
  FPage1->SetName(QStringLiteral("Cover"));
  EXPECT_EQ(FForm->EditorPC->tabText(0), QStringLiteral("Cover"));
  // Unloading takes away the tab and the designer but not the page object, which is why FPage2 can
  // still be asked for both afterwards.
  FReport->UnloadPage(FPage2);
  EXPECT_EQ(FForm->EditorPC->count(), 1);
  EXPECT_EQ(FPage2->Tab(), nullptr);
  EXPECT_EQ(FPage2->Designer(), nullptr);
  EXPECT_NE(CurrentDesigner, nullptr);
  FReport->UnloadPage(FPage1);
  EXPECT_EQ(FForm->EditorPC->count(), 0);
  EXPECT_EQ(CurrentDesigner, nullptr) << "no designer may be left pointing at a closed page";
}

TEST_F(PageDesignerFormTest, EditCommandsActOnTheCurrentDesignersSelection) {
  FForm->EditorPC->setCurrentWidget(FPage2->Tab());
  // InsertChild takes over the new component and returns a plain pointer to it. That pointer is
  // not used after the delete; the restored text is looked up again through Child(0).
  auto *child = FPage2->InsertChild(CreateKivoComponent(FindKivoClass(QStringLiteral("TKivoText"))));
  child->SetNameQuiet(QStringLiteral("Text1"));
  child->SetOwner(FPage2);
  TKivoDesignerSelection *sel = SelectionOf(FPage2);
  sel->ClearSelection();
  sel->SelectControl(static_cast<TKivoControl *>(child));
  // The Edit commands act on components while the page designer has the focus.
  ShowWindow();
  FPage2->Designer()->setFocus();
  QApplication::processEvents();
  Form()->DeleteMI->trigger();
  EXPECT_EQ(FPage2->ChildCount(), 0);
  Form()->UndoDeleteMI->trigger();
  ASSERT_EQ(FPage2->ChildCount(), 1);
  EXPECT_EQ(FPage2->Child(0)->Name(), QStringLiteral("Text1"));
}
