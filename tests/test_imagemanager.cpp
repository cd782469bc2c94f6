// The image manager: tag sets, resource names, the variant an icon theme chooses, the
// "ImageNotFound" stand-in, the two image lists with their update brackets and scale,
// the images design buttons, component toolbars and the tree get from the registries,
// and a package's images coming and going with it.
//
// Most cases use folders of tiny one-colour SVGs as modules, so the colour an icon
// shows says which variant was chosen.

#include "kivo_test.h"

#include "context/kidecontext.h"
#include "host/kidemodules.h"
#include "registry/kidepackages.h"
#include "registry/kideregcomponent.h"
#include "registry/kidereggroup.h"
#include "registry/kideregistryhost.h"
#include "registry/kideregtoolbar.h"
#include "shell/componenttoolbar.h"
#include "shell/designbutton.h"
#include "shell/kideimageengine.h"
#include "shell/imagemanager.h"
#include "shell/kideimagesource.h"
#include "shell/toolbardock.h"
#include "shell/toolbarpalette.h"
#include "shell/toolbarpopup.h"

#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kverror.h"
#include "kvcore/kvtool.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

namespace {

// Spelled as QColor::name() writes a colour, in lower-case #rrggbb, because Colour() returns that
// spelling and the tests compare strings. An upper-case "#FF0000" would fill an SVG just as well
// but never compare equal.
const QString Red = QStringLiteral("#ff0000");
const QString Green = QStringLiteral("#00ff00");
const QString Blue = QStringLiteral("#0000ff");
const QString Magenta = QStringLiteral("#ff00ff");
const QString Yellow = QStringLiteral("#ffff00");

// A folder of image resources, each a square of one colour.
class TImageFolder {
public:
  // EXPECT rather than ASSERT, because gtest's fatal macros return from the function and cannot be
  // used in a constructor; Add() is in the same position, as it returns a reference.
  TImageFolder() { EXPECT_TRUE(FDir.isValid()); }
  QString Path() const { return FDir.path(); }
  // Writes one file and returns the folder, so calls can be chained. The local QFile closes when
  // the function returns, so the text is on disk before a later ProcessModule lists or reads it.
  // Adding the same name again overwrites the file.
  TImageFolder &Add(const QString &fileName, const QString &colour) {
    QFile f(FDir.filePath(fileName));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\">"
                           "<rect width=\"8\" height=\"8\" fill=\"%1\"/></svg>")
                .arg(colour)
                .toUtf8());
    return *this;
  }

private:
  // QTemporaryDir deletes the folder when it is destroyed, so a TImageFolder has to stay in scope
  // for as long as the manager may still read pictures from it.
  QTemporaryDir FDir;
};

// The colour in the middle of an icon.
QString Colour(const QIcon &icon) {
  // A null icon gets a text no colour can equal, so a comparison fails with a readable message
  // instead of sampling an empty image.
  if (icon.isNull())
    return QStringLiteral("(null)");
  // The fixed ratio of 1.0 makes the pixmap 8 by 8 real pixels on any screen, which puts (4, 4) in
  // the middle and inside the square that Add() draws.
  return icon.pixmap(QSize(8, 8), 1.0).toImage().pixelColor(4, 4).name();
}

// The application's look before a test changed it, put back afterwards.
class TStyleKeeper {
public:
  TStyleKeeper() : FStyle(QApplication::style()->name()), FPalette(QApplication::palette()), FSheet(qApp->styleSheet()) {}
  // The palette is put back last, because setting a style can change the application's palette and
  // would undo an earlier setPalette.
  ~TStyleKeeper() {
    qApp->setStyleSheet(FSheet);
    // A style can report an empty name, for which the factory would create nothing; Fusion ships
    // with Qt and so can be created. QApplication takes ownership of the new style.
    QApplication::setStyle(QStyleFactory::create(FStyle.isEmpty() ? QStringLiteral("Fusion") : FStyle));
    QApplication::setPalette(FPalette);
  }

private:
  QString FStyle;
  QPalette FPalette;
  QString FSheet;
};

// Gives each test its own manager, apart from the global ImageManager. Members are destroyed in
// reverse order, so Style puts the application's look back while Images still exists.
class ImageManagerTest : public KivoTest {
protected:
  TImageManager Images;
  TStyleKeeper Style;
};

// ---------------------------------------------------------------------------------------
// Tags

struct TagPosCase {
  char16_t Ch;
  // Counted from 1, so that 0 can mean "not a tag character".
  int Pos;
};

// gtest finds PrintTo by argument lookup and uses it in failure messages. The cast to int prints
// the code point as a number instead of a character.
void PrintTo(const TagPosCase &c, std::ostream *os) { *os << "U+" << std::hex << int(c.Ch); }

class TagPosTest : public KivoTest, public ::testing::WithParamInterface<TagPosCase> {};

TEST_P(TagPosTest, GivesThePositionAmongTheTagCharacters) {
  EXPECT_EQ(TagPos(QChar(GetParam().Ch)), GetParam().Pos);
}

// Digits take positions 1 to 10 and letters 11 to 36, in either case: 'D' is the fourth letter, so
// 10 + 4 = 14, and 'm' the thirteenth, so 23. Only ASCII counts, which is why the accented letters
// give 0.
INSTANTIATE_TEST_SUITE_P(Characters, TagPosTest,
                         ::testing::Values(TagPosCase{u'0', 1}, TagPosCase{u'9', 10}, TagPosCase{u'A', 11},
                                           TagPosCase{u'a', 11}, TagPosCase{u'D', 14}, TagPosCase{u'm', 23},
                                           TagPosCase{u'Z', 36}, TagPosCase{u'z', 36}, TagPosCase{u'_', 0},
                                           TagPosCase{u' ', 0}, TagPosCase{u'@', 0}, TagPosCase{u'\u00e9', 0},
                                           TagPosCase{u'\u00c9', 0}),
                         [](const auto &info) {
                           // gtest accepts only ASCII letters, digits and underscores in a test
                           // name and wants each name once. So 'a' becomes "a_lower" beside "A",
                           // and '_' becomes "U95" from its character code.
                           const char16_t c = info.param.Ch;
                           if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
                             return std::string(1, static_cast<char>(c)) + (c >= u'a' ? "_lower" : "");
                           return "U" + std::to_string(static_cast<int>(c));
                         });

struct TagValueCase {
  const char *Name;
  QString Tags;
  std::uint64_t Value;
};

void PrintTo(const TagValueCase &c, std::ostream *os) { *os << c.Name; }

class TagValueTest : public KivoTest, public ::testing::WithParamInterface<TagValueCase> {};

TEST_P(TagValueTest, SetsOneBitPerTagCharacter) { EXPECT_EQ(TagValue(GetParam().Tags), GetParam().Value); }

// The expected bit, worked out without TagPos: '0' gives bit 0, and 'D' gives 'D' - 'A' + 10 = 13,
// so 1 << 13 = 8192. Pass only digits and upper-case letters; a lower-case 'd' would come out as
// bit 45.
constexpr std::uint64_t Bit(char c) { return std::uint64_t(1) << (c <= '9' ? c - '0' : c - 'A' + 10); }

