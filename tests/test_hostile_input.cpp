// Hostile numbers, names, pastes and coded data: each way a value gets in keeps to the
// ranges of the measure table, names keep to their length limit, pasting many components
// of one name renames them all the way the one-by-one search did, and coded data stops at
// the limit of what a project of its size holds.
#include "kivo_test.h"
#include "stream_fixtures.h"

#include "core/kideinterface_compression.h"
#include "kvcore/components/kvband.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvcmhuff.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kverror.h"
#include "kvcore/kvfiler.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvpropedit.h"
#include "kvcore/kvstream.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <malloc.h>
#include <string>

namespace {

// These two feed the tests a value that is too large and one that isn't a number. NaN compares
// false with everything, so a range check has to be written to fail for it.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The whole project as bytes. Tests take one save before and one after a refused load and compare
// them byte for byte, which stands in for comparing every property.
QByteArray Save(TKivoProjectManager &pm) {
  TMemoryStream out;
  pm.SaveToStream(out);
  return out.ToByteArray();
}

// A failed load throws out of here. Tests that expect a refusal go through LoadError or
// EXPECT_THROW; in the others the exception fails the test.
void Load(TKivoProjectManager &pm, const QByteArray &bytes) {
  TReadOnlyMemoryStream in(bytes.constData(), bytes.size());
  pm.LoadFromStream(in);
}

// Returns the message of the refusal, or an empty string when the load went through. An exception
// of another type isn't caught here, so it fails the test instead of passing for a refusal.
QString LoadError(TKivoProjectManager &pm, const QByteArray &bytes) {
  try {
    Load(pm, bytes);
  } catch (const EKivoError &e) {
    return e.Message();
  }
  return QString();
}

// A project with one page holding a text, a rectangle and a region.
struct Shapes {
  // The pointers below are borrowed: Add moves each component into the page, and they are usable
  // while the tree built here stands. After a successful load a test looks components up again
  // instead of reading these.
  TKivoProjectManager pm;
  TKivoPage *page;
  TKivoText *text;
  TKivoRectangle *rect;
  TKivoRegion *region;

  Shapes() {
    pm.SetNameQuiet(QStringLiteral("KivoProject"));
    page = pm.NewReport()->NewPage();
    text = Add<TKivoText>(QStringLiteral("Text1"));
    rect = Add<TKivoRectangle>(QStringLiteral("Rectangle1"));
    region = Add<TKivoRegion>(QStringLiteral("Region1"));
  }
  template <class T> T *Add(const QString &name) {
    // The name and the owner are set before the component is moved into the page. The downcast
    // holds because the object was created as T a line earlier.
    auto c = CreateKivo<T>();
    c->SetNameQuiet(name);
    c->SetOwner(page);
    return static_cast<T *>(page->InsertChild(std::move(c)));
  }
};

class HostileInputTest : public KivoTest {};

// ---------------------------------------------------------------------------------------
// Numbers

TEST_F(HostileInputTest, TheMeasureTableHasTheRangesTheViewCanShow) {
  using enum TKivoMeasure;
  EXPECT_EQ(KivoMeasureRange(kmPosition).Min, -1000);
  EXPECT_EQ(KivoMeasureRange(kmPosition).Max, 1000);
  EXPECT_EQ(KivoMeasureRange(kmSize).Min, 0);
  EXPECT_EQ(KivoMeasureRange(kmSize).Max, 1000);
  EXPECT_EQ(KivoMeasureRange(kmFontSize).Min, 1);
  EXPECT_EQ(KivoMeasureRange(kmFontSize).Max, 1638);
  EXPECT_EQ(KivoMinZoom, KivoMeasureRange(kmZoom).Min);
  EXPECT_EQ(KivoMaxZoom, KivoMeasureRange(kmZoom).Max);
  // Two hundred nested levels at the far end, at the highest zoom, still fit the 32-bit
  // device coordinates the view rounds to.
  const double worst = 200 * (KivoMeasureRange(kmPosition).Max + KivoMeasureRange(kmSize).Max) * 96 * KivoMaxZoom / 100;
  // With the bounds checked above this is 200 * 2,000 * 96 = 38,400,000, times KivoMaxZoom / 100.
  // The highest zoom could go up to about 5,592 before the product passed 2,147,483,647, so
  // raising a range or the zoom has to keep this check in mind.
  EXPECT_LT(worst, static_cast<double>(std::numeric_limits<int>::max()));
  // kmNone is in the list on purpose: a number without a declared measure still has to be finite.
  for (auto m : {kmNone, kmPosition, kmSize, kmLineWidth, kmFontSize, kmZoom, kmUnitsFactor}) {
    EXPECT_FALSE(KivoInRange(m, NaN));
    EXPECT_FALSE(KivoInRange(m, Inf));
    EXPECT_FALSE(KivoInRange(m, -Inf));
  }
}

TEST_F(HostileInputTest, PublishedNumbersDeclareWhatTheyMeasure) {
  using enum TKivoMeasure;
  // A property that lost its measure would load, edit and clamp without its range. This table ties
  // the published names to their measures, and the range tests below rely on that link through
  // prop->Measure.
  const struct {
    const TKivoClassInfo *cls;
    const char *prop;
    TKivoMeasure measure;
  } cases[] = {
      {TKivoText::StaticClass(), "Left", kmPosition},       {TKivoText::StaticClass(), "Top", kmPosition},
      {TKivoText::StaticClass(), "Width", kmSize},          {TKivoText::StaticClass(), "Height", kmSize},
      {TKivoPage::StaticClass(), "Width", kmSize},          {TKivoPage::StaticClass(), "MarginLeft", kmPosition},
      {TKivoFont::StaticClass(), "Size", kmFontSize},       {TKivoFrame::StaticClass(), "Width", kmLineWidth},
      {TKivoRectangle::StaticClass(), "LineWidth", kmLineWidth}, {TKivoRectangle::StaticClass(), "CornerRadius", kmSize},
      {TKivoRegion::StaticClass(), "ColumnSpacing", kmSize}, {TKivoProjectManager::StaticClass(), "UnitsFactor", kmUnitsFactor},
  };
  for (const auto &c : cases) {
    const TKivoPropInfo *p = c.cls->FindProperty(QLatin1String(c.prop));
    // Stops at the first missing property, since p is read on the next line.
    ASSERT_NE(p, nullptr) << c.prop;
    EXPECT_EQ(p->Measure, c.measure) << c.cls->ClassName().toStdString() << "." << c.prop;
  }
}

// One row drives the three RangeTest tests: the reader, the editor and the setter. The name
// becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct RangeCase {
  const char *name;
  // The component and property of the sample the value goes into.
  std::function<TKivoPersistent *(Shapes &)> target;
  const char *prop;
  // Has to lie outside the range of the property, on the side the row means to test: the setter
  // test expects the minimum when it is below the range and the maximum otherwise.
  double bad;
  // The complete text the editor raises. The reader's message contains the same text after its own
  // prefix, so one string serves both tests.
  const char *message;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const RangeCase &c, std::ostream *os) { *os << c.name; }

