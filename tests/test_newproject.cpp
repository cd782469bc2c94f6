// The project the designer starts on when the host hands in none: one report with one
// page, open in the page designer, so the first thing a user does can be placing a
// component; and nothing to hand back until they do.
#include "environment_fixture.h"

#include "kvcore/components/kvtext.h"
#include "kvcore/kvdefine.h"
#include "registry/kideregcomponent.h"

namespace {
using NewProjectTest = EnvironmentTest;
} // namespace

TEST_F(NewProjectTest, OpensWithOneReportAndOnePageReadyForPlacing) {
  ASSERT_EQ(ProjectManager->ReportCount(), 1);
  TKivoReport *report = ProjectManager->GetReport(0);
  ASSERT_EQ(report->PageCount(), 1);
  EXPECT_EQ(ProjectManager->ActiveReport(), report);
  EXPECT_EQ(Form()->windowTitle(), KivoTitle + QStringLiteral(" - KivoProject"));
  void *buffer = nullptr;
  std::int32_t size = 0;
  EXPECT_FALSE(KideDesignerSave(&buffer, &size)) << "an untouched new project is nothing to save";

  ShowWindow();
  ASSERT_NE(Designer(), nullptr);
  ASSERT_EQ(Page(), report->GetPage(0));
  // A text from the component toolbar, dragged out on the page.
  auto *button = KivoComponentList->Find(TKivoText::StaticClass())->Button();
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  const QPoint from = Px(1.0, 1.0), to = Px(3.0, 1.5);
  QTest::mousePress(Designer(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(Designer(), to);
  QTest::mouseRelease(Designer(), Qt::LeftButton, Qt::NoModifier, to);
  ASSERT_EQ(Page()->ChildCount(), 1);
  EXPECT_NE(dynamic_cast<TKivoText *>(Page()->Child(0)), nullptr);
  EXPECT_TRUE(KideDesignerSave(&buffer, &size));
}

TEST_F(NewProjectTest, AProjectFromTheHostTakesItsPlace) {
  Load(Sample());
  ASSERT_EQ(ProjectManager->ReportCount(), 1);
  EXPECT_EQ(ProjectManager->GetReport(0)->Name(), QStringLiteral("CustomerList"));
  EXPECT_EQ(ProjectManager->FindKivoComponent(QStringLiteral("Report1")), nullptr);
}