// "DM" is bit 13 with bit 22, so 8192 + 4194304 = 4202496, whatever the order, case or repeats.
// All 36 characters fill bits 0 to 35, which is more than a 32-bit value holds; hence the 64-bit
// type throughout.
INSTANTIATE_TEST_SUITE_P(Strings, TagValueTest,
                         ::testing::Values(TagValueCase{"Empty", QString(), 0},
                                           TagValueCase{"Dark", QStringLiteral("D"), Bit('D')},
                                           TagValueCase{"DarkModern", QStringLiteral("DM"), Bit('D') | Bit('M')},
                                           TagValueCase{"LowerCaseCountsAsUpper", QStringLiteral("dm"), Bit('D') | Bit('M')},
                                           TagValueCase{"OrderDoesNotCount", QStringLiteral("MD"), Bit('D') | Bit('M')},
                                           TagValueCase{"RepeatsCountOnce", QStringLiteral("DDD"), Bit('D')},
                                           TagValueCase{"OtherCharactersAreLeftOut", QStringLiteral("D-_ M!"), Bit('D') | Bit('M')},
                                           TagValueCase{"FirstDigitIsBitZero", QStringLiteral("0"), 1},
                                           TagValueCase{"ZIsTheLastBit", QStringLiteral("Z"), std::uint64_t(1) << 35},
                                           TagValueCase{"AllThirtySix", QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                                                        (std::uint64_t(1) << 36) - 1}),
                         [](const auto &info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------
// Resource names

struct ResourceNameCase {
  const char *Name;
  QString ResName;
  QString ImageName; // empty: not registered
  // The expected tags as letters; the test turns them into bits with TagValue, so their order does
  // not matter.
  QString Tags;
};

void PrintTo(const ResourceNameCase &c, std::ostream *os) { *os << c.ResName.toStdString(); }

class ResourceNameTest : public ImageManagerTest, public ::testing::WithParamInterface<ResourceNameCase> {};

TEST_P(ResourceNameTest, SecondFieldNamesTheImageAndTheFollowingFieldsTagIt) {
  const ResourceNameCase &c = GetParam();
  // The module path need not exist, because the case compares names, tags and paths and loads no
  // picture.
  Images.RegisterModuleImageResource(QStringLiteral(":/module"), c.ResName);
  // A resource name without a second field must leave the manager empty, and then there is no
  // registration to look at.
  if (c.ImageName.isEmpty()) {
    EXPECT_TRUE(Images.ImageNames().isEmpty());
    return;
  }
  EXPECT_EQ(Images.ImageNames(), QStringList{c.ImageName});
  // Asking in lower case also shows that the lookup ignores case, while ImageNames() above keeps
  // the spelling of the resource name.
  const TImageReg *reg = Images.ChooseImage(c.ImageName.toLower());
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(reg->ResName(), c.ResName);
  EXPECT_EQ(reg->Module(), QStringLiteral(":/module"));
  EXPECT_EQ(reg->ResourcePath(), QStringLiteral(":/module/") + c.ResName);
  EXPECT_EQ(reg->Tags(), TagValue(c.Tags));
}

// The name is split at underscores after the extension is dropped. "IDKV_X__L___M_.png" gives X as
// the image and, with empty fields skipped, the tags L and M. "IDKVTEXT_D.svg" has IDKVTEXT as its
// first field, so D is the image's name and no field is left for a tag.
INSTANTIATE_TEST_SUITE_P(
    Names, ResourceNameTest,
    ::testing::Values(ResourceNameCase{"DarkModern", QStringLiteral("IDKV_TKIVOBAND_D_M.svg"), QStringLiteral("TKIVOBAND"), QStringLiteral("DM")},
                      ResourceNameCase{"WithoutExtension", QStringLiteral("IDKV_ZOOMIN_C"), QStringLiteral("ZOOMIN"), QStringLiteral("C")},
                      ResourceNameCase{"FirstCharacterOfEachField", QStringLiteral("IDKV_X_Dark_Modern.svg"), QStringLiteral("X"), QStringLiteral("DM")},
                      ResourceNameCase{"EmptyFieldsAreSkipped", QStringLiteral("IDKV_X__L___M_.png"), QStringLiteral("X"), QStringLiteral("LM")},
                      ResourceNameCase{"NoTags", QStringLiteral("IDKV_ImageNotFound.svg"), QStringLiteral("ImageNotFound"), QString()},
                      ResourceNameCase{"ExtensionIsNoTag", QStringLiteral("IDKV_PRINT_D.svg"), QStringLiteral("PRINT"), QStringLiteral("D")},
                      ResourceNameCase{"OnlyOneField", QStringLiteral("IDKV.svg"), QString(), QString()},
                      ResourceNameCase{"NoUnderscoreAfterThePrefix", QStringLiteral("IDKVTEXT_D.svg"), QStringLiteral("D"), QString()}),
    [](const auto &info) { return std::string(info.param.Name); });

// The prefix test belongs to ProcessModule. XIDKV_GAMMA.svg has a usable second field, so only its
// wrong start keeps it out; README.svg and IDKVDELTA.svg have no second field at all.
TEST_F(ImageManagerTest, ProcessModuleTakesOnlyItsIdkvResourcesWhateverTheirCase) {
  TImageFolder module;
  module.Add(QStringLiteral("IDKV_ALPHA_D_M.svg"), Red)
      .Add(QStringLiteral("idkv_beta_l.svg"), Green)
      .Add(QStringLiteral("README.svg"), Blue)
      .Add(QStringLiteral("XIDKV_GAMMA.svg"), Blue)
      .Add(QStringLiteral("IDKVDELTA.svg"), Blue);
  Images.ProcessModule(module.Path());
  EXPECT_EQ(Images.ImageNames(), (QStringList{QStringLiteral("ALPHA"), QStringLiteral("beta")}));
  EXPECT_TRUE(Images.ImageRegistered(QStringLiteral("Beta")));
  EXPECT_EQ(Images.ChooseImage(QStringLiteral("alpha"))->Module(), module.Path());
}

// A folder that does not exist counts as an empty one: the call returns without an exception and
// the manager stays as it was.
TEST_F(ImageManagerTest, ProcessModuleOfAMissingFolderRegistersNothing) {
  Images.ProcessModule(QStringLiteral(":/no/such/module"));
  EXPECT_TRUE(Images.ImageNames().isEmpty());
}

// ---------------------------------------------------------------------------------------
// Choosing a variant

struct VariantCase {
  const char *Name;
  QString ThemeTags;
  // The order matters, because the last entry wins among equal matches and when nothing matches.
  QStringList Registered; // in registration order
  QString Chosen;
};

void PrintTo(const VariantCase &c, std::ostream *os) { *os << c.Name; }

class VariantTest : public ImageManagerTest, public ::testing::WithParamInterface<VariantCase> {};

// The choice tries the theme tags whole, then shortened from the end: for "DM" first images
// holding both D and M, then those holding D. If neither finds one, the last registered image of
// that name is taken, so a registered name always yields some image.
TEST_P(VariantTest, LongestLeadingPartOfTheThemeTagsWinsThenTheLastRegistered) {
  const VariantCase &c = GetParam();
  Images.SetThemeTags(c.ThemeTags);
  for (const QString &name : c.Registered)
    Images.RegisterModuleImageResource(QStringLiteral(":/m"), name);
  const TImageReg *chosen = Images.ChooseImage(QStringLiteral("X"));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->ResName(), c.Chosen);
}

// Under "DM", an image tagged only M is no match, since the parts tried are DM and D; so IDKV_X_D
// wins although IDKV_X_M came later. An image may hold more tags than asked for: IDKV_X_D_M_1 and
// IDKV_X_D_M_2 both match DM, and the later one wins.
INSTANTIATE_TEST_SUITE_P(
    Themes, VariantTest,
    ::testing::Values(
        VariantCase{"DarkModernBeatsDark", QStringLiteral("DM"), {"IDKV_X_D_M", "IDKV_X_D", "IDKV_X_C"}, QStringLiteral("IDKV_X_D_M")},
        VariantCase{"DarkBeatsOthers", QStringLiteral("DM"), {"IDKV_X_D", "IDKV_X_C"}, QStringLiteral("IDKV_X_D")},
        VariantCase{"ModernAloneIsNoLeadingPart", QStringLiteral("DM"), {"IDKV_X_D", "IDKV_X_M"}, QStringLiteral("IDKV_X_D")},
        VariantCase{"LightFindsLight", QStringLiteral("LM"), {"IDKV_X_D_M", "IDKV_X_L_M", "IDKV_X_C"}, QStringLiteral("IDKV_X_L_M")},
        VariantCase{"NoMatchTakesTheLast", QStringLiteral("LM"), {"IDKV_X_C", "IDKV_X_D_M"}, QStringLiteral("IDKV_X_D_M")},
        VariantCase{"NoMatchTakesTheLastWhateverItIs", QStringLiteral("DM"), {"IDKV_X_L_M", "IDKV_X_C"}, QStringLiteral("IDKV_X_C")},
        VariantCase{"ThemeTagsInLowerCase", QStringLiteral("dm"), {"IDKV_X_D_M", "IDKV_X_L_M"}, QStringLiteral("IDKV_X_D_M")},
        VariantCase{"ResourceTagsInLowerCase", QStringLiteral("LM"), {"IDKV_X_l_m", "IDKV_X_D_M"}, QStringLiteral("IDKV_X_l_m")},
        VariantCase{"NoThemeTagsTakeTheLast", QString(), {"IDKV_X_D_M", "IDKV_X_L_M"}, QStringLiteral("IDKV_X_L_M")},
        VariantCase{"EqualTagsTheLaterWins", QStringLiteral("DM"), {"IDKV_X_D_M_1", "IDKV_X_D_M_2", "IDKV_X_D"}, QStringLiteral("IDKV_X_D_M_2")},
        VariantCase{"ExtraTagsStillMatch", QStringLiteral("D"), {"IDKV_X_D_M_C", "IDKV_X_L"}, QStringLiteral("IDKV_X_D_M_C")}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(ImageManagerTest, ImageRegisteredOnlyDarkAndCIsTheDarkOneUnderLightTagsByNameOrder) {
  // The module lists its resources in name order: _C before _D_M, however they were made.
  TImageFolder module;
  // Written in the opposite of name order, so that the result can only come from the order in
  // which the module is listed. Neither file has an L tag, so under "LM" the last registered one
  // is taken.
  module.Add(QStringLiteral("IDKV_ZOOMIN_D_M.svg"), Red).Add(QStringLiteral("IDKV_ZOOMIN_C.svg"), Green);
  // Set while nothing is registered, so nothing is loaded yet. After ProcessModule, new tags would
  // load the tree's images, and this folder has neither those nor an ImageNotFound to put in their
  // place.
  Images.SetThemeTags(QStringLiteral("LM"));
  Images.ProcessModule(module.Path());
  EXPECT_EQ(Images.ChooseImage(QStringLiteral("ZoomIn"))->ResName(), QStringLiteral("IDKV_ZOOMIN_D_M.svg"));
  EXPECT_EQ(Colour(Images.ButtonImage(QStringLiteral("ZoomIn"))), Red);
}

TEST_F(ImageManagerTest, LaterModuleReplacesAnImageOfTheSameNameAndTags) {
  TImageFolder library, package;
  library.Add(QStringLiteral("IDKV_TKIVOTEXT_D_M.svg"), Red)
      .Add(QStringLiteral("IDKV_TKIVOTEXT_L_M.svg"), Yellow)
      .Add(QStringLiteral("IDKV_IMAGENOTFOUND.svg"), Magenta);
  package.Add(QStringLiteral("IDKV_TKIVOTEXT_D_M.svg"), Blue);
  Images.SetThemeTags(QStringLiteral("DM"));
  Images.ProcessModule(library.Path());
  Images.ProcessModule(package.Path());
  // Both modules hold a D_M image of this name, and the package was processed second, so its blue
  // one wins.
  EXPECT_EQ(Colour(Images.ButtonImage(QStringLiteral("TKivoText"))), Blue);

  // Light icons: the package has none, so the library's light one shows.
  Images.SetThemeTags(QStringLiteral("LM"));
  EXPECT_EQ(Colour(Images.ButtonImage(QStringLiteral("TKivoText"))), Yellow);

  // Without the package the library's dark image is back after the next load.
  Images.SetThemeTags(QStringLiteral("DM"));
  Images.RemoveModule(package.Path());
  Images.LoadDesignerImages();
  EXPECT_EQ(Colour(Images.ButtonImage(QStringLiteral("TKivoText"))), Red);
}

TEST_F(ImageManagerTest, RemovingTheOnlyModuleOfAnImageUnregistersIt) {
  TImageFolder library, package;
  library.Add(QStringLiteral("IDKV_A_D.svg"), Red);
  package.Add(QStringLiteral("IDKV_B_D.svg"), Blue).Add(QStringLiteral("IDKV_A_D.svg"), Blue);
  Images.ProcessModule(library.Path());
  Images.ProcessModule(package.Path());
  // The library's A is still registered, so the name A survives with the library as its module. B
  // came from the package alone and goes with it.
  Images.RemoveModule(package.Path());
  EXPECT_EQ(Images.ImageNames(), QStringList{QStringLiteral("A")});
  EXPECT_EQ(Images.ChooseImage(QStringLiteral("A"))->Module(), library.Path());
  EXPECT_EQ(Images.ChooseImage(QStringLiteral("B")), nullptr);
}

// ---------------------------------------------------------------------------------------
// Loading, with "ImageNotFound" in place of a missing image

TEST_F(ImageManagerTest, LoadDesignerImagesLoadsTheTreeImagesInOrder) {
  TImageFolder module;
  // Listed in the order in which the tree's images are loaded; the position here is the index
  // expected in the manager's fields below.
  const char *names[] = {"TKivoProjectManager", "Blank",          "Selected",           "Disabled",       "SelectedDisabled",
                         "ReportLibrary",       "GlobalPageCatalog", "DataViewDictionary", "TKivoGlobalPage"};
  for (const char *name : names)
    module.Add(QStringLiteral("IDKV_%1_D_M.svg").arg(QString::fromLatin1(name).toUpper()), Red);
  Images.ProcessModule(module.Path());
  // With the module registered, this already loads the tree's images once. The spy below is
  // created afterwards, so it counts only the explicit load.
  Images.SetThemeTags(QStringLiteral("DM"));
  // Puts one picture into the button collection, so that the count of 0 after the load proves it
  // was emptied.
  Images.ButtonImage(QStringLiteral("Blank"));
  ASSERT_EQ(Images.ButtonCollection().Count(), 1);
  QSignalSpy treeChanged(Images.TreeViewImageList(), &TKideImageList::Changed);

  Images.LoadDesignerImages();
  EXPECT_EQ(Images.ButtonCollection().Count(), 0);
  // Nine images go in, but listeners hear of it once, when the list is complete.
  EXPECT_EQ(treeChanged.count(), 1);
  // 9 and not 18: the load starts the list afresh instead of adding to the one that SetThemeTags
  // filled.
  EXPECT_EQ(Images.TreeViewImageList()->Count(), 9);
  QStringList loaded;
  for (int i = 0; i < Images.TreeViewCollection().Count(); ++i)
    loaded << Images.TreeViewCollection().Name(i);
  QStringList expected;
  for (const char *name : names)
    expected << QString::fromLatin1(name);
  EXPECT_EQ(loaded, expected);
  // Each field holds the index of its image in the tree list, so Kivo16 is 0 for the first name
  // and GlobalPage16 is 8 for the last. A change to the loading order shows up here.
  EXPECT_EQ(std::vector<int>({Images.Kivo16, Images.StateBlankImage, Images.StateSelectImage, Images.StateInactiveImage,
                              Images.StateBothImage, Images.Reports16, Images.GlobalPages16, Images.DataViews16,
                              Images.GlobalPage16}),
            std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ImageManagerTest, MissingImagesShowImageNotFoundUnderTheirOwnNames) {
  TImageFolder module;
  module.Add(QStringLiteral("IDKV_IMAGENOTFOUND_D_M.svg"), Magenta).Add(QStringLiteral("IDKV_BLANK_D_M.svg"), Green);
  Images.ProcessModule(module.Path());
  Images.SetThemeTags(QStringLiteral("DM"));
  Images.LoadDesignerImages();
  EXPECT_EQ(Colour(Images.TreeViewImageList()->Icon(Images.StateBlankImage)), Green);
  EXPECT_EQ(Colour(Images.TreeViewImageList()->Icon(Images.Kivo16)), Magenta);
  EXPECT_EQ(Images.TreeViewCollection().Name(Images.Kivo16), QStringLiteral("TKivoProjectManager"));
  EXPECT_EQ(Colour(Images.ButtonImage(QStringLiteral("NoSuchImage"))), Magenta);
}

TEST_F(ImageManagerTest, WithoutImageNotFoundAMissingImageFails) {
  TImageFolder module;
  module.Add(QStringLiteral("IDKV_BLANK_D_M.svg"), Green);
  Images.ProcessModule(module.Path());
  // try and catch instead of EXPECT_THROW, because the message is checked too. FAIL returns from
  // the test if no exception comes.
  try {
    Images.LoadDesignerImages();
    FAIL() << "loading a missing image without ImageNotFound succeeded";
  } catch (const EKivoError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("ImageNotFound image resource not available."));
  }
  EXPECT_THROW(Images.ButtonImage(QStringLiteral("Nothing")), EKivoError);
  // Buttons ask through a procedure that must not pass the failure into widget code.
  TImageManager *saved = std::exchange(ImageManager, &Images);
  EXPECT_TRUE(KivoImageManagerButtonImage(QStringLiteral("Nothing")).isNull());
  EXPECT_EQ(Colour(KivoImageManagerButtonImage(QStringLiteral("Blank"))), Green);
  ImageManager = saved;
}

TEST_F(ImageManagerTest, AnUnreadableResourceFailsWithItsName) {
  TImageFolder module;
  // Written directly, because TImageFolder::Add can only produce well-formed SVG.
  QFile broken(module.Path() + QStringLiteral("/IDKV_BROKEN_D.svg"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("<svg this is not");
  // Closing flushes the text, so the manager reads the broken file as written and not an empty
  // one.
  broken.close();
  Images.ProcessModule(module.Path());
  try {
    Images.ButtonImage(QStringLiteral("Broken"));
    FAIL() << "a broken image loaded";
  } catch (const EKivoError &e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("IDKV_BROKEN_D.svg"))) << e.Message().toStdString();
  }
  // The failed load leaves no half-made entry behind in the collection.
  EXPECT_EQ(Images.ButtonCollection().Count(), 0);
}

TEST_F(ImageManagerTest, PngResourcesLoadToo) {
  TImageFolder module;
  QImage png(16, 16, QImage::Format_ARGB32);
  png.fill(QColor(Blue));
  // QImage::save picks the PNG format from the file's extension. The one colour survives the
  // scaling from 16 to 8 pixels that Colour() asks for.
  ASSERT_TRUE(png.save(module.Path() + QStringLiteral("/IDKV_PHOTO_D.png")));
  Images.ProcessModule(module.Path());
  EXPECT_EQ(Colour(Images.ButtonImage(QStringLiteral("Photo"))), Blue);
}

TEST_F(ImageManagerTest, ReloadWithNothingRegisteredDoesNothing) {
  QSignalSpy loaded(&Images, &TImageManager::RegisteredImagesLoaded);
  Images.ReloadImages();
  EXPECT_EQ(loaded.count(), 0);
  EXPECT_EQ(Images.Kivo16, -1);
  // A manager with no images at all gives a null icon. Once something is registered, a missing
  // image needs ImageNotFound or throws, as WithoutImageNotFoundAMissingImageFails shows.
  EXPECT_TRUE(Images.ButtonImage(QStringLiteral("Anything")).isNull());
}

// ---------------------------------------------------------------------------------------
// Theme tags, update brackets, sizes

struct DarkModeCase {
  const char *Name;
  QString Tags;
  bool Dark;
};

void PrintTo(const DarkModeCase &c, std::ostream *os) { *os << c.Name; }

class DarkModeTest : public ImageManagerTest, public ::testing::WithParamInterface<DarkModeCase> {};

TEST_P(DarkModeTest, DarkWhenTheTagsHoldD) {
  Images.SetThemeTags(GetParam().Tags);
  EXPECT_EQ(Images.IsDarkMode(), GetParam().Dark);
}

INSTANTIATE_TEST_SUITE_P(Tags, DarkModeTest,
                         ::testing::Values(DarkModeCase{"Dark", QStringLiteral("DM"), true},
                                           DarkModeCase{"DarkLowerCase", QStringLiteral("dm"), true},
                                           DarkModeCase{"Light", QStringLiteral("LM"), false},
                                           DarkModeCase{"None", QString(), false},
                                           DarkModeCase{"DAnywhere", QStringLiteral("MD"), true}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(ImageManagerTest, ThemeTagsInAnotherLetterCaseDoNotReload) {
  TImageFolder module;
  module.Add(QStringLiteral("IDKV_IMAGENOTFOUND_D_M.svg"), Red).Add(QStringLiteral("IDKV_IMAGENOTFOUND_L_M.svg"), Yellow);
  Images.ProcessModule(module.Path());
  QSignalSpy loaded(&Images, &TImageManager::RegisteredImagesLoaded);
  Images.SetThemeTags(QStringLiteral("DM"));
  ASSERT_EQ(loaded.count(), 1);
  EXPECT_EQ(Colour(Images.TreeViewImageList()->Icon(Images.Kivo16)), Red);

  Images.SetThemeTags(QStringLiteral("dm"));
  EXPECT_EQ(loaded.count(), 1);
  // The stored tags keep their old spelling, since a change of letter case alone is not taken
  // over.
  EXPECT_EQ(Images.ThemeTags(), QStringLiteral("DM"));

  Images.SetThemeTags(QStringLiteral("LM"));
  EXPECT_EQ(loaded.count(), 2);
  EXPECT_EQ(Colour(Images.TreeViewImageList()->Icon(Images.Kivo16)), Yellow);
  EXPECT_FALSE(Images.IsDarkMode());
}

TEST_F(ImageManagerTest, ChangesInsideAnUpdateActOnceAtItsEnd) {
  TImageFolder module;
  module.Add(QStringLiteral("IDKV_IMAGENOTFOUND_D_M.svg"), Red).Add(QStringLiteral("IDKV_IMAGENOTFOUND_L_M.svg"), Yellow);
  Images.ProcessModule(module.Path());
  QSignalSpy loaded(&Images, &TImageManager::RegisteredImagesLoaded);
  QSignalSpy styled(&Images, &TImageManager::ThemeStyleChanged);

  // From here to EndUpdate the setters only store their values. The checks before EndUpdate see no
  // signal and the button list still at its default 32 pixels.
  Images.BeginUpdate();
  Images.SetThemeTags(QStringLiteral("DM"));
  Images.SetThemeTags(QStringLiteral("LM"));
  Images.SetThemeName(QStringLiteral("Windows10 Dark"));
  Images.SetThemeName(QStringLiteral("Windows10"));
  Images.SetToolbarHeight(24);
  Images.SetProjectTreeHeight(30);
  Images.SetPropertyPanelHeight(18);
  EXPECT_EQ(loaded.count(), 0);
  EXPECT_EQ(styled.count(), 0);
  EXPECT_EQ(Images.ButtonImageList()->Size(), QSize(32, 32));

  Images.EndUpdate();
  // Two tag changes make a single load, and it uses the last tags: LM, hence the yellow icon
  // below. The theme name is announced once in the same way, with its last value.
  EXPECT_EQ(loaded.count(), 1);
  ASSERT_EQ(styled.count(), 1);
  EXPECT_EQ(styled.at(0).at(0).toString(), QStringLiteral("Windows10"));
  EXPECT_EQ(Images.ButtonImageList()->Size(), QSize(24, 24));
  EXPECT_EQ(Colour(Images.TreeViewImageList()->Icon(Images.Kivo16)), Yellow);
  EXPECT_EQ(Images.ProjectTreeHeight(), 30);
  EXPECT_EQ(Images.PropertyPanelHeight(), 18);
  EXPECT_EQ(Images.TreeViewImageList()->Size(), QSize(20, 20)); // the tree height is only kept

  // A second EndUpdate has nothing to do.
  Images.EndUpdate();
  EXPECT_EQ(loaded.count(), 1);
  EXPECT_EQ(styled.count(), 1);
}

TEST_F(ImageManagerTest, ToolbarHeightResizesTheButtonListOutsideAnUpdateAtOnce) {
  QSignalSpy changed(Images.ButtonImageList(), &TKideImageList::Changed);
  Images.SetToolbarHeight(40);
  EXPECT_EQ(Images.ButtonImageList()->Size(), QSize(40, 40));
  EXPECT_EQ(changed.count(), 1);
  // Setting the height it already has changes nothing, so the list does not signal again.
  Images.SetToolbarHeight(40);
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(ImageManagerTest, Dpi144MakesTreeImages30AndDockRows60) {
  QWidget window;
  auto *dock = new TToolbarDock(&window);
  // The manager only announces the row size; this connection hands it to the dock. With the dock
  // as context object, the connection ends when the window deletes the dock.
  QObject::connect(&Images, &TImageManager::ToolbarRowSizeChanged, dock, [dock](int rowSize) {
    dock->SetRowSize(rowSize);
    dock->ForceRealign();
  });
  QSignalSpy treeChanged(Images.TreeViewImageList(), &TKideImageList::Changed);
  QSignalSpy buttonsChanged(Images.ButtonImageList(), &TKideImageList::Changed);
  QSignalSpy rows(&Images, &TImageManager::ToolbarRowSizeChanged);

  // 144 / 96 is 1.5, so tree images grow from 20 to 20 * 1.5 = 30 and toolbar rows from 40 to 60.
  Images.ChangeScale(96, 144);
  EXPECT_EQ(Images.TreeViewImageList()->Size(), QSize(30, 30));
  EXPECT_EQ(treeChanged.count(), 1);
  EXPECT_EQ(buttonsChanged.count(), 1); // refreshed, its size is the toolbar height's
  EXPECT_EQ(Images.ButtonImageList()->Size(), QSize(32, 32));
  ASSERT_EQ(rows.count(), 1);
  EXPECT_EQ(rows.at(0).at(0).toInt(), 60);
  EXPECT_EQ(Images.ToolbarRowSize(), 60);
  EXPECT_EQ(dock->RowSize(), 60);
  EXPECT_DOUBLE_EQ(Images.Scaling(), 1.5);

  // A first number of 0 still gives the sizes that belong to the second: 20 * 120 / 96 = 25 and 40
  // * 120 / 96 = 50.
  Images.ChangeScale(0, 120); // 25 and 50
  EXPECT_EQ(Images.TreeViewImageList()->Size(), QSize(25, 25));
  EXPECT_EQ(dock->RowSize(), 50);
  Images.ChangeScale(0, 100); // 20.83 and 41.67 round to 21 and 42
  EXPECT_EQ(Images.TreeViewImageList()->Size(), QSize(21, 21));
  EXPECT_EQ(Images.ToolbarRowSize(), 42);
}

// ---------------------------------------------------------------------------------------
// Pictures at the display's scale

TEST_F(ImageManagerTest, IconsAreDrawnFromTheVectorsAtTheScreensPixelRatio) {
  TImageFolder module;
  // A one-pixel checkerboard: scaling up a small rendering would blur it into grey.
  QFile f(module.Path() + QStringLiteral("/IDKV_CHECKS_D.svg"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  QString cells;
  // Even rows start at column 0 and odd rows at column 1, so a cell is black exactly when x + y is
  // even. The checks further down rely on that.
  for (int y = 0; y < 48; ++y)
    for (int x = (y % 2); x < 48; x += 2)
      cells += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"1\" height=\"1\"/>").arg(x).arg(y);
  f.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 48 48\">"
                         "<rect width=\"48\" height=\"48\" fill=\"#ffffff\"/><g fill=\"#000000\">%1</g></svg>")
              .arg(cells)
              .toUtf8());
  f.close();
  Images.ProcessModule(module.Path());
  const QIcon icon = Images.ButtonImage(QStringLiteral("Checks"));

  // 24 pixels at ratio 2 are 48 device pixels, as many as the checkerboard has cells, so each
  // pixel shows one pure cell if the vectors are drawn at full size. Pixel (10, 21) has the odd
  // sum 31 and must be white.
  const QPixmap at200 = icon.pixmap(QSize(24, 24), 2.0);
  EXPECT_EQ(at200.size(), QSize(48, 48));
  EXPECT_DOUBLE_EQ(at200.devicePixelRatio(), 2.0);
  const QImage image = at200.toImage();
  EXPECT_EQ(image.pixelColor(0, 0).name(), QStringLiteral("#000000"));
  EXPECT_EQ(image.pixelColor(1, 0).name(), QStringLiteral("#ffffff"));
  EXPECT_EQ(image.pixelColor(10, 21).name(), QStringLiteral("#ffffff"));

  // 24 * 1.5 = 36 pixels for 48 cells do not line up, so only the size is checked at this ratio.
  const QPixmap at150 = icon.pixmap(QSize(24, 24), 1.5);
  EXPECT_EQ(at150.size(), QSize(36, 36));
  EXPECT_EQ(icon.pixmap(QSize(24, 24), 1.0).size(), QSize(24, 24));
}

TEST_F(ImageManagerTest, DisabledIconsAreDrawnDimmed) {
  TImageFolder module;
  module.Add(QStringLiteral("IDKV_SOLID_D.svg"), Blue);
  Images.ProcessModule(module.Path());
  const QIcon icon = Images.ButtonImage(QStringLiteral("Solid"));
  const QColor normal = icon.pixmap(QSize(8, 8), 1.0, QIcon::Normal).toImage().pixelColor(4, 4);
  const QColor disabled = icon.pixmap(QSize(8, 8), 1.0, QIcon::Disabled).toImage().pixelColor(4, 4);
  EXPECT_EQ(normal.name(), Blue);
  EXPECT_NE(disabled.name(), Blue);
  // Only the direction is checked, not an exact grey. Plain blue has the highest saturation, 255,
  // which leaves room for a dimmed version to fall below it.
  EXPECT_LT(disabled.hsvSaturation(), normal.hsvSaturation());
}

// ---------------------------------------------------------------------------------------
// The images of registered toolbars, component buttons and components

class TImageTestToolbar : public TKivoProjectToolbar {
  KIVO_TOOL_CLASS(TImageTestToolbar, TKivoProjectToolbar)
public:
  void BuildToolbar() override {
    SetDescription(QStringLiteral("Zoom"));
    ZoomIn = std::make_unique<QAction>(QStringLiteral("Zoom In"));
    Missing = std::make_unique<QAction>(QStringLiteral("Other"));
    // AddButton gets a bare pointer; the action stays owned by the toolbar's unique_ptr members
    // and so lives as long as the toolbar object.
    AddButton(ZoomIn.get(), QStringLiteral("ZoomIn"), -1, 0);
    AddSeparator(true);
    AddButton(Missing.get(), QStringLiteral("NoImageOfThisName"), -1, 0);
  }
  std::unique_ptr<QAction> ZoomIn, Missing;
};

// A minimal host: one widget serves as main window and as both tool window areas, requests to
// change an area's width are ignored, and there is no designer control.
class TDockHost : public TToolbarRegistryHost {
public:
  TDockHost(TToolbarDock *dock, QWidget *main) : TToolbarRegistryHost(dock), FMain(main) {}
  QWidget *MainWindow() const override { return FMain; }
  int ToolbarHeight() const override { return 36; }
  QWidget *ToolWindowArea(bool) const override { return FMain; }
  int ToolWindowAreaWidth(bool) const override { return FMain->width(); }
  void SetToolWindowAreaWidth(bool, int) override {}
  QTabWidget *DesignerControl() const override { return nullptr; }

private:
  QWidget *FMain;
};

class RegisteredImagesTest : public ImageManagerTest {
protected:
  // Builds from the outside in: the window and dock first, then the host that points at them, then
  // the context that is given the host, then the modules. The toolbar, group and components are
  // registered before RebuildComponentToolbars, so that it finds them.
  void SetUp() override {
    ImageManagerTest::SetUp();
    DesignButtonsStart();
    Window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(Window.get());
    Dock = new TToolbarDock(Window.get());
    layout->addWidget(Dock);
    Host = std::make_unique<TDockHost>(Dock, Window.get());
    Context = std::make_unique<TKideContext>();
    Context->SetRegistryHost(Host.get(), Window.get());
    StartKideModules(*KideContext());
    RegisterKivoProjectToolbar(TImageTestToolbar::StaticClass());
    RegisterKivoGroup(QStringLiteral("Standard"), QStringLiteral("Standard Components"));
    RegisterKivoComponents(QStringLiteral("Standard"), {TKivoText::StaticClass(), TKivoRectangle::StaticClass()});
    KivoProjectToolbarList->RebuildComponentToolbars();

    Module.Add(QStringLiteral("IDKV_IMAGENOTFOUND_D_M.svg"), Magenta)
        .Add(QStringLiteral("IDKV_ZOOMIN_D_M.svg"), Red)
        .Add(QStringLiteral("IDKV_ZOOMIN_L_M.svg"), Yellow)
        .Add(QStringLiteral("IDKV_SELECTIONPOINTER_D_M.svg"), Green)
        .Add(QStringLiteral("IDKV_TKIVOTEXT_D_M.svg"), Blue);
    Images.ProcessModule(Module.Path());
    // Comes after ProcessModule, so it already loads images. Tests that count loads create their
    // spies after SetUp has finished.
    Images.SetThemeTags(QStringLiteral("DM"));
  }
  // Stops the modules while the context, host and window they were started with still exist, then
  // takes those down. Resetting Window also deletes Dock, its child, so Dock must not be used
  // after that.
  void TearDown() override {
    StopKideModules(*KideContext());
    Host.reset();
    ToolbarPopupStop();
    Window.reset();
    DesignButtonsStop();
    Context.reset();
    ImageManagerTest::TearDown();
  }
  // Finds a button of the test toolbar by its image name. Items that are not design buttons, for
  // which the cast gives null, are skipped; with no match the result is null, so callers assert
  // before using it.
  TKivoDesignButton *CommandButton(const QString &imageBase) const {
    TKivoProjectToolbarReg *reg = KivoProjectToolbarList->Find(TImageTestToolbar::StaticClass());
    for (QWidget *item : reg->ToolbarReg()->Items())
      if (auto *b = qobject_cast<TKivoDesignButton *>(item); b && b->ImageBase() == imageBase)
        return b;
    return nullptr;
  }
  // The class must be one that SetUp registered, because the result of Find is used without a
  // check.
  TKivoDesignButton *ComponentButton(const TKivoClassInfo *cls) const {
    return qobject_cast<TKivoDesignButton *>(KivoComponentList->Find(cls)->Button());
  }
  TComponentToolbar *StandardToolbar() const {
    return qobject_cast<TComponentToolbar *>(KivoGroupList->Find(QStringLiteral("Standard"))->ContainerControl());
  }

  TImageFolder Module;
  std::unique_ptr<TKideContext> Context;
  std::unique_ptr<QWidget> Window;
  // Owned by Window as its child; do not delete it here.
  TToolbarDock *Dock = nullptr;
  std::unique_ptr<TDockHost> Host;
};

TEST_F(RegisteredImagesTest, ButtonsAndComponentsGetTheImagesOfTheirNames) {
  QSignalSpy loaded(&Images, &TImageManager::RegisteredImagesLoaded);
  // The order matters: LoadDesignerImages empties the button collection, so running it after
  // LoadRegisteredImages would drop the button pictures just loaded.
  Images.LoadDesignerImages();
  Images.LoadRegisteredImages();
  EXPECT_EQ(loaded.count(), 1);

  ASSERT_NE(CommandButton(QStringLiteral("ZoomIn")), nullptr);
  EXPECT_EQ(Colour(CommandButton(QStringLiteral("ZoomIn"))->icon()), Red);
  EXPECT_EQ(Colour(CommandButton(QStringLiteral("NoImageOfThisName"))->icon()), Magenta);
  ASSERT_NE(StandardToolbar(), nullptr);
  EXPECT_EQ(Colour(StandardToolbar()->SelectionPointer()->icon()), Green);
  EXPECT_EQ(Colour(ComponentButton(TKivoText::StaticClass())->icon()), Blue);
  // A component class with no image of its own shows ImageNotFound, on its button and in the tree.
  EXPECT_EQ(Colour(ComponentButton(TKivoRectangle::StaticClass())->icon()), Magenta);

  TKivoComponentReg *text = KivoComponentList->Find(TKivoText::StaticClass());
  TKivoComponentReg *rectangle = KivoComponentList->Find(TKivoRectangle::StaticClass());
  ASSERT_GE(text->ImageIndex(), 0);
  ASSERT_GE(rectangle->ImageIndex(), 0);
  EXPECT_NE(text->ImageIndex(), rectangle->ImageIndex());
  EXPECT_EQ(Colour(Images.TreeViewImageList()->Icon(text->ImageIndex())), Blue);
  EXPECT_EQ(Colour(Images.TreeViewImageList()->Icon(rectangle->ImageIndex())), Magenta);
  EXPECT_EQ(Images.TreeViewCollection().Name(rectangle->ImageIndex()), QStringLiteral("TKivoRectangle"));
  // The image list and the collection behind it keep the same length, so an index means the same
  // entry in both.
  EXPECT_EQ(Images.ButtonImageList()->Count(), Images.ButtonCollection().Count());
}

TEST_F(RegisteredImagesTest, NewThemeTagsGiveEveryButtonItsOtherVariant) {
  Images.LoadDesignerImages();
  Images.LoadRegisteredImages();
  const int treeIndex = KivoComponentList->Find(TKivoText::StaticClass())->ImageIndex();
  // Setting the tags is enough; the reload reaches the registered buttons without another load
  // call.
  Images.SetThemeTags(QStringLiteral("LM"));
  EXPECT_EQ(Colour(CommandButton(QStringLiteral("ZoomIn"))->icon()), Yellow);
  // No light variant: the dark one is the last registered, so it stays.
  EXPECT_EQ(Colour(ComponentButton(TKivoText::StaticClass())->icon()), Blue);
  // The reload adds the images in the same order, so an index taken before the theme changed still
  // means the same component.
  EXPECT_EQ(KivoComponentList->Find(TKivoText::StaticClass())->ImageIndex(), treeIndex);
}

TEST_F(RegisteredImagesTest, DesignButtonsAskTheEnvironmentsManager) {
  // From here the test uses the global manager, which design buttons reach through
  // KivoButtonImageProc, and not the fixture's Images.
  ImageManagerStart();
  ImageManager->ProcessModule(Module.Path());
  ImageManager->SetThemeTags(QStringLiteral("DM"));
  TKivoDesignButton button;
  button.SetImageBase(QStringLiteral("ZoomIn"));
  EXPECT_EQ(Colour(button.icon()), Red);
  ImageManagerStop();
  EXPECT_EQ(ImageManager, nullptr);
  // The procedure has to go together with the manager, or a button updated later would call into a
  // manager that no longer exists.
  EXPECT_EQ(KivoButtonImageProc, nullptr);
  button.UpdateImage();
  EXPECT_NE(Colour(button.icon()), Red); // its own glyph again
}

// ---------------------------------------------------------------------------------------
// A package's images

class PackageImagesTest : public KivoTest {
protected:
  // The context comes first, then the modules, then the image manager. The library's images are
  // processed before any package is loaded, so a package's images count as registered later.
  void SetUp() override {
    KivoTest::SetUp();
    Context = std::make_unique<TKideContext>();
    StartKideModules(*KideContext());
    ImageManagerStart();
    ImageManager->ProcessModule(KivoLibraryImageModule);
  }
  void TearDown() override {
    ImageManagerStop();
    StopKideModules(*KideContext());
    Context.reset();
    KivoTest::TearDown();
  }
  std::unique_ptr<TKideContext> Context;
};

TEST_F(PackageImagesTest, ThePackagesImagesComeAndGoWithIt) {
  // KIVO_BINARY_DIR is a string literal set by the build and joined to the rest at compile time;
  // the package must have been built before this test runs.
  const QString path = QStringLiteral(KIVO_BINARY_DIR "/packages/kivoextras.so");
  EXPECT_FALSE(ImageManager->ImageRegistered(QStringLiteral("TKxRoundRect")));
  TPackageReg *package = PackageManager()->LoadPackage(path, true);
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package->ResourcePrefix(), QStringLiteral(":/kivoextras/icons"));
  ImageManager->SetThemeTags(QStringLiteral("LM"));
  const TImageReg *reg = ImageManager->ChooseImage(QStringLiteral("TKxRoundRect"));
  ASSERT_NE(reg, nullptr);
  // The images are registered under the package's resource prefix, which lets the manager tell
  // them from the library's when the package goes.
  EXPECT_EQ(reg->Module(), QStringLiteral(":/kivoextras/icons"));
  EXPECT_EQ(reg->ResName(), QStringLiteral("IDKV_TKXROUNDRECT_L_M.svg"));
  EXPECT_FALSE(ImageManager->ButtonImage(QStringLiteral("TKxRoundRect")).isNull());

  // The package and the registration found above are not to be used after this call, so the checks
  // that follow ask again by name.
  PackageManager()->UnloadPackage(package);
  EXPECT_FALSE(ImageManager->ImageRegistered(QStringLiteral("TKxRoundRect")));
  // The library's own images stay.
  EXPECT_TRUE(ImageManager->ImageRegistered(QStringLiteral("TKivoText")));
}

// ---------------------------------------------------------------------------------------
// The library's own icon set

// Every image the environment's toolbars and tree ask for, by the names they use.
const char *const UsedImageNames[] = {
    // project and designer toolbars
    "ProjectSave", "Undo", "Redo", "NewReport", "NewGlobalPage", "NewDataObject", "NewPage", "Print", "ActivateGrid", "SnapToGrid",
    "GridOnTop", "BandHeaders", "DisplayRulers", "DisplayWaste", "AlignGuides", "Preferences",
    // alignment palette
    "AlignLeft", "AlignHCenter", "AlignRight", "AlignCenterH", "AlignSpaceH", "AlignWidth", "AlignTop", "AlignVCenter",
    "AlignBottom", "AlignCenterV", "AlignSpaceV", "AlignHeight", "MoveForward", "MoveBehind", "BringToFront",
    "SendToBack", "TapLeft", "TapRight", "TapUp", "TapDown",
    // zoom and font toolbars
    "ZoomTool", "ZoomIn", "ZoomOut", "ZoomSelected", "ZoomPageWidth", "ZoomPage", "FontBold", "FontItalic",
    "FontUnderline", "FontLeftJustify", "FontCenterJustify", "FontRightJustify",
    // the preview window
    "PreviewFirst", "PreviewPrior", "PreviewNext", "PreviewLast", "ZoomActual", "PreviewContinuous", "PreviewThumbnails",
    "PreviewExport", "PreviewFindNext", "PreviewFindPrior",
    // component toolbars and the standard components
    "SelectionPointer", "TKivoRegion", "TKivoBand", "TKivoText", "TKivoMemo", "TKivoBitmap", "TKivoBarcode",
    "TKivoDataBand", "TKivoDataText", "TKivoDataMemo", "TKivoSystemText", "TKivoCalcText", "TKivoRectangle", "TKivoEllipse", "TKivoLine",
    // project tree
    "TKivoProjectManager", "Blank", "Selected", "Disabled", "SelectedDisabled", "ReportLibrary", "GlobalPageCatalog",
    "DataViewDictionary", "TKivoGlobalPage", "TKivoReport", "TKivoPage", "TKivoDataObject", "TKivoBaseDataView",
    "TKivoDirectDataView", "TKivoDataField", "TKivoMemoField", "TKivoGraphicField", "TKivoBlobField",
    // the stand-in
    "ImageNotFound"};

// How much of an image is drawn, and its colours, at 24 pixels.
struct TCoverage {
  // The number of pixels that are not fully transparent, out of 24 * 24 = 576.
  int Painted = 0;
  QImage Image;
};

// Renders straight from the resource, without the icon engine and its pixmap cache in between. The
// registration must not be null.
TCoverage Render(const TImageReg *reg) {
  TCoverage c;
  c.Image = TKideImageSource::FromResource(reg->ResourcePath())->Render(QSize(24, 24));
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      c.Painted += qAlpha(c.Image.pixel(x, y)) > 0;
  return c;
}

// One manager serves all names of the suite, so the library is listed once instead of once per
// icon. The tests share its theme tags, and each sets the tags it needs before choosing, so their
// order does not matter.
class LibraryIconTest : public KivoTest, public ::testing::WithParamInterface<const char *> {
protected:
  static void SetUpTestSuite() {
    Library = new TImageManager;
    Library->ProcessModule(KivoLibraryImageModule);
  }
  static void TearDownTestSuite() { delete std::exchange(Library, nullptr); }
  static TImageManager *Library;
};
TImageManager *LibraryIconTest::Library = nullptr;

TEST_P(LibraryIconTest, HasADarkAndALightVariantThatDiffer) {
  const QString name = QString::fromLatin1(GetParam());
  Library->SetThemeTags(QStringLiteral("DM"));
  const TImageReg *dark = Library->ChooseImage(name);
  // The dark registration is still read further down, so it has to stay valid when the tags
  // change.
  Library->SetThemeTags(QStringLiteral("LM"));
  const TImageReg *light = Library->ChooseImage(name);
  ASSERT_NE(dark, nullptr) << "no image " << GetParam();
  // A null check alone would not show that a variant is lacking, because the choice falls back to
  // the last registered image. Only the exact tags prove that the right one was found.
  EXPECT_EQ(dark->Tags(), TagValue(QStringLiteral("DM")));
  EXPECT_EQ(light->Tags(), TagValue(QStringLiteral("LM")));
  EXPECT_EQ(dark->Module(), KivoLibraryImageModule);
  const TCoverage d = Render(dark), l = Render(light);
  // Blank is meant to draw nothing. Its two variants render alike, so the checks below for paint
  // and for a difference would fail on it.
  if (name == QLatin1String("Blank")) {
    EXPECT_EQ(d.Painted, 0);
    EXPECT_EQ(l.Painted, 0);
    return;
  }
  // Drawn, inside the margin, and not the same picture in both themes.
  EXPECT_GT(d.Painted, 24);
  EXPECT_GT(l.Painted, 24);
  // Walks all four edges at once: rows and columns 0 and 23 of the dark picture must be fully
  // transparent, which leaves a margin of at least one pixel.
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(qAlpha(d.Image.pixel(i, 0)), 0) << "top row of " << GetParam();
    EXPECT_EQ(qAlpha(d.Image.pixel(0, i)), 0) << "left column of " << GetParam();
    EXPECT_EQ(qAlpha(d.Image.pixel(i, 23)), 0) << "bottom row of " << GetParam();
    EXPECT_EQ(qAlpha(d.Image.pixel(23, i)), 0) << "right column of " << GetParam();
  }
  EXPECT_NE(d.Image, l.Image);
}

INSTANTIATE_TEST_SUITE_P(Names, LibraryIconTest, ::testing::ValuesIn(UsedImageNames),
                         [](const auto &info) { return std::string(info.param); });

using LibraryIcons = KivoTest;

// The reverse of LibraryIconTest: that suite finds a used name without an image, this one an image
// that nobody asks for. The names are raised to upper case and sorted to match ImageNames(), and a
// name listed twice in UsedImageNames would fail too.
TEST_F(LibraryIcons, EveryLibraryImageIsOneTheEnvironmentUses) {
  TImageManager library;
  library.ProcessModule(KivoLibraryImageModule);
  QStringList used;
  for (const char *name : UsedImageNames)
    used << QString::fromLatin1(name).toUpper();
  used.sort();
  EXPECT_EQ(library.ImageNames(), used);
}

} // namespace

// A source's pixmaps are cached under its serial, which no later source shares: they go
// out of the application's cache with it, or every designer a host opens would leave its
// images' pixmaps behind.
TEST(ImageSourceCache, ASourceTakesItsPixmapsOutOfTheCacheWhenItGoes) {
  const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                         "<rect width='16' height='16' fill='red'/></svg>";
  auto source = std::make_shared<const TKideImageSource>(svg, true, QStringLiteral("red square"));
  // Repeats the key under which the engine caches this drawing, so a change to the key's format
  // there has to be made here as well. It is built now because source is reset further down.
  const QString key = QStringLiteral("kivoimage_%1_16x16_0").arg(source->Serial());
  QIcon icon = TKideImageEngine::Icon(source);
  // Drawing once is what fills the cache; the returned pixmap is not kept.
  EXPECT_FALSE(icon.pixmap(QSize(16, 16)).isNull());
  QPixmap cached;
  ASSERT_TRUE(QPixmapCache::find(key, &cached)) << "drawn once, then taken from the cache";
  // Gives up only the test's reference. The icon's engine still holds the source, so the entry
  // must stay.
  source.reset();
  EXPECT_TRUE(QPixmapCache::find(key, &cached)) << "still in use by the icon";
  // Drops the last reference to the source, whose end must take the entry out of the cache. The
  // copy in cached does not matter, because the check asks for the key and not for the pixmap.
  icon = QIcon();
  EXPECT_FALSE(QPixmapCache::find(key, &cached));
}