// The target may be the project itself, a component, or an object inside one such as a font or a
// frame, which is why the lambdas return the common base.
const RangeCase RangeCases[] = {
    {"LeftFarAway", [](Shapes &s) { return s.text; }, "Left", 1e9, "Left must be between -1,000 and 1,000 inches"},
    {"TopFarAway", [](Shapes &s) { return s.text; }, "Top", -1e17, "Top must be between -1,000 and 1,000 inches"},
    {"NegativeWidth", [](Shapes &s) { return s.text; }, "Width", -5, "Width must be between 0 and 1,000 inches"},
    {"NegativeHeight", [](Shapes &s) { return s.rect; }, "Height", -2, "Height must be between 0 and 1,000 inches"},
    {"PageABillionInchesWide", [](Shapes &s) { return s.page; }, "Width", 1e9, "Width must be between 0 and 1,000 inches"},
    {"MarginBeyondThePage", [](Shapes &s) { return s.page; }, "MarginLeft", 5000, "MarginLeft must be between -1,000 and 1,000 inches"},
    {"FontSizeZero", [](Shapes &s) { return &s.text->Font(); }, "Size", 0, "Size must be between 1 and 1,638 points"},
    {"FontSizeHuge", [](Shapes &s) { return &s.text->Font(); }, "Size", 1e6, "Size must be between 1 and 1,638 points"},
    {"FrameWidthHuge", [](Shapes &s) { return &s.text->Frame(); }, "Width", 1e9, "Width must be between 0 and 100"},
    {"LineWidthNegative", [](Shapes &s) { return s.rect; }, "LineWidth", -1, "LineWidth must be between 0 and 100"},
    {"CornerRadiusHuge", [](Shapes &s) { return s.rect; }, "CornerRadius", 1e12, "CornerRadius must be between 0 and 1,000 inches"},
    {"ColumnSpacingHuge", [](Shapes &s) { return s.region; }, "ColumnSpacing", 2e3, "ColumnSpacing must be between 0 and 1,000 inches"},
    {"UnitsFactorTiny", [](Shapes &s) { return &s.pm; }, "UnitsFactor", 1e-300, "UnitsFactor must be between 1 and 100 units per inch"},
};

