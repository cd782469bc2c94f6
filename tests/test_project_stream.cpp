// Streams: the helper's encodings, components with every kind of property, whole
// projects, paste, and what damaged input does.
#include "kivo_test.h"
#include "stream_fixtures.h"

#include "core/kideinterface.h"
#include "kvcore/kverror.h"
#include "kvcore/kvfiler.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QRandomGenerator>
#include <limits>

namespace {

QByteArray Save(TKivoProjectManager &pm) {
  TMemoryStream out;
  pm.SaveToStream(out);
  return out.ToByteArray();
}

void Load(TKivoProjectManager &pm, const QByteArray &bytes) {
  TReadOnlyMemoryStream in(bytes.constData(), bytes.size());
  pm.LoadFromStream(in);
}

// A project with a report of two pages, a global page and a data view; page 1 holds a
// gadget container with a child, and references crossing pages.
struct SampleProject {
  // The pointers below lead into the tree under pm. Loading another project into pm replaces that
  // tree, after which they may only be compared by address, as the page callback test does.
  TKivoProjectManager pm;
  TKivoReport *report;
  TKivoPage *page1, *page2;
  TKivoGlobalPage *global;
  TKivoDataObject *data;
  TTestGadget *outer, *inner;

  SampleProject() {
    pm.SetNameQuiet(QStringLiteral("KivoProject"));
    report = pm.NewReport();
    page1 = report->NewPage();
    page2 = report->NewPage();
    global = pm.NewGlobalPage();
    data = pm.NewDataObject();
    data->SetSQL(QStringLiteral("select * from customers"));
    outer = AddGadget(page1, page1, QStringLiteral("Outer"));
    // Inner's parent is Outer, but its owner is the page. The reference path follows the owner, so
    // the gadget is found as Page1.Inner and not through Outer.
    inner = AddGadget(page1, outer, QStringLiteral("Inner"));
    // Left, top, width and height, with Inner's position relative to Outer. The coordinate test
    // depends on these numbers: 1 + 0.25 = 1.25 and 2 + 0.5 = 2.5.
    outer->SetBounds(1, 2, 3, 4);
    inner->SetBounds(0.25, 0.5, 1, 1);
    // A reference to a component read later than the one holding it.
    outer->Link.Set(inner);
    TTestGadget *other = AddGadget(page2, page2, QStringLiteral("Other"));
    other->Link.Set(outer);
  }

  // InsertChild takes ownership, and the raw pointer it returns is what the tests keep. The
  // downcast holds because the component inserted is the gadget made here.
  static TTestGadget *AddGadget(TKivoPage *page, TKivoComponent *parent, const QString &name) {
    auto g = CreateKivo<TTestGadget>();
    g->SetNameQuiet(name);
    g->SetOwner(page);
    return static_cast<TTestGadget *>(parent->InsertChild(std::move(g)));
  }
};

class StreamTest : public KivoTest {};

} // namespace

