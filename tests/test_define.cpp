// The core's environment values: preference defaults, the installation folder, the
// registration status hook, and the paper table.
#include "kivo_test.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvpaper.h"

#include <QDir>
#include <QSet>
#include <cmath>
#include <functional>

namespace {

// Checks process-wide variables and the paper table by changing or reading them through the public
// functions and comparing the results. Preferences, the KIVO_PATH variable and the RegisterStatus
// pointer outlive a single test, so the fixture restores them after each one and tests can run in
// any order. The preference test is table-driven: it spoils the values, resets once, then
// compares. The paper tests walk the whole table first, then look up known sizes and out-of-range
// input.
class DefineTest : public KivoTest {
protected:
  void TearDown() override {
    ResetPreferenceDefaults();
    qunsetenv("KIVO_PATH");
    RegisterStatus = &RegisterStatusNone;
    KivoTest::TearDown();
  }
};

struct TDefaultCase {
  const char *Name;
  std::function<double()> Get;
  std::function<void()> Spoil;
  double Expected;
};

// Captureless lambdas let one table hold bool, integer and floating-point variables, all read back
// as double. `#var` supplies the name for failure messages. The cast fits -77 to the variable's
// type; a bool becomes true.
#define KIVO_DEFAULT(var, value) {#var, [] { return static_cast<double>(var); }, [] { var = decltype(var)(-77); }, value}

TEST_F(DefineTest, ResetPutsEveryPreferenceBackToItsDefault) {
  const TDefaultCase cases[] = {
      KIVO_DEFAULT(UserLevel, 2),
      KIVO_DEFAULT(AdminMode, false),
      KIVO_DEFAULT(AlwaysShowHeaders, true),
      KIVO_DEFAULT(SaveEnvOnly, true),
      KIVO_DEFAULT(SnapToGrid, true),
      KIVO_DEFAULT(FloatPropPrecision, 3),
      KIVO_DEFAULT(TapDist, 0.01),
      KIVO_DEFAULT(ShowTapButtons, true),
      KIVO_DEFAULT(ShowOrderButtons, true),
      KIVO_DEFAULT(GridSpacing, 0.1),
      KIVO_DEFAULT(GridLines, 5),
      KIVO_DEFAULT(ProjectUnitsFactor, 1.0),
      KIVO_DEFAULT(PaperSize, -1),
      KIVO_DEFAULT(PaperWidth, 8.5),
      KIVO_DEFAULT(PaperHeight, 11.0),
      KIVO_DEFAULT(PrintDestination, 0),
      KIVO_DEFAULT(AllowSetup, true),
      KIVO_DEFAULT(PreviewShadowDepth, 5),
      KIVO_DEFAULT(PreviewWindowState, 0),
      KIVO_DEFAULT(PreviewGridHoriz, 0),
      KIVO_DEFAULT(PreviewGridVert, 0),
      KIVO_DEFAULT(PreviewZoomFactor, 100),
      KIVO_DEFAULT(PreviewZoomInc, 10),
      KIVO_DEFAULT(PreviewMonochrome, false),
      KIVO_DEFAULT(PreviewGridColor, 0xFFFF00), // cyan in 0x00BBGGRR
      KIVO_DEFAULT(PreviewGridPenStyle, 0),
      KIVO_DEFAULT(PreviewRulerType, 0),
  };
  // Everything is spoiled before the single reset, so one call has to restore the whole table.
  for (const auto &c : cases)
    c.Spoil();
  for (int i = 0; i < KivoDataEventCount; ++i)
    EventDelays[i] = LargeTimeouts[i] = 1;
  ResetPreferenceDefaults();
  for (const auto &c : cases)
    EXPECT_DOUBLE_EQ(c.Get(), c.Expected) << c.Name;
  for (int i = 1; i < KivoDataEventCount; ++i) {
    EXPECT_EQ(EventDelays[i], 600) << i;
    EXPECT_EQ(LargeTimeouts[i], 50) << i;
  }
}

TEST_F(DefineTest, TitleAndDesignerFlagStartAsTheProductExpects) {
  EXPECT_EQ(KivoTitle, "Kivo Designer");
  EXPECT_FALSE(InDesigner);
}

TEST_F(DefineTest, KivoPathIsTheCoreLibraryFolderUnlessOverridden) {
  // A value inherited from the shell would hide the fallback, so it is cleared first. The folder
  // found here is the expected answer for the rejected overrides below.
  qunsetenv("KIVO_PATH");
  const QString folder = KivoPath();
  EXPECT_TRUE(QDir::isAbsolutePath(folder));
  EXPECT_FALSE(folder.endsWith('/'));
  EXPECT_FALSE(QDir(folder).entryList({"libkvcore.so*"}, QDir::Files).isEmpty()) << folder.toStdString();

  // An accepted override comes back normalised: the "." segment and the trailing slash disappear.
  qputenv("KIVO_PATH", "/opt/kivo/./share/");
  EXPECT_EQ(KivoPath(), "/opt/kivo/share");
  qputenv("KIVO_PATH", "relative/folder"); // not a place anyone can rely on
  EXPECT_EQ(KivoPath(), folder);
  qputenv("KIVO_PATH", "");
  EXPECT_EQ(KivoPath(), folder);
}

// RegisterStatus is a plain function pointer and cannot carry captured state, so the receiver
// stores its texts at namespace scope. The list outlives the test, hence the clear before use.
QStringList ReceivedStatus;
void CollectStatus(const QString &text) { ReceivedStatus.append(text); }

TEST_F(DefineTest, RegisterStatusReachesTheInstalledReceiver) {
  EXPECT_EQ(RegisterStatus, &RegisterStatusNone);
  RegisterStatus("Registering nothing..."); // the default accepts and drops it
  ReceivedStatus.clear();
  RegisterStatus = &CollectStatus;
  RegisterStatus("Loading Charts package...");
  EXPECT_EQ(ReceivedStatus, QStringList{"Loading Charts package..."});
}

TEST_F(DefineTest, PaperTableHoldsUniqueEntriesWithSizes) {
  QSet<int> ids;
  QSet<QString> names;
  for (int i = 0; i < PaperSizeCount; ++i) {
    const TKivoPaperSize &p = PaperSizeAt(i);
    SCOPED_TRACE(p.Name);
    ids.insert(p.Id);
    names.insert(PaperSizeText(p));
    // Both lookups must return to the same index. If two entries shared an id, one of them would
    // fail here and ids would end up one short of PaperSizeCount.
    EXPECT_EQ(PaperSizeIndexOfId(p.Id), i);
    EXPECT_EQ(PaperSizeIndexOfName(PaperSizeText(p)), i);
    if (p.Id == PaperSizeCustomId) {
      EXPECT_EQ(p.Width, 0);
      EXPECT_EQ(p.Height, 0);
    } else {
      EXPECT_GT(p.Width, 1);
      EXPECT_GT(p.Height, 1);
    }
  }
  EXPECT_EQ(ids.size(), PaperSizeCount);
  EXPECT_EQ(names.size(), PaperSizeCount);
  EXPECT_EQ(PaperSizeName[PaperSizeCount - 1].Name, std::string("Custom"));
}

TEST_F(DefineTest, PaperLookupsFindStandardSizes) {
  struct {
    const char *Name;
    double Width, Height;
  } const sizes[] = {
      {"Letter", 8.5, 11},    {"Legal", 8.5, 14},       {"Executive", 7.25, 10.5}, {"Tabloid", 11, 17},
      {"A3", 11.69, 16.54},   {"A4", 8.27, 11.69},      {"A5", 5.83, 8.27},        {"B5 (JIS)", 7.17, 10.12},
      {"Envelope #10", 4.125, 9.5}, {"Envelope DL", 4.33, 8.66},
  };
  for (const auto &s : sizes) {
    SCOPED_TRACE(s.Name);
    const int i = PaperSizeIndexOfName(s.Name);
    // A failed lookup gives -1, so the test must stop before using it as an array index.
    ASSERT_GE(i, 0);
    // The tolerance absorbs rounding to two decimals: A4 is 210 mm wide, 8.2677 inches, listed as
    // 8.27.
    EXPECT_NEAR(PaperSizeName[i].Width, s.Width, 0.005);
    EXPECT_NEAR(PaperSizeName[i].Height, s.Height, 0.005);
  }
  EXPECT_EQ(PaperSizeIndexOfId(1), 0); // Letter comes first
  EXPECT_EQ(PaperSizeIndexOfId(-1), -1);
  EXPECT_EQ(PaperSizeIndexOfName("a4"), -1) << "names match exactly";
  EXPECT_EQ(PaperSizeIndexOfName(""), -1);
  // Searches report a miss with -1, but access by index throws just outside either end.
  EXPECT_THROW(PaperSizeAt(-1), EKivoError);
  EXPECT_THROW(PaperSizeAt(PaperSizeCount), EKivoError);
}

} // namespace