class RangeTest : public KivoTest, public testing::WithParamInterface<RangeCase> {};

// The stream holds the bad number where a marker value stood; loading it fails with the
// range in the message and leaves the loaded project as it was.
TEST_P(RangeTest, TheReaderRefusesTheNumberAndKeepsTheLoadedProject) {
  const RangeCase &c = GetParam();
  Shapes src;
  TKivoPersistent *obj = c.target(src);
  const TKivoPropInfo *prop = obj->ClassType()->FindProperty(QLatin1String(c.prop));
  ASSERT_NE(prop, nullptr);
  // 3 + 1/1024 has an exact binary form, so the bytes in the stream are the bytes ReplaceDouble is
  // asked to look for; a decimal such as 3.1 would be rounded on any pass through a narrower type.
  constexpr double marker = 1.0 / 1024 + 3; // in every range and in no default
  prop->SetFloat(obj, marker);
  const QByteArray good = Save(src.pm);
  // The bad number is put in by patching saved bytes because SetFloat would clamp it first, as the
  // setter test shows, and the stream would then hold a legal value.
  const QByteArray bad = ReplaceDouble(good, marker, c.bad);
  ASSERT_FALSE(bad.isEmpty());

  // A second project takes the load, so that its state before and after can be compared without
  // the marker that src now carries.
  Shapes loaded;
  const QByteArray before = Save(loaded.pm);
  const QString message = LoadError(loaded.pm, bad);
  // The start and the range text are checked apart, which leaves the reader free to put more
  // detail between them.
  EXPECT_TRUE(message.startsWith(QLatin1String("Damaged project stream: "))) << message.toStdString();
  EXPECT_TRUE(message.contains(QLatin1String(c.message))) << message.toStdString();
  EXPECT_EQ(Save(loaded.pm), before);
  // A load that throws still has to leave the busy state, or the project would go on looking as if
  // it were loading.
  EXPECT_FALSE(loaded.pm.Busy());
  // The marker itself loads.
  Load(loaded.pm, good);
}

// Typed into the panel, the number is refused by the core's editor with the same range,
// and the property keeps its value.
TEST_P(RangeTest, TheEditorRefusesTheNumberNamingTheRange) {
  const RangeCase &c = GetParam();
  Shapes s;
  TKivoPersistent *obj = c.target(s);
  const TKivoPropInfo *prop = obj->ClassType()->FindProperty(QLatin1String(c.prop));
  const double old = prop->GetFloat(obj);
  std::unique_ptr<TKivoPropertyEditor> editor = CreatePropertyEditor(prop, {obj});
  try {
    // Seventeen significant digits are enough to bring any double back unchanged, so the editor
    // parses the very value in the row; -1e17 is typed as "-1e+17".
    editor->SetValue(QString::number(c.bad, 'g', 17));
    ADD_FAILURE() << "accepted " << c.bad;
  } catch (const EKivoError &e) {
    // Compared in full, since the editor raises the range text without the prefix the reader adds.
    EXPECT_EQ(e.Message(), QLatin1String(c.message));
  }
  EXPECT_EQ(prop->GetFloat(obj), old);
}

// Through the setters (toolbars, mouse, code) the number is brought into the range.
TEST_P(RangeTest, TheSetterClampsIntoTheRange) {
  const RangeCase &c = GetParam();
  Shapes s;
  TKivoPersistent *obj = c.target(s);
  const TKivoPropInfo *prop = obj->ClassType()->FindProperty(QLatin1String(c.prop));
  const TKivoMeasureRange &r = KivoMeasureRange(prop->Measure);
  prop->SetFloat(obj, c.bad);
  // For example, Left set to 1e9 becomes 1000, Width set to -5 becomes 0, and Size set to 0
  // becomes 1.
  EXPECT_EQ(prop->GetFloat(obj), c.bad < r.Min ? r.Min : r.Max);
  const double kept = prop->GetFloat(obj);
  prop->SetFloat(obj, NaN);
  const double afterNaN = prop->GetFloat(obj);
  EXPECT_TRUE(afterNaN == kept || afterNaN == 0) << "a value that is no number leaves the old one or none";
  // Zero is no way out for Size and UnitsFactor, whose ranges start at 1: with this check, NaN can
  // only leave them at the value they had.
  EXPECT_TRUE(KivoInRange(prop->Measure, afterNaN));
}

// The generator replaces the running index with the row's name, giving test names such as
// Numbers/RangeTest.TheSetterClampsIntoTheRange/LeftFarAway.
INSTANTIATE_TEST_SUITE_P(Numbers, RangeTest, testing::ValuesIn(RangeCases),
                         [](const testing::TestParamInfo<RangeCase> &info) { return std::string(info.param.name); });