TEST_F(StreamTest, HelperEncodingsRoundTrip) {
  TMemoryStream m;
  TStreamHelper w(m);
  // The values sit on both sides of the length steps of a code with 7 bits per byte: 127 is the
  // last to fit one byte, 128 needs two, 16383 is the last for two and 16384 needs three.
  const std::int64_t indexes[] = {0, 1, 127, 128, 16383, 16384, std::numeric_limits<std::int32_t>::max()};
  const std::int64_t int64s[] = {0, -1, 1, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
  for (auto v : indexes)
    w.WriteIndex(v);
  for (auto v : int64s)
    w.WriteInt64(v);
  w.WriteInteger(-123456789);
  // The top bit is set, so a reader that treated the 16 bits as signed would give -2 instead of
  // 65534.
  w.Write16(0xFFFE);
  w.WriteByte(0xAB);
  w.WriteDouble(-0.1);
  w.WriteString(QStringLiteral("Gr\u00fc\u00dfe \U0001F600"));
  w.WriteString(QString());
  // The length is given because the data starts with a zero byte; without it QByteArray would stop
  // there and hold nothing.
  w.WriteBytes(QByteArray("\0\1\2", 3));

  m.SetPosition(0);
  TStreamHelper r(m);
  for (auto v : indexes)
    EXPECT_EQ(r.ReadIndex(), v);
  for (auto v : int64s)
    EXPECT_EQ(r.ReadInt64(), v);
  EXPECT_EQ(r.ReadInteger(), -123456789);
  EXPECT_EQ(r.Read16(), 0xFFFE);
  EXPECT_EQ(r.ReadByte(), 0xAB);
  EXPECT_EQ(r.ReadDouble(), -0.1);
  EXPECT_EQ(r.ReadString(), QStringLiteral("Gr\u00fc\u00dfe \U0001F600"));
  EXPECT_TRUE(r.ReadString().isEmpty());
  EXPECT_EQ(r.ReadBytes(), QByteArray("\0\1\2", 3));
  // Nothing left over shows that the reads consumed as many bytes as were written. One more read
  // must then throw rather than return a zero.
  EXPECT_EQ(r.Remaining(), 0);
  EXPECT_THROW(r.ReadByte(), EKivoError);
}

TEST_F(StreamTest, HelperRefusesHostileLengths) {
  struct Case {
    const char *what;
    QByteArray bytes;
    std::function<void(TStreamHelper &)> read;
  };
  // The first string claims a length of 5 with only 3 bytes after it. FF FF FF FF 0F is
  // 4294967295, too big for a signed 32-bit index. FF FF FF 7F is 268435455, which fits an index,
  // but no bytes are left for that many items. The \x05 stands in a literal of its own because a,
  // b and c are hex digits and would join the escape.
  const Case cases[] = {
      {"string longer than the data", QByteArray("\x05" "abc", 4), [](TStreamHelper &h) { h.ReadString(); }},
      {"index with too many bytes", QByteArray("\xFF\xFF\xFF\xFF\xFF\x01", 6), [](TStreamHelper &h) { h.ReadIndex(); }},
      {"index above 2^31", QByteArray("\xFF\xFF\xFF\xFF\x0F", 5), [](TStreamHelper &h) { h.ReadIndex(); }},
      {"count no data can hold", QByteArray("\xFF\xFF\xFF\x7F", 4), [](TStreamHelper &h) { h.ReadCount(1); }},
      {"truncated integer", QByteArray("\1\2\3", 3), [](TStreamHelper &h) { h.ReadInteger(); }},
      {"int64 running past 10 bytes", QByteArray(11, '\xFF'), [](TStreamHelper &h) { h.ReadInt64(); }},
      {"bytes longer than the data", QByteArray("\x7F" "x", 2), [](TStreamHelper &h) { h.ReadBytes(); }},
  };
  for (const Case &c : cases) {
    TReadOnlyMemoryStream s(c.bytes.constData(), c.bytes.size());
    TStreamHelper h(s);
    EXPECT_THROW(c.read(h), EKivoError) << c.what;
  }
}

TEST_F(StreamTest, EveryPropertyKindSurvivesARoundTrip) {
  SampleProject src;
  FillNonDefault(src.outer, src.outer, &src.pm, 1);
  src.outer->Link.Set(src.inner);
  src.outer->Value = QVariant(3.25);
  const QByteArray bytes = Save(src.pm);

  TKivoProjectManager dst;
  dst.SetNameQuiet(src.pm.Name()); // the manager keeps its own name; the stream does not set it
  Load(dst, bytes);
  auto *outer = dynamic_cast<TTestGadget *>(dst.FindKivoComponent(QStringLiteral("Page1.Outer")));
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(DifferingProperties(src.outer, outer), QStringList());
  EXPECT_EQ(DifferingTrees(&src.pm, &dst), QStringList());
  // The forward reference resolved to the new tree, not the old one.
  EXPECT_EQ(outer->Link.Get(), dst.FindKivoComponent(QStringLiteral("Page1.Inner")));
  EXPECT_EQ(outer->Style.Weight, src.outer->Style.Weight);
  EXPECT_EQ(dst.ActiveReport(), dst.GetReport(0));
  EXPECT_EQ(dst.GetReport(0)->GetPage(0)->Child(0)->Owner(), dst.GetReport(0)->GetPage(0));
}

TEST_F(StreamTest, EveryRegisteredClassRoundTripsEveryProperty) {
  int checked = 0;
  for (const TKivoClassInfo *cls : RegisteredKivoClasses()) {
    // Abstract classes have no instances to save, and pages are left out because page1 itself is
    // filled and compared in each round.
    if (cls->IsAbstract() || !cls->InheritsFrom(TKivoControl::StaticClass()) || cls->InheritsFrom(TKivoPage::StaticClass()))
      continue;
    SampleProject src;
    std::unique_ptr<TKivoComponent> c = CreateKivoComponent(cls);
    c->SetNameQuiet(QStringLiteral("Probe"));
    c->SetOwner(src.page1);
    TKivoComponent *probe = src.page1->InsertChild(std::move(c));
    // The lookup of Page1.Probe further down works only as long as the fill leaves the names of
    // the probe and its page alone.
    FillNonDefault(probe, probe, &src.pm, 2);
    FillNonDefault(src.page1, src.page1, &src.pm, 3);
    const QByteArray bytes = Save(src.pm);

    TKivoProjectManager dst;
    Load(dst, bytes);
    TKivoComponent *back = dst.FindKivoComponent(QStringLiteral("Page1.Probe"));
    ASSERT_NE(back, nullptr) << cls->ClassName().toStdString();
    EXPECT_EQ(DifferingProperties(probe, back), QStringList()) << cls->ClassName().toStdString();
    EXPECT_EQ(DifferingProperties(src.page1, dst.GetReport(0)->GetPage(0)), QStringList());
    ++checked;
  }
  // Without this an empty registry, or a filter that skips everything, would pass.
  EXPECT_GT(checked, 0);
}

TEST_F(StreamTest, LargeProjectSavesLoadsAndSavesIdentically) {
  std::unique_ptr<TKivoProjectManager> large = MakeLargeGadgetProject(10000);
  TKivoProjectManager &pm = *large;
  const QByteArray first = Save(pm);
  TKivoProjectManager back;
  Load(back, first);
  const QByteArray second = Save(back);
  EXPECT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second);
  EXPECT_EQ(DifferingTrees(&pm, &back), QStringList());
}

