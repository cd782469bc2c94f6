// The image manager and the themes as the running environment uses them: the library's
// images registered when the environment is made, the default theme with dark icons on
// the open window, the stored theme taken at start, every button showing the manager's
// image, a theme switched while the window is open, a change of screen resolution, and
// the tree images offered to the other rooms through the context.
#include "environment_fixture.h"

#include "context/ikideimagemanager.h"
#include "kvcore/components/kvtext.h"
#include "registry/kideregcomponent.h"
#include "registry/kideregistryhost.h"
#include "registry/kideregtoolbar.h"
#include "shell/designbutton.h"
#include "shell/imagemanager.h"
#include "shell/projecttoolbar.h"
#include "shell/kidetheme.h"
#include "shell/toolbardock.h"

#include <QSignalSpy>

namespace {

// Renders an icon at one fixed size, pixel ratio and pixel format, so that comparing two results
// with == compares the pictures themselves and not how each icon happens to store them.
QImage Drawn(const QIcon &icon) { return icon.pixmap(QSize(24, 24), 1.0).toImage().convertToFormat(QImage::Format_ARGB32); }

// Walks the items of the registered project toolbar and returns the first design button whose
// image base matches exactly. The result is null when the registration, its toolbar or such a
// button is absent, so callers assert on it before use.
TKivoDesignButton *ProjectToolbarButton(const QString &imageBase) {
  TKivoProjectToolbarReg *reg = KivoProjectToolbarList->Find(TProjectToolbar::StaticClass());
  if (!reg || !reg->ToolbarReg())
    return nullptr;
  for (QWidget *item : reg->ToolbarReg()->Items())
    if (auto *b = qobject_cast<TKivoDesignButton *>(item); b && b->ImageBase() == imageBase)
      return b;
  return nullptr;
}

// Lightness in QColor runs from 0 to 255, so 127 still counts as dark and 128 as light. The tests
// need only this halving and no exact theme colours.
bool IsDark(const QColor &c) { return c.lightness() < 128; }

// Loads the sample project on top of the environment. A fatal assertion in SetUp keeps the test
// body from running, so the tests may use ImageManager without checking it again.
class EnvironmentImagesTest : public EnvironmentTest {
protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    Load(Sample());
    ASSERT_NE(ImageManager, nullptr);
  }
};

// A user who chose a light theme and light icons last time.
class StoredThemeTest : public EnvironmentImagesTest {
protected:
  // Both values have to be in the settings before the environment reads them, because the test on
  // this fixture switches nothing itself. The lock lives to the end of the function and so covers
  // both writes.
  void BeforeDesigner() override {
    TKivoSettingsLock lock(QStringLiteral("Designer"));
    KivoSettings->WriteString(QStringLiteral("ThemeName"), QStringLiteral("Windows10"));
    KivoSettings->WriteString(QStringLiteral("IconTheme"), QStringLiteral("LM"));
  }
};

} // namespace

TEST_F(EnvironmentImagesTest, TheLibrarysImagesAreRegisteredWhenTheEnvironmentIsMade) {
  for (const char *name : {"ProjectSave", "NewReport", "ActivateGrid", "TKivoText", "ImageNotFound", "Blank"})
    EXPECT_TRUE(ImageManager->ImageRegistered(QString::fromLatin1(name))) << name;
}

TEST_F(EnvironmentImagesTest, TheWindowOpensInTheDefaultThemeWithDarkIcons) {
  ShowWindow();
  EXPECT_EQ(KivoActiveThemeName(), KivoDefaultThemeName);
  EXPECT_EQ(ImageManager->ThemeTags(), QStringLiteral("DM"));
  EXPECT_TRUE(IsDark(Form()->palette().color(QPalette::Window)));
  // The choice is asserted before its resource name is read. The dark variant is recognised by the
  // _D_ in that name, the light one further down by _L_.
  const TImageReg *chosen = ImageManager->ChooseImage(QStringLiteral("NewReport"));
  ASSERT_NE(chosen, nullptr);
  EXPECT_TRUE(chosen->ResName().contains(QLatin1String("_D_"))) << chosen->ResName().toStdString();
}

TEST_F(EnvironmentImagesTest, EveryButtonShowsTheManagersImageOfItsName) {
  // Despite its name the variable holds the NewReport button.
  TKivoDesignButton *save = ProjectToolbarButton(QStringLiteral("NewReport"));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(Drawn(save->icon()), Drawn(ImageManager->ButtonImage(QStringLiteral("NewReport"))));
  // The comparison above would also hold if button and manager both fell back to the drawn glyph,
  // so this line rules the fallback out.
  EXPECT_NE(Drawn(save->icon()), Drawn(KivoGeneratedGlyph(QStringLiteral("NewReport"), save->palette())))
      << "no lettered tile where an image exists";
  // The text component's button is reached through its registration instead of the project
  // toolbar, which covers a second kind of button. A button of another class makes the cast null
  // and stops at the assertion.
  auto *text = qobject_cast<TKivoDesignButton *>(KivoComponentList->Find(TKivoText::StaticClass())->Button());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Drawn(text->icon()), Drawn(ImageManager->ButtonImage(QStringLiteral("TKivoText"))));
}