TEST_F(HostileInputTest, TheBoundsThemselvesAreAcceptedEverywhere) {
  Shapes src;
  // Left and height sit on their minimum, top and width on their maximum, so one call covers both
  // ends of both ranges. A comparison written as strictly less or greater would fail here.
  src.text->SetBounds(-1000, 1000, 1000, 0);
  src.text->Font().SetSize(1638);
  src.rect->SetLineWidth(100);
  const QByteArray bytes = Save(src.pm);
  Shapes loaded;
  Load(loaded.pm, bytes);
  // The text is found by its path in the loaded tree; loaded.text dates from before the load.
  auto *text = dynamic_cast<TKivoText *>(loaded.pm.FindKivoComponent(QStringLiteral("Page1.Text1")));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Left(), -1000);
  EXPECT_EQ(text->Top(), 1000);
  EXPECT_EQ(text->Width(), 1000);
  EXPECT_EQ(text->Font().Size(), 1638);

  const TKivoPropInfo *width = TKivoText::StaticClass()->FindProperty(QStringLiteral("Width"));
  std::unique_ptr<TKivoPropertyEditor> editor = CreatePropertyEditor(width, {text});
  editor->SetValue(QStringLiteral("1000"));
  EXPECT_EQ(text->Width(), 1000);
  // Zero is a legal size, so the editor must take it just as it takes 1000.
  editor->SetValue(QStringLiteral("0"));
  EXPECT_EQ(text->Width(), 0);
}

TEST_F(HostileInputTest, EditorsRefuseNumbersThatAreNoNumbers) {
  Shapes s;
  const TKivoPropInfo *left = TKivoText::StaticClass()->FindProperty(QStringLiteral("Left"));
  std::unique_ptr<TKivoPropertyEditor> editor = CreatePropertyEditor(left, {s.text});
  // "1e400" is well formed but too large for a double, and the empty string must not be read as
  // zero. All six are refused as not being numbers, before any range comes into it.
  for (const char *text : {"nan", "inf", "-inf", "1e400", "", "one"}) {
    try {
      editor->SetValue(QLatin1String(text));
      ADD_FAILURE() << "accepted " << text;
    } catch (const EKivoError &e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String("is not a valid floating point value"))) << e.Message().toStdString();
    }
  }
  EXPECT_EQ(s.text->Left(), 0);
}

TEST_F(HostileInputTest, SeveralInstancesChangeTogetherOrNotAtAll) {
  Shapes s;
  // The widths differ, so a change that reached just one of the two, or copied one to the other,
  // would show below.
  s.text->SetWidth(2);
  s.rect->SetWidth(3);
  // Width is looked up on the class both share, because one editor changes a text and a rectangle
  // through the same property description.
  const TKivoPropInfo *width = TKivoControl::StaticClass()->FindProperty(QStringLiteral("Width"));
  std::unique_ptr<TKivoPropertyEditor> editor = CreatePropertyEditor(width, {s.text, s.rect});
  EXPECT_THROW(editor->SetValue(QStringLiteral("1e9")), EKivoError);
  EXPECT_EQ(s.text->Width(), 2);
  EXPECT_EQ(s.rect->Width(), 3);
}

TEST_F(HostileInputTest, TheRangeMessageIsTranslatedAndFollowsTheLocale) {
  const TTransFunc saved = Trans;
  // Just the sentence and the unit are looked up here; other text comes back unchanged. The
  // property name is passed in as "Breite" and the numbers are grouped by the locale, which is why
  // 1000 appears as 1.000.
  Trans = [](const QString &t) {
    if (t == QLatin1String("%1 must be between %2 and %3 %4"))
      return QStringLiteral("%1 muss zwischen %2 und %3 %4 liegen");
    if (t == QLatin1String("inches"))
      return QStringLiteral("Zoll");
    return t;
  };
  // A default-constructed QLocale is a copy of the current default, so it has to be taken before
  // setDefault changes it.
  const QLocale oldLocale;
  QLocale::setDefault(QLocale(QLocale::German));
  const QString message = KivoRangeMessage(QStringLiteral("Breite"), TKivoMeasure::kmSize);
  // The locale and Trans are global to the process. Both are put back before the check, so later
  // tests get the English messages they compare with.
  QLocale::setDefault(oldLocale);
  Trans = saved;
  EXPECT_EQ(message, QStringLiteral("Breite muss zwischen 0 und 1.000 Zoll liegen"));
}

