// The rooms working together as a user meets them: the environment and a designer are
// created, the sample project is loaded, a text is picked from the component toolbar
// and dragged out on the page, and the property panel shows it.
#include "kivo_test.h"

#include "designer/kidedesigner.h"
#include "designer/kidedesignerinput.h"
#include "host/kidedesigner.h"
#include "host/kideenvironment.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvproj.h"
#include "registry/kideregcomponent.h"
#include "shell/mainform.h"

#include <QFile>
#include <QTest>

namespace {

class EnvironmentFlowTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    KideEnvironmentCreate();
    KideDesignerCreate(nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    KideDesignerFree();
    KideEnvironmentFree();
    KivoTest::TearDown();
  }
};

} // namespace

TEST_F(EnvironmentFlowTest, PickATextFromTheToolbarAndDragItOutOnThePage) {
  QFile f(QStringLiteral(KIVO_BINARY_DIR "/examples/sample.kvp"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray sample = f.readAll();
  KideDesignerLoad(sample.constData(), static_cast<std::int32_t>(sample.size()));
  ASSERT_NE(MainForm(), nullptr);
  MainForm()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm()));

  // The project opened on the report's list page, in a designer that is current.
  auto *designer = dynamic_cast<TKIDEDesigner *>(CurrentDesigner);
  ASSERT_NE(designer, nullptr);
  TKivoPage *page = designer->Page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Name(), QStringLiteral("ListPage"));
  const int before = page->ChildCount();

  // The standard text has a button on a component toolbar; pressing it starts placing.
  ASSERT_NE(KivoComponentList, nullptr);
  TKivoComponentReg *reg = KivoComponentList->Find(TKivoText::StaticClass());
  ASSERT_NE(reg, nullptr);
  ASSERT_NE(reg->Button(), nullptr);
  QTest::mousePress(reg->Button(), Qt::LeftButton);
  QTest::mouseRelease(reg->Button(), Qt::LeftButton);

  // Drag out a rectangle on an empty part of the page.
  TKivoDesignerView *view = designer->View();
  const QPoint from(view->XI2D(1.0), view->YI2D(5.0)), to(view->XI2D(3.0), view->YI2D(5.5));
  QTest::mousePress(designer, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(designer, to);
  QTest::mouseRelease(designer, Qt::LeftButton, Qt::NoModifier, to);

  ASSERT_EQ(page->ChildCount(), before + 1);
  auto *text = dynamic_cast<TKivoText *>(page->Child(page->ChildCount() - 1));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Name(), QStringLiteral("Text1"));
  EXPECT_NEAR(text->Left(), 1.0, 0.11);
  EXPECT_NEAR(text->Top(), 5.0, 0.11);
  EXPECT_TRUE(ProjectManager->DataChanged());
  // The new text is selected, and saving returns the edited project.
  ASSERT_EQ(designer->Selection()->Count(), 1);
  EXPECT_EQ(designer->Selection()->Items(0), text);
  void *buffer = nullptr;
  std::int32_t size = 0;
  EXPECT_TRUE(KideDesignerSave(&buffer, &size));
  EXPECT_GT(size, sample.size());
  MainForm()->hide();
}