TEST_F(StreamTest, DamagedStreamsLeaveThePreviousProject) {
  SampleProject src;
  const QByteArray good = Save(src.pm);

  TKivoProjectManager pm;
  pm.SetNameQuiet(QStringLiteral("KivoProject"));
  Load(pm, good);
  // Marks the project changed before the damaged loads, so that a failure which reset the flag
  // would show. Saving does not clear it, as the check after each Save in expectUnchanged relies
  // on.
  pm.SetDataChanged();
  const QByteArray before = Save(pm);

  auto expectUnchanged = [&](const QByteArray &bad, const std::string &what) {
    EXPECT_THROW(Load(pm, bad), EKivoError) << what;
    EXPECT_EQ(Save(pm), before) << what;
    EXPECT_TRUE(pm.DataChanged()) << what;
    EXPECT_FALSE(pm.Busy()) << what;
  };
  // Runs from the empty stream up to one byte short of the whole; the full length is left out
  // because it would load.
  for (int cut = 0; cut < good.size(); ++cut)
    expectUnchanged(good.left(cut), "truncated at " + std::to_string(cut));

  // Flipped bits either fail cleanly or load something; they never crash, and a
  // failure never touches the loaded project.
  QRandomGenerator rng(1234);
  // The fixed seed gives the same 2000 flips on every run. Only EKivoError is caught, so an
  // exception of another type fails the test.
  for (int i = 0; i < 2000; ++i) {
    QByteArray bad = good;
    const int pos = rng.bounded(static_cast<int>(bad.size()));
    bad[pos] = static_cast<char>(bad[pos] ^ (1 << rng.bounded(8)));
    TKivoProjectManager scratch;
    try {
      Load(scratch, bad);
    } catch (const EKivoError &) {
    }
  }
  // The header is 7 bytes: the signature KVPJ, a version of two bytes with the low one first, and
  // the compression method. Here the version is 2.
  expectUnchanged(QByteArray("KVPJ\x02\x00\x00", 7), "newer version");
  expectUnchanged(QByteArray("XXXX\x01\x00\x00", 7), "bad signature");
  expectUnchanged(good + QByteArray("junk"), "trailing data");
}

TEST_F(StreamTest, HeaderErrorsSayWhatIsWrong) {
  TKivoProjectManager pm;
  auto message = [&](const QByteArray &bytes) {
    try {
      Load(pm, bytes);
    } catch (const EKivoError &e) {
      return e.Message();
    }
    return QString();
  };
  EXPECT_TRUE(message(QByteArray("PK\3\4....", 8)).contains(QLatin1String("signature")));
  EXPECT_TRUE(message(QByteArray("KVPJ\x09\x00\x00", 7)).contains(QLatin1String("newer")));
  const TKivoCompressStreamProc saved = UncompressStreamProc;
  // Cleared so that the message for method 7 does not depend on a procedure installed earlier. The
  // old value goes back afterwards because the variable is global.
  UncompressStreamProc = nullptr;
  EXPECT_EQ(message(QByteArray("KVPJ\x01\x00\x07", 7)), QStringLiteral("Unknown compression method 7"));
  UncompressStreamProc = saved;
}