TEST_F(HostileInputTest, RoundingSaturatesInsteadOfOverflowing) {
  // Halves go to the even neighbour: 2.5 gives 2 and -3.5 gives -4.
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(-3.5), -4);
  EXPECT_EQ(Trunc(-3.7), -3);
  // The largest 64-bit integer is about 9.22e18. The bounds of 9e18 accept any result close to the
  // end of the range and catch a wrap to the opposite sign; NaN has no nearest integer and becomes
  // 0.
  EXPECT_GT(Round(1e30), 9'000'000'000'000'000'000LL);
  EXPECT_LT(Round(-Inf), -9'000'000'000'000'000'000LL);
  EXPECT_EQ(Round(NaN), 0);
  EXPECT_GT(Trunc(Inf), 9'000'000'000'000'000'000LL);
  EXPECT_EQ(Trunc(NaN), 0);
}

// ---------------------------------------------------------------------------------------
// Names

TEST_F(HostileInputTest, NamesOfTheLimitLoadAndLongerOnesAreRefused) {
  const QString atLimit(KivoMaxNameLength, QLatin1Char('N'));
  const struct {
    const char *what;
    int length;
    bool loads;
  } cases[] = {{"at the limit", static_cast<int>(KivoMaxNameLength), true},
               {"one more", static_cast<int>(KivoMaxNameLength) + 1, false},
               {"ten megabytes", 10 * 1024 * 1024, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Shapes src;
    // SetNameQuiet takes a name of any length, whereas SetName refuses long ones. That is how a
    // project with an oversized name can be saved at all, leaving the reader as the one to refuse
    // it.
    src.page->SetNameQuiet(QString(c.length, QLatin1Char('P')));
    const QByteArray bytes = Save(src.pm);
    Shapes loaded;
    const QByteArray before = Save(loaded.pm);
    const QString message = LoadError(loaded.pm, bytes);
    if (c.loads) {
      EXPECT_EQ(message, QString());
      EXPECT_EQ(loaded.pm.GetReport(0)->GetPage(0)->Name().size(), c.length);
    } else {
      // The message gives the length and leaves the name out, so the ten-megabyte case yields a
      // short line with 10485760 in it.
      EXPECT_EQ(message, QStringLiteral("Damaged project stream: a component name of %1 characters").arg(c.length));
      EXPECT_EQ(Save(loaded.pm), before);
    }
  }
}

TEST_F(HostileInputTest, LongClassAndPropertyNamesAreRefusedWithoutQuotingThem) {
  Shapes src;
  QByteArray bytes = Save(src.pm);
  // The class name of the text, stored once in the name table, made 300 characters long.
  const QByteArray name("TKivoText");
  // Looking for the length byte together with the name, 9 followed by TKivoText, finds the stored
  // entry and not the same letters inside a longer name.
  const qsizetype at = bytes.indexOf(QByteArray(1, char(name.size())) + name);
  ASSERT_GE(at, 0);
  // The length is stored in groups of seven bits, lowest first, with the high bit set when another
  // follows: 300 = 44 + 2 * 128, so the bytes are 44 + 128 = 0xAC and 0x02. The old entry of one
  // length byte and nine letters is replaced whole, which keeps the rest of the stream in step.
  bytes.replace(at, name.size() + 1, QByteArray("\xAC\x02", 2) + QByteArray(300, 'T'));
  Shapes loaded;
  EXPECT_EQ(LoadError(loaded.pm, bytes), QStringLiteral("Damaged project stream: a class or property name of 300 characters"));
}

TEST_F(HostileInputTest, SetNameRefusesNamesBeyondTheLimit) {
  Shapes s;
  s.text->SetName(QString(KivoMaxNameLength, QLatin1Char('a')));
  EXPECT_EQ(s.text->Name().size(), KivoMaxNameLength);
  try {
    // The refused name uses another letter, so the last check would notice even a copy cut down to
    // 255 characters.
    s.text->SetName(QString(KivoMaxNameLength + 1, QLatin1Char('b')));
    ADD_FAILURE() << "a name beyond the limit was taken";
  } catch (const EKivoError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("A name can have at most 255 characters; this one has 256"));
  }
  EXPECT_EQ(s.text->Name(), QString(KivoMaxNameLength, QLatin1Char('a')));
}

// ---------------------------------------------------------------------------------------
// Paste

// The clipboard bytes of n rectangles all named name, as the designer copies them.
QByteArray Clip(int n, const QString &name) {
  TMemoryStream clip;
  TStreamHelper h(clip);
  TKivoWriter writer(h);
  // The count comes first and Paste reads it back before it creates the reader. The one rectangle
  // is then written n times, which gives n components with identical names.
  h.WriteIndex(n);
  TKivoRectangle r;
  r.SetNameQuiet(name);
  for (int i = 0; i < n; ++i)
    writer.WriteComponent(&r, true);
  return clip.ToByteArray();
}

