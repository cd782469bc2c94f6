// The page designer window: tabs built by the core's open-item callback, the current
// designer following the active tab, and the shown page remembered by the report.
#include "kivo_test.h"

#include "core/kideinterface.h"
#include "designer/kidepagedesignerform.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvprocs.h"
#include "shell/kivotabsheet.h"
#include "shell/shellhooks.h"

#include <memory>

namespace {

class PageDesignerFormTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    InstallKideInterface();
    FForm = std::make_unique<TPageDesignerForm>();
    FSavedPm = ProjectManager;
    ProjectManager = &FPm;
    FReport = FPm.NewReport();
    FPage1 = FReport->NewPage();
    FPage2 = FReport->NewPage();
    FReport->LoadPage(FPage1);
    FReport->LoadPage(FPage2);
  }
  void TearDown() override {
    FPm.Unload();
    ProjectManager = FSavedPm;
    FForm.reset();
    CurrentDesigner = nullptr;
    ResetPreferenceDefaults();
    KivoTest::TearDown();
  }
  TKivoDesignerSelection *SelectionOf(TKivoPage *page) { return page->Designer()->Selection(); }

  std::unique_ptr<TPageDesignerForm> FForm;
  TKivoProjectManager FPm;
  TKivoProjectManager *FSavedPm = nullptr;
  TKivoReport *FReport = nullptr;
  TKivoPage *FPage1 = nullptr, *FPage2 = nullptr;
};

} // namespace

TEST_F(PageDesignerFormTest, OpeningPagesBuildsTabsAndTheLastBecomesCurrent) {
  ASSERT_EQ(FForm->EditorPC->count(), 2);
  EXPECT_EQ(FForm->EditorPC->tabText(0), FPage1->Name());
  auto *tab = qobject_cast<TKivoTabSheet *>(FPage2->Tab());
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->Tag(), 2);
  EXPECT_EQ(FForm->EditorPC->currentWidget(), tab);
  EXPECT_EQ(CurrentDesigner, FPage2->Designer());
  EXPECT_EQ(FPage2->Designer()->ZoomFactor(), 75);
  EXPECT_EQ(FReport->CurrentPageName(), FPage2->Name());
}

TEST_F(PageDesignerFormTest, SwitchingTabsSelectsThePageAndRemembersIt) {
  SaveEnvOnly = false;
  FPm.ClearChanged();
  FForm->EditorPC->setCurrentWidget(FPage1->Tab());
  EXPECT_EQ(CurrentDesigner, FPage1->Designer());
  ASSERT_EQ(SelectionOf(FPage1)->Count(), 1);
  EXPECT_EQ(SelectionOf(FPage1)->Items(0), FPage1);
  EXPECT_EQ(FReport->CurrentPageName(), FPage1->Name());
  EXPECT_FALSE(FPm.DataChanged()) << "only with SaveEnvironmentOnly does the shown page count as a change";

  SaveEnvOnly = true;
  FForm->EditorPC->setCurrentWidget(FPage2->Tab());
  EXPECT_TRUE(FPm.DataChanged());
  FPm.ClearChanged();
  FForm->EditorPCChange(); // the tab already shown
  EXPECT_FALSE(FPm.DataChanged());
  EXPECT_EQ(SelectionOf(FPage2)->Items(0), FPage2);
}

TEST_F(PageDesignerFormTest, ShowPageActivatesWithoutTouchingTheSelection) {
  SelectionOf(FPage1)->ClearSelection();
  TKivoPageDesignerEditor editor;
  editor.ShowPage(FPage1);
  EXPECT_EQ(FForm->EditorPC->currentWidget(), FPage1->Tab());
  EXPECT_EQ(SelectionOf(FPage1)->Count(), 0);
  EXPECT_EQ(CurrentDesigner, FPage1->Designer());
}

TEST_F(PageDesignerFormTest, ViewChangesHoldTabChangesUntilTheEnd) {
  TKivoPageDesignerEditor editor;
  editor.PrepareViewChange(true);
  FForm->EditorPC->setCurrentWidget(FPage1->Tab());
  EXPECT_EQ(CurrentDesigner, FPage2->Designer()) << "ignored during the view change";
  editor.AfterViewChange(true);
  EXPECT_EQ(CurrentDesigner, FPage1->Designer());
}

TEST_F(PageDesignerFormTest, ClosingPagesRemovesTabsAndRenamingFollows) {
  FPage1->SetName(QStringLiteral("Cover"));
  EXPECT_EQ(FForm->EditorPC->tabText(0), QStringLiteral("Cover"));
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
  ASSERT_NE(KivoShellHooks.EditCommands, nullptr);
  auto *child = FPage2->InsertChild(CreateKivoComponent(FindKivoClass(QStringLiteral("TKivoText"))));
  child->SetNameQuiet(QStringLiteral("Text1"));
  child->SetOwner(FPage2);
  TKivoDesignerSelection *sel = SelectionOf(FPage2);
  sel->ClearSelection();
  sel->SelectControl(static_cast<TKivoControl *>(child));
  KivoShellHooks.EditCommands->Delete();
  EXPECT_EQ(FPage2->ChildCount(), 0);
  KivoShellHooks.EditCommands->UndoDelete();
  ASSERT_EQ(FPage2->ChildCount(), 1);
  EXPECT_EQ(FPage2->Child(0)->Name(), QStringLiteral("Text1"));
}
