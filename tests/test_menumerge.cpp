// Merging a project editor's menus into the main window's menu bar by group index.
#include "kivo_test.h"

#include "shell/menumerge.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <memory>

namespace {

// Each test starts from a main bar holding Edit in group 50 and Tools and Help in group 200, adds
// menus to a second bar, merges and compares the captions of the main bar from left to right. The
// captions are taken from visible actions only, so a menu that is hidden drops out of the
// comparison even while its action is still in the bar.
class MenuMergeTest : public KivoTest {
protected:
  QMenu *Add(QMenuBar &bar, const char *caption, int group) {
    auto *menu = new QMenu(QString::fromLatin1(caption), &bar);
    KivoSetMenuGroupIndex(menu->menuAction(), group);
    bar.addMenu(menu);
    return menu;
  }
  static QStringList Shown(const QMenuBar &bar) {
    QStringList out;
    for (QAction *a : bar.actions())
      if (a->isVisible())
        out << a->text();
    return out;
  }
  void SetUp() override {
    KivoTest::SetUp();
    Add(Main, "&Edit", 50);
    Add(Main, "&Tools", 200);
    Add(Main, "&Help", 200);
  }
  QMenuBar Main;
  QMenuBar Editor;
};

} // namespace

TEST_F(MenuMergeTest, AMenuOfALowerGroupGoesFirst) {
  Add(Editor, "&File", 10);
  KivoMergeMainMenu(&Main, &Editor);
  EXPECT_EQ(Shown(Main), (QStringList{"&File", "&Edit", "&Tools", "&Help"}));
}

TEST_F(MenuMergeTest, AMenuGoesBeforeTheFirstOfAHigherGroup) {
  Add(Editor, "&View", 60);
  Add(Editor, "&Window", 300);
  KivoMergeMainMenu(&Main, &Editor);
  // View, 60, lies between 50 and 200 and lands before Tools, the first menu of a higher group.
  // Window, 300, has none above it and goes last.
  EXPECT_EQ(Shown(Main), (QStringList{"&Edit", "&View", "&Tools", "&Help", "&Window"}));
}

TEST_F(MenuMergeTest, AMenuOfTheSameGroupReplacesTheMainOnesUntilUnmerged) {
  Add(Editor, "&Commands", 200);
  KivoMergeMainMenu(&Main, &Editor);
  EXPECT_EQ(Shown(Main), (QStringList{"&Edit", "&Commands"}));
  KivoUnmergeMainMenu(&Main, &Editor);
  EXPECT_EQ(Shown(Main), (QStringList{"&Edit", "&Tools", "&Help"}));
}

TEST_F(MenuMergeTest, MergingAgainChangesNothing) {
  Add(Editor, "&File", 10);
  KivoMergeMainMenu(&Main, &Editor);
  KivoMergeMainMenu(&Main, &Editor);
  // Counts hidden actions too: three main menus plus File.
  EXPECT_EQ(Main.actions().size(), 4);
  EXPECT_EQ(Shown(Main), (QStringList{"&File", "&Edit", "&Tools", "&Help"}));
}

TEST_F(MenuMergeTest, AMenuHiddenBeforeStaysHiddenAfterUnmerging) {
  Main.actions()[1]->setVisible(false); // Tools, with nothing in it
  Add(Editor, "&Commands", 200);
  KivoMergeMainMenu(&Main, &Editor);
  KivoUnmergeMainMenu(&Main, &Editor);
  // Unmerging brings back Help but not Tools, which was hidden earlier.
  EXPECT_EQ(Shown(Main), (QStringList{"&Edit", "&Help"}));
}