QStringList Paste(TKivoProjectManager &pm, TKivoPage *page, const QByteArray &bytes) {
  TReadOnlyMemoryStream in(bytes.constData(), bytes.size());
  TStreamHelper h(in);
  const std::int32_t count = h.ReadCount(3);
  TKivoReader reader(h, &pm, true, true);
  QStringList names;
  // The name is taken from the component that ReadComponent returns, after any renaming, so the
  // list shows the final names in reading order.
  for (std::int32_t i = 0; i < count; ++i)
    names << reader.ReadComponent(page, page)->Name();
  // Called once after the last component, when no later one can be the target of a reference still
  // waiting.
  pm.FreeForwardRefs();
  return names;
}

TEST_F(HostileInputTest, ManySameNamedPastesTakeTheFreeNumbersInOrder) {
  Shapes s;
  // Rectangle1 is taken; make gaps at 3 and 5.
  s.Add<TKivoRectangle>(QStringLiteral("Rectangle3"));
  // The lower-case spelling must block Rectangle5 as well, since names that differ just in case
  // count as equal.
  s.Add<TKivoRectangle>(QStringLiteral("rectangle5"));
  // With 1, 3 and 5 taken, the first two pastes get 2 and 4 and the other 9,998 run from 6 on, so
  // the last is 6 + 9,997 = 10003.
  const QStringList names = Paste(s.pm, s.page, Clip(10000, QStringLiteral("Rectangle1")));
  ASSERT_EQ(names.size(), 10000);
  EXPECT_EQ(names.mid(0, 4), (QStringList{QStringLiteral("Rectangle2"), QStringLiteral("Rectangle4"),
                                          QStringLiteral("Rectangle6"), QStringLiteral("Rectangle7")}));
  EXPECT_EQ(names.back(), QStringLiteral("Rectangle10003"));
  // Names go in as lower case, and the three rectangles and other components that were there
  // before are included. Two children with equal names would make the set smaller than the child
  // count.
  QSet<QString> all;
  for (const auto &c : s.page->Children())
    all.insert(c->Name().toLower());
  EXPECT_EQ(all.size(), s.page->ChildCount());
}

TEST_F(HostileInputTest, NamesOfOtherBasesAndOtherPagesKeepTheirOwnCount) {
  Shapes s;
  TKivoPage *second = s.pm.GetReport(0)->NewPage();
  EXPECT_EQ(Paste(s.pm, s.page, Clip(2, QStringLiteral("Rectangle1"))),
            (QStringList{QStringLiteral("Rectangle2"), QStringLiteral("Rectangle3")}));
  EXPECT_EQ(Paste(s.pm, s.page, Clip(1, QStringLiteral("Text1"))), QStringList{QStringLiteral("Text2")});
  // The second page has no Rectangle1 yet, so the first paste keeps its name; the numbers used on
  // the first page don't carry over.
  EXPECT_EQ(Paste(s.pm, second, Clip(2, QStringLiteral("Rectangle1"))),
            (QStringList{QStringLiteral("Rectangle1"), QStringLiteral("Rectangle2")}));
}

TEST_F(HostileInputTest, ARenamedLongNameStaysWithinTheLimit) {
  Shapes s;
  const QString longName(KivoMaxNameLength, QLatin1Char('R'));
  // The name fills the limit and ends in no digit. A number can't simply be appended, so the
  // renaming has to shorten the name to make room for it and still find three different results.
  s.Add<TKivoRectangle>(longName);
  const QStringList names = Paste(s.pm, s.page, Clip(3, longName));
  ASSERT_EQ(names.size(), 3);
  for (const QString &n : names) {
    EXPECT_LE(n.size(), KivoMaxNameLength);
    EXPECT_NE(n, longName);
  }
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 3);
}

// ---------------------------------------------------------------------------------------
// Coded data