TEST_F(StoredThemeTest, TheStoredThemeAndIconsAreTakenAtStart) {
  ShowWindow();
  EXPECT_EQ(KivoActiveThemeName(), QStringLiteral("Windows10"));
  EXPECT_EQ(ImageManager->ThemeTags(), QStringLiteral("LM"));
  EXPECT_FALSE(IsDark(Form()->palette().color(QPalette::Window)));
  // Form, toolbar and property panel are asked one by one, because a light palette on the form
  // alone would not show that the other two took the theme as well.
  QWidget *toolbar = KivoProjectToolbarList->Find(TProjectToolbar::StaticClass())->ToolbarInst();
  ASSERT_NE(toolbar, nullptr);
  EXPECT_FALSE(IsDark(toolbar->palette().color(QPalette::Window)));
  EXPECT_FALSE(IsDark(Panel()->palette().color(QPalette::Window)));
  TKivoDesignButton *button = ProjectToolbarButton(QStringLiteral("NewReport"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(ImageManager->ChooseImage(QStringLiteral("NewReport"))->ResName().contains(QLatin1String("_L_")));
  EXPECT_EQ(Drawn(button->icon()), Drawn(ImageManager->ButtonImage(QStringLiteral("NewReport"))));
}

TEST_F(EnvironmentImagesTest, SwitchingTheThemeRestylesTheOpenWindowAndItsButtons) {
  ShowWindow();
  TKivoDesignButton *button = ProjectToolbarButton(QStringLiteral("NewReport"));
  ASSERT_NE(button, nullptr);
  // Taken before the switch, since the button's icon is replaced in place and the old picture
  // could not be had afterwards.
  const QImage dark = Drawn(button->icon());
  // Theme name and icon tags change inside one update bracket. The checks come only after
  // EndUpdate and a round of event processing, so work that was posted to the event loop is done
  // by then.
  ImageManager->BeginUpdate();
  ImageManager->SetThemeName(QStringLiteral("Windows10"));
  ImageManager->SetThemeTags(QStringLiteral("LM"));
  ImageManager->EndUpdate();
  QApplication::processEvents();
  EXPECT_FALSE(IsDark(Form()->palette().color(QPalette::Window)));
  EXPECT_FALSE(IsDark(KivoToolbarDock()->palette().color(QPalette::Window)));
  QWidget *toolbar = KivoProjectToolbarList->Find(TProjectToolbar::StaticClass())->ToolbarInst();
  ASSERT_NE(toolbar, nullptr);
  EXPECT_FALSE(IsDark(toolbar->palette().color(QPalette::Window))) << "the toolbar takes the new panel colour";
  EXPECT_FALSE(IsDark(Panel()->palette().color(QPalette::Window))) << "the property panel follows";
  // Two checks are needed: the first shows that the picture changed at all, the second that it
  // changed to what the manager now gives out for this name.
  EXPECT_NE(Drawn(button->icon()), dark) << "the light variant replaced the dark one";
  EXPECT_EQ(Drawn(button->icon()), Drawn(ImageManager->ButtonImage(QStringLiteral("NewReport"))));
}

TEST_F(EnvironmentImagesTest, AResolutionOf144MakesTreeImages30AndToolbarRows60) {
  // The scale is 144 / 96 = 1.5, so tree images go from 20 to 30 pixels and toolbar rows from 40
  // to 60.
  Form()->DpiChanged(144);
  EXPECT_EQ(ImageManager->TreeViewImageList()->Width(), 30);
  EXPECT_EQ(ImageManager->TreeViewImageList()->Height(), 30);
  ASSERT_NE(KivoToolbarDock(), nullptr);
  EXPECT_EQ(KivoToolbarDock()->RowSize(), 60);
  ASSERT_NE(KideRegistryHost(), nullptr);
  // Only the margin grows here: at 96 the height is 32 + 4 = 36, at 144 the 4 becomes 6 and the
  // sum 38.
  EXPECT_EQ(KideRegistryHost()->ToolbarHeight(), 32 + 6) << "the image size and two pixels each side, scaled";
  // Going back must give the first sizes again. Sizes scaled from the current value instead of the
  // base value could drift with each change.
  Form()->DpiChanged(96);
  EXPECT_EQ(KivoToolbarDock()->RowSize(), 40);
  EXPECT_EQ(KideRegistryHost()->ToolbarHeight(), 36);
}

TEST_F(EnvironmentImagesTest, OtherRoomsGetTheTreeImagesThroughTheContext) {
  IKideImageManager *images = Context()->ImageManager();
  ASSERT_NE(images, nullptr);
  // The index comes from the component's own registration and is then looked up by name through
  // the context, so both ways must lead to the same entry of one image list.
  const int text = KivoComponentList->Find(TKivoText::StaticClass())->ImageIndex();
  ASSERT_GE(text, 0);
  EXPECT_EQ(images->TreeImageIndex(QStringLiteral("TKivoText")), text);
  EXPECT_FALSE(images->TreeIcon(text).isNull());
  EXPECT_GE(images->ProjectImage(), 0);
  EXPECT_GE(images->StateSelectImage(), 0);
  EXPECT_NE(images->StateSelectImage(), images->StateBlankImage());
  EXPECT_EQ(images->TreeImageSize(), 20);
  // An unknown name is answered with the index of the ImageNotFound picture, so a caller gets
  // something it can draw.
  EXPECT_EQ(images->TreeImageIndex(QStringLiteral("NoSuchImage")),
            images->TreeImageIndex(QStringLiteral("ImageNotFound")));

  // The spy is made after the lookups above, so it counts only what the tag changes below cause.
  QSignalSpy loaded(Context(), &TKideContext::registeredImagesLoaded);
  ImageManager->SetThemeTags(QStringLiteral("LM"));
  EXPECT_EQ(loaded.count(), 1) << "whoever shows tree images hears that they changed";
  // The tags are LM already, so the count has to stay at 1. A comparison that minded letter case
  // would send every tree a needless reload.
  ImageManager->SetThemeTags(QStringLiteral("lm"));
  EXPECT_EQ(loaded.count(), 1) << "another letter case is the same icon theme";
}