TEST_F(StreamTest, UnknownClassAndMisplacedComponentsAreRejected) {
  auto messageOf = [](const QByteArray &bytes) {
    TKivoProjectManager target;
    try {
      Load(target, bytes);
    } catch (const EKivoError &e) {
      EXPECT_EQ(target.ChildCount(), 0);
      return e.Message();
    }
    return QString();
  };
  SampleProject p;
  QByteArray unknown = Save(p.pm);
  // The new name has the same 11 letters, so the stored lengths stay right and the error comes
  // from looking up the class, not from a broken string.
  unknown.replace("TTestGadget", "TTestGadgex");
  EXPECT_EQ(messageOf(unknown), QStringLiteral("Unknown component class TTestGadgex"));

  // A control put straight into the project (bypassing every check on the way in).
  TKivoProjectManager odd;
  auto g = CreateKivo<TTestGadget>();
  g->SetNameQuiet(QStringLiteral("Stray"));
  odd.InsertChild(std::move(g));
  // Save runs outside the try in messageOf and has to succeed, so the refusal must come from
  // loading.
  EXPECT_TRUE(messageOf(Save(odd)).contains(QLatin1String("cannot be placed")));
}

TEST_F(StreamTest, PasteRenamesAndKeepsReferencesAmongCopies) {
  SampleProject src;
  TKivoComponent *other = src.page2->Child(0);
  src.inner->Link.Set(other); // a reference to something not copied

  TMemoryStream clip;
  TStreamHelper h(clip);
  TKivoWriter w(h);
  w.WriteComponent(src.outer, true);

  // Paste twice onto the same page: the second copy must not take the first's names.
  for (int round = 0; round < 2; ++round) {
    clip.SetPosition(0);
    TStreamHelper rh(clip);
    TKivoReader reader(rh, &src.pm, true, true);
    TKivoComponent *copy = reader.ReadComponent(src.page1, src.page1);
    src.pm.FreeForwardRefs();
    ASSERT_NE(copy, src.outer);
    EXPECT_NE(copy->Name(), QStringLiteral("Outer"));
    auto *copyOuter = static_cast<TTestGadget *>(copy);
    auto *copyInner = static_cast<TTestGadget *>(copy->Child(0));
    EXPECT_NE(copyInner->Name(), QStringLiteral("Inner"));
    EXPECT_EQ(copyOuter->Link.Get(), copyInner) << "reference among copies follows the copy";
    EXPECT_EQ(copyInner->Link.Get(), other) << "reference outside the copy stays";
    EXPECT_EQ(copyInner->Owner(), src.page1);
  }
  QStringList names;
  // Only the page's direct children are listed: Outer and its two copies. A repeated name would
  // shrink the list below ChildCount, which is 3.
  for (const auto &c : src.page1->Children())
    names << c->Name();
  names.removeDuplicates();
  EXPECT_EQ(names.size(), src.page1->ChildCount());
}

TEST_F(StreamTest, FailedPasteAddsNothing) {
  SampleProject src;
  TMemoryStream clip;
  TStreamHelper h(clip);
  TKivoWriter w(h);
  w.WriteComponent(src.outer, true);
  QByteArray bytes = clip.ToByteArray();
  const int before = src.page1->ChildCount();
  // Tries every third length from 1 up. Each prefix lacks the end of the component, so each read
  // must throw and leave the page with the children it had.
  for (int cut = 1; cut < bytes.size(); cut += 3) {
    TReadOnlyMemoryStream in(bytes.constData(), cut);
    TStreamHelper rh(in);
    TKivoReader reader(rh, &src.pm, true, true);
    EXPECT_THROW(reader.ReadComponent(src.page1, src.page1), EKivoError);
    EXPECT_EQ(src.page1->ChildCount(), before);
  }
  src.pm.FreeForwardRefs(); // references of the failed reads point at freed components
}