TEST_F(HostileInputTest, TheCoderStopsAtItsLimitWithinOneBuffer) {
  // The callbacks are plain function pointers, so the lambdas can't capture anything and share
  // their state through statics. These outlive the call and are reset before each run.
  static QByteArray packed;
  static qsizetype at;
  static std::int64_t written;
  // The coded data starts after seven bytes, the last of which names the method; Decompress takes
  // the coded part alone.
  packed = MakeBombProject(64 * 1024).mid(7);
  at = 0;
  written = 0;
  const TKivoCoderReadProc read = [](void *buffer, std::uint16_t count) -> std::uint16_t {
    // Near the end this hands out what is left and then 0, which is how the decoder learns that
    // the input has run out.
    const auto n = static_cast<std::uint16_t>(std::min<qsizetype>(count, packed.size() - at));
    std::memcpy(buffer, packed.constData() + at, n);
    at += n;
    return n;
  };
  const TKivoCoderWriteProc write = [](const void *, std::uint16_t count) -> std::uint16_t {
    written += count;
    return count;
  };
  try {
    Decompress(8, 13, read, write, 1'000'000);
    ADD_FAILURE() << "the bomb unpacked";
  } catch (const EKivoError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("The compressed data unpacks to more than 1000000 bytes"));
  }
  EXPECT_LE(written, 1'000'000);
  // The check may stop up to one buffer early, so the output has to end between 934,464 and
  // 1,000,000 bytes. The lower bound rules out a decoder that refuses before it has written
  // anything.
  EXPECT_GT(written, 1'000'000 - 0x10000);
  // Without a limit the same data runs until the input ends.
  at = 0;
  written = 0;
  // This call throws too, but because the input ends. The count shows that the first run was
  // stopped by its limit: the same bytes yield more than sixty times as much.
  EXPECT_THROW(Decompress(8, 13, read, write), EKivoError);
  EXPECT_GT(written, 60'000'000);
}

TEST_F(HostileInputTest, TheStreamCallbacksPassTheDestinationsLimitOn) {
  const QByteArray data(300000, 'x');
  TMemoryStream plain(data);
  TMemoryStream packed;
  KideCompressStream(2, plain, packed);
  // Method 0 gets the plain data and method 2 the packed data. The limit must hold for both, since
  // an uncoded copy could outgrow the destination just as well.
  for (std::uint8_t method : {std::uint8_t(0), std::uint8_t(2)}) {
    SCOPED_TRACE(int(method));
    TMemoryStream source(method == 0 ? data : packed.ToByteArray());
    TMemoryStream dest;
    dest.SetMaxSize(100000);
    try {
      KideUncompressStream(method, source, dest);
      ADD_FAILURE() << "passed the limit";
    } catch (const EKivoError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("The compressed data unpacks to more than 100000 bytes"));
    }
    EXPECT_LE(dest.Size(), 100000);
    // Exactly enough room is enough.
    source.SetPosition(0);
    TMemoryStream roomy;
    // The limit is inclusive: 300,000 bytes fit into a stream limited to 300,000.
    roomy.SetMaxSize(data.size());
    KideUncompressStream(method, source, roomy);
    EXPECT_EQ(roomy.ToByteArray(), data);
  }
}

TEST_F(HostileInputTest, ABoundedMemoryStreamCutsWritesShortAndNeverReservesMore) {
  TMemoryStream m;
  m.SetMaxSize(10);
  // The stream itself doesn't throw. It takes the 10 bytes that fit out of 13 and reports that
  // number, then 0 once full; the helper below is what turns a short write into an error.
  EXPECT_EQ(m.Write("0123456789abc", 13), 10);
  EXPECT_EQ(m.Write("x", 1), 0);
  EXPECT_EQ(m.Size(), 10);
  TStreamHelper h(m);
  EXPECT_THROW(h.WriteByte(1), EKivoError) << "a helper write that does not fit raises";
}

class BombTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    // The procs are global, so the old ones are kept before the real callbacks go in and put back
    // in TearDown. Tests outside this fixture then run with whatever was set before.
    FSavedC = CompressStreamProc;
    FSavedU = UncompressStreamProc;
    InstallCompressionCallbacks();
  }
  void TearDown() override {
    CompressStreamProc = FSavedC;
    UncompressStreamProc = FSavedU;
    KivoTest::TearDown();
  }

private:
  TKivoCompressStreamProc FSavedC = nullptr, FSavedU = nullptr;
};

TEST_F(BombTest, ABombIsRefusedAtSixteenTimesItsSizeAndTheProjectStays) {
  const QByteArray bomb = MakeBombProject(1 << 20);
  Shapes loaded;
  const QByteArray before = Save(loaded.pm);
  // The wrapper below is a plain function pointer as well, hence the statics. Starting at -1 makes
  // the limit check fail if the load never calls it.
  static std::int64_t reached, limit;
  reached = limit = -1;
  const TKivoCompressStreamProc real = UncompressStreamProc;
  static TKivoCompressStreamProc inner;
  inner = real;
  UncompressStreamProc = [](std::uint8_t method, TStream &source, TStream &dest) {
    // Reads the limit the loader has put on the destination, before any data is unpacked into it.
    limit = dest.MaxSize();
    try {
      inner(method, source, dest);
    } catch (...) {
      // Notes how far the output had got, then passes the same exception on, so the loader handles
      // the refusal as it would without the wrapper.
      reached = dest.Size();
      throw;
    }
  };
  const QString message = LoadError(loaded.pm, bomb);
  UncompressStreamProc = real;
  const std::int64_t coded = bomb.size() - 7;
  // The allowance is worked out from the coded part alone, without the seven bytes before it.
  EXPECT_EQ(limit, coded * KivoMaxPackRatio);
  EXPECT_LE(reached, limit);
  EXPECT_EQ(message, QStringLiteral("The compressed data unpacks to more than %1 bytes").arg(limit));
  EXPECT_EQ(Save(loaded.pm), before);
}

TEST_F(BombTest, EveryProjectTheWriterCodesLoadsAgain) {
  // Real content packs about 9 to 1 and stays coded; a page of one text repeated packs
  // far tighter than any reader accepts, so it goes out plain.
  const struct {
    const char *what;
    std::function<void(Shapes &)> fill;
    // The method expected in the stream, which may differ from the 2 that each case asks for.
    std::uint8_t method;
  } cases[] = {
      {"real content", [](Shapes &s) { FillNonDefault(s.text, s.text, &s.pm, 1); }, 2},
      {"a megabyte of one letter", [](Shapes &s) { s.text->SetText(QString(1 << 20, QLatin1Char('a'))); }, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Shapes src;
    c.fill(src);
    src.pm.SetCompressionMethod(2);
    const QByteArray bytes = Save(src.pm);
    // Byte 6 holds the method the writer settled on: 2 when the coded form is kept, 0 when it went
    // out plain.
    EXPECT_EQ(bytes[6], char(c.method));
    TKivoProjectManager back;
    // Both projects get the same name up front, so the comparison of the trees isn't about that.
    back.SetNameQuiet(src.pm.Name());
    Load(back, bytes);
    EXPECT_EQ(DifferingTrees(&src.pm, &back), QStringList());
  }
}

// ---------------------------------------------------------------------------------------
// Peak memory

long StatusKiB(const char *field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  // The field is passed with its colon. In a line like "VmRSS:   1234 kB", std::stol starts past
  // the character after the colon, skips further blanks and stops at the unit, giving 1234.
  const size_t n = std::strlen(field);
  while (std::getline(f, line))
    if (line.compare(0, n, field) == 0)
      return std::stol(line.substr(n + 1));
  return -1;
}

// How far the peak resident size rises above the resident size before fn; -1 when the
// kernel cannot reset the peak.
long PeakGrowthKiB(const std::function<void()> &fn) {
  // glibc raises the size from which it maps large blocks of their own each time such a
  // block is freed; after the tests that ran before, a growing buffer would then be copied
  // on the heap instead of remapped, and the peak would say more about them than about fn.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  {
    // On Linux, writing 5 here sets the process's peak resident size back to its current size. The
    // inner block closes the file, and so flushes Qt's buffered write, before the sizes are read.
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
      return -1;
  }
  // Read after the reset and right before fn, so memory that is already resident, the input
  // included, is subtracted from the peak.
  const long before = StatusKiB("VmRSS:");
  fn();
  return StatusKiB("VmHWM:") - before;
}

#if defined(__SANITIZE_ADDRESS__)
#define KIVO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested instead of joined with &&, because a compiler without __has_feature couldn't parse the
// call even where the first half is false.
#define KIVO_ASAN 1
#endif
#endif

TEST_F(BombTest, LoadingTakesLessThanTwentyTimesTheInputAtItsPeak) {
#ifdef KIVO_ASAN
  GTEST_SKIP() << "the address sanitizer keeps freed memory resident";
#endif
  // The inputs are built before any measuring starts, so the cost of making them isn't counted as
  // growth during the load.
  const struct {
    const char *what;
    QByteArray bytes;
    bool loads;
  } cases[] = {
      {"a coded bomb of one megabyte", MakeBombProject(1 << 20), false},
      {"the largest fixture", Save(*MakeLargeGadgetProject(10000)), true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TKivoProjectManager pm;
    const long kib = PeakGrowthKiB([&] {
      // Both outcomes are measured: a refused load may not use up the memory first and complain
      // afterwards.
      if (c.loads)
        Load(pm, c.bytes);
      else
        EXPECT_THROW(Load(pm, c.bytes), EKivoError);
    });
    if (kib < 0)
      GTEST_SKIP() << "the peak resident size cannot be reset here";
    // For an input of 1 MiB the bound is 20,480 KiB. The growth is turned into bytes as a double,
    // to be compared with twenty times the size of the input.
    EXPECT_LT(kib * 1024.0, 20.0 * c.bytes.size()) << kib << " KiB for " << c.bytes.size() << " bytes";
  }
}

} // namespace