TEST_F(StreamTest, PagesOpenAndCloseThroughTheCallbackButNotWhileBusy) {
  // Static so that the callback below, a lambda without captures, can reach them. They outlive one
  // run of the test, hence the clear.
  static std::vector<std::pair<TKivoComponent *, bool>> calls;
  static TKivoProjectManager *pmSeen;
  calls.clear();
  const auto saved = OpenProjectItemProc;
  OpenProjectItemProc = [](TKivoComponent *item, bool open) {
    // Calls made while the manager is busy are not recorded, so opening or closing a page during
    // the load itself would show as a missing entry in the checks below.
    if (!pmSeen->Busy())
      calls.emplace_back(item, open);
  };
  {
    SampleProject p;
    pmSeen = &p.pm;
    p.report->LoadPage(p.page1);
    p.report->LoadPage(p.page1); // already open
    EXPECT_EQ(p.report->GetLoadedCount(), 1);
    EXPECT_EQ(p.report->GetLoaded(0), p.page1);
    const QByteArray bytes = Save(p.pm);
    calls.clear();
    Load(p.pm, bytes); // the old project's open page is closed first
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), std::make_pair(static_cast<TKivoComponent *>(p.page1), false));
    // The new project's active report opens its pages once it is in place.
    EXPECT_EQ(p.pm.GetReport(0)->GetLoadedCount(), p.pm.GetReport(0)->PageCount());
    EXPECT_EQ(calls.back(), std::make_pair(static_cast<TKivoComponent *>(p.pm.GetReport(0)->GetPage(1)), true));
    // This and the next line must come before the end of the block, where p is destroyed: a
    // callback from there would otherwise look at a manager that is going away.
    pmSeen = nullptr;
    OpenProjectItemProc = saved;
  }
}

TEST_F(StreamTest, NestedControlsUseParentRelativeCoordinates) {
  SampleProject p;
  const TKivoRect r = p.inner->AbsoluteRect();
  EXPECT_DOUBLE_EQ(r.Left, 1.25);
  EXPECT_DOUBLE_EQ(r.Top, 2.5);
  EXPECT_DOUBLE_EQ(r.Width(), 1);
  EXPECT_EQ(p.inner->ReferencePath(), QStringLiteral("Page1.Inner"));
  // Lookup ignores case. A path whose page does not exist gives null rather than falling back to
  // an Inner elsewhere.
  EXPECT_EQ(p.pm.FindKivoComponent(QStringLiteral("page1.inner")), p.inner);
  EXPECT_EQ(p.pm.FindKivoComponent(QStringLiteral("GlobalPage1")), p.global);
  EXPECT_EQ(p.pm.FindKivoComponent(QStringLiteral("Page9.Inner")), nullptr);
}

TEST_F(StreamTest, DeletedTargetsReadAsNil) {
  SampleProject p;
  EXPECT_EQ(p.outer->Link.Get(), p.inner);
  p.pm.DeleteItem(p.inner);
  EXPECT_EQ(p.outer->Link.Get(), nullptr);
  EXPECT_TRUE(p.pm.DataChanged());
}

TEST_F(StreamTest, CompressedProjectsRoundTripAndRefuseDamage) {
  // Both procedures are global and InstallKideInterface may replace them, so they are kept here
  // and put back at the end.
  const auto savedC = CompressStreamProc, savedU = UncompressStreamProc;
  InstallKideInterface();
  SampleProject src;
  FillNonDefault(src.outer, src.outer, &src.pm, 4);
  src.pm.SetCompressionMethod(2);
  const QByteArray packed = Save(src.pm);
  // Offset 6 is the byte after the 4-byte signature and the 2-byte version.
  EXPECT_EQ(packed[6], '\x02');

  TKivoProjectManager dst;
  dst.SetNameQuiet(src.pm.Name());
  Load(dst, packed);
  EXPECT_EQ(DifferingTrees(&src.pm, &dst), QStringList());
  EXPECT_EQ(dst.CompressionMethod(), 2) << "a project is saved the way it came";

  const QByteArray before = Save(dst);
  // Starts at 7, a whole header with no data after it, so the failures come from the packed body
  // and not from a cut header.
  for (int cut = 7; cut < packed.size(); cut += 5) {
    EXPECT_THROW(Load(dst, packed.left(cut)), EKivoError);
    EXPECT_EQ(Save(dst), before);
  }
  CompressStreamProc = savedC;
  UncompressStreamProc = savedU;
}
