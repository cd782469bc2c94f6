// The designer's selection: the update bracket of the property panel, the top list,
// delete with Undo Delete (the edit stack's undo of a deletion), copy and paste through the "KIVO Component" clipboard
// format, the paste target, the walk and the navigation.

#include "kivo_test.h"

#include "context/kideclipboardformat.h"
#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerpips.h"
#include "context/kidedesignerprefs.h"
#include "designer/kidedesignerselection.h"
#include "designer/kidedesignerview.h"
#include "kvcore/components/kvcomponents.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace {

// A container whose willingness to take children a test can withdraw.
class TDsgSelBox : public TKivoControl {
  KIVO_CLASS(TDsgSelBox)
public:
  // Static, so a test can turn a box already on the page. It is shared by all boxes, and the
  // fixture sets it back to true before and after a test.
  static inline bool Accepting = true;
  // The null check comes before the class is asked anything. Controls are welcome except pages,
  // though a page too is asked about by class.
  bool AcceptsChild(const TKivoClassInfo *cls) const override {
    return Accepting && cls && cls->InheritsFrom(TKivoControl::StaticClass()) && !cls->InheritsFrom(TKivoPage::StaticClass());
  }
};
KIVO_IMPLEMENT_CLASS(TDsgSelBox, TKivoControl::StaticClass(), KIVO_FACTORY(TDsgSelBox)) {}

// What the property panel and the project tree would hear from the environment.
struct TCountingPanel {
  // One for each selectionChanged signal, which is when the panel would be built again.
  int Rebuilds = 0;
};
struct TMarkingTree {
  // In the order the signals came, true for selected and false for deselected. The pointers are
  // only for comparing: a component may be gone by the time a test looks.
  std::vector<std::pair<TKivoComponent *, bool>> Marks;
};

// Works on a page within a report of a real project manager, because deleting pages and the
// changed flag need one. Two signals of the context stand for the panel and the tree.
class DesignerSelectionTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    ResetPreferenceDefaults();
    ResetDesignerPreferenceDefaults();
    StandardComponentClasses();
    TDsgSelBox::StaticClass();
    TDsgSelBox::Accepting = true;
    // The manager is a global, so the earlier one is kept and comes back in TearDown.
    FSaved = ProjectManager;
    FPm = std::make_unique<TKivoProjectManager>();
    ProjectManager = FPm.get();
    FReport = FPm->NewReport();
    FReport->SetNameQuiet(QStringLiteral("Report1"));
    // The report and the page belong to the manager; these are borrowed pointers, good until
    // TearDown frees it or a test deletes the page.
    FPage = FReport->NewPage();
    Context = std::make_unique<TKideContext>();
    // Connected before the designer exists, so nothing it does to the selection is missed.
    QObject::connect(Context.get(), &TKideContext::selectionChanged, [this] { ++FPanel.Rebuilds; });
    QObject::connect(Context.get(), &TKideContext::componentSelected,
                     [this](TKivoComponent *c, bool selected) { FTree.Marks.emplace_back(c, selected); });
    FDesigner = std::make_unique<TKIDEDesigner>(Context.get(), FPage);
    FDesigner->ViewEx()->SetDPI(96, 96);
    FDesigner->resize(1200, 1300);
    FDesigner->Modified();
    // Takes the place of the question to the user: it notes the text and gives FAnswer, so a test
    // says No by setting that to false.
    TKIDEDesignerSelection::ConfirmProc = [this](const QString &q) {
      FQuestions << q;
      return FAnswer;
    };
  }
  void TearDown() override {
    // The designer goes before the context and the page it points to, and the manager, which owns
    // the page, goes last.
    FDesigner.reset();
    Context.reset();
    FPm.reset();
    ProjectManager = FSaved;
    TDsgSelBox::Accepting = true;
    KivoTest::TearDown();
  }
  TKIDEDesignerSelection *Sel() const { return FDesigner->SelectionEx(); }
  // The owner is the page even when the parent is a container. Tests rely on finding nested texts,
  // such as Second in a box, through the page.
  template <class T = TKivoText> T *Add(TKivoComponent *parent, const QString &name, double l, double t, double w = 1, double h = 0.5) {
    auto c = CreateKivo<T>();
    c->SetNameQuiet(name);
    c->SetOwner(FPage);
    c->SetBounds(l, t, w, h);
    return static_cast<T *>(parent->InsertChild(std::move(c)));
  }
  // Direct children only, in their order on the parent, so a comparison with a list checks the
  // order as well.
  QStringList Names(const TKivoComponent *parent) const {
    QStringList n;
    for (const auto &c : parent->Children())
      n << c->Name();
    return n;
  }
  // Reads only the number at the head of the clipboard data, which counts the top components;
  // children travelling inside a container are not in it.
  static std::int32_t ClipboardCount() {
    const QByteArray data = QApplication::clipboard()->mimeData()->data(KivoComponentClipboardFormat());
    TMemoryStream s(data);
    s.SetPosition(0);
    TStreamHelper h(s);
    return h.ReadIndex();
  }

  TKivoProjectManager *FSaved = nullptr;
  std::unique_ptr<TKivoProjectManager> FPm;
  TKivoReport *FReport = nullptr;
  TKivoPage *FPage = nullptr;
  std::unique_ptr<TKideContext> Context;
  std::unique_ptr<TKIDEDesigner> FDesigner;
  TCountingPanel FPanel;
  TMarkingTree FTree;
  QStringList FQuestions;
  bool FAnswer = true;
};

} // namespace

TEST_F(DesignerSelectionTest, BracketsRebuildThePanelOnceAndRepeatsChangeNothing) {
  auto *a = Add(FPage, QStringLiteral("A"), 1, 1);
  auto *b = Add(FPage, QStringLiteral("B"), 3, 1);
  Sel()->SelectControl(a);
  EXPECT_EQ(FPanel.Rebuilds, 1);
  Sel()->SelectControl(a);
  EXPECT_EQ(FPanel.Rebuilds, 1) << "selecting again rebuilds nothing";
  {
    // The brackets nest. The inner EndUpdate must not rebuild, so the count stays at 1 until this
    // object goes out of scope, and then rises by one for all the changes together.
    TKideSelectionUpdate outer(Context.get());
    Sel()->ClearSelection();
    Sel()->SelectControl(a);
    Sel()->SelectControl(b);
    Sel()->BeginUpdate();
    Sel()->ToggleControl(a);
    Sel()->EndUpdate();
    EXPECT_EQ(FPanel.Rebuilds, 1);
  }
  EXPECT_EQ(FPanel.Rebuilds, 2);
  EXPECT_EQ(Context->SelectionUpdateDepth(), 0);
  // The project tree hears every change, in order.
  ASSERT_GE(FTree.Marks.size(), 4u);
  // Unlike the panel, the tree is told at once even inside a bracket. The last change was the
  // toggle that took A out again.
  EXPECT_EQ(FTree.Marks.back(), std::make_pair(static_cast<TKivoComponent *>(a), false));
}

TEST_F(DesignerSelectionTest, RubberBandOverManyRebuildsOnce) {
  // 20 across and 15 down. The last column ends at 7.45 and the last row at 9.4, so the rectangle
  // up to 8.4, 10.9 below encloses every text.
  for (int i = 0; i < 300; ++i)
    Add(FPage, QStringLiteral("T%1").arg(i), 0.5 + (i % 20) * 0.35, 0.5 + (i / 20) * 0.6, 0.3, 0.5);
  const int before = FPanel.Rebuilds;
  TKivoDesignerView *v = FDesigner->View();
  v->ToggleRect(FPage, QRect(QPoint(v->XI2D(0.1), v->YI2D(0.1)), QPoint(v->XI2D(8.4), v->YI2D(10.9))));
  EXPECT_EQ(Sel()->Count(), 300);
  EXPECT_EQ(FPanel.Rebuilds - before, 1);
  // Eight handles for each selected control, 2400 in all.
  EXPECT_EQ(FDesigner->PipsEx()->Count(), 300 * 8);
  Sel()->ClearSelection();
  EXPECT_EQ(FDesigner->PipsEx()->Count(), 0);
  // Clearing 300 controls costs one rebuild as well, not one for each.
  EXPECT_EQ(FPanel.Rebuilds - before, 2);
}

TEST_F(DesignerSelectionTest, TopListKeepsOnlyWhatHasNoSelectedAncestor) {
  auto *band = Add<TKivoBand>(FPage, QStringLiteral("Band1"), 0.5, 0.5, 7, 2);
  auto *inner = Add(band, QStringLiteral("Inner"), 1, 0.5);
  auto *other = Add(FPage, QStringLiteral("Other"), 1, 4);
  Sel()->SelectControl(inner);
  Sel()->SelectControl(other);
  Sel()->SelectControl(band);
  // The list keeps the order of selection. Inner was selected first but drops out because its
  // parent is selected too.
  EXPECT_EQ(Sel()->TopList(), (std::vector<TKivoComponent *>{other, band}));
  Sel()->DeselectControl(band);
  // Inner returns to its first place once the band is deselected, so it was hidden in the list and
  // never taken from the selection.
  EXPECT_EQ(Sel()->TopList(), (std::vector<TKivoComponent *>{inner, other}));
}

TEST_F(DesignerSelectionTest, DeletingAContainerWithItsChildDeletesOnceAndUndoRestoresBoth) {
  auto *band = Add<TKivoBand>(FPage, QStringLiteral("Band1"), 0.5, 0.5, 7, 2);
  auto *inner = Add(band, QStringLiteral("Inner"), 1, 0.5);
  Add(FPage, QStringLiteral("Stays"), 1, 4);
  Sel()->SelectControl(band);
  // With both selected, the child would be deleted twice if the deletion went through the plain
  // selection and not the top list.
  Sel()->SelectControl(inner);
  // Building the page may have set the flag; cleared here, it can only come from the deletion.
  FPm->ClearChanged();
  Sel()->DeleteSelection();
  EXPECT_EQ(Names(FPage), QStringList{QStringLiteral("Stays")});
  EXPECT_EQ(Sel()->Count(), 0);
  EXPECT_TRUE(FPm->DataChanged());
  ASSERT_TRUE(Sel()->HasDeletedItems());
  Sel()->PasteDeleted();
  EXPECT_FALSE(Sel()->HasDeletedItems());
  // Back where it was, before the text that stayed.
  ASSERT_EQ(Names(FPage), (QStringList{QStringLiteral("Band1"), QStringLiteral("Stays")}));
  // Fetched from the page again, since the pointers from before the deletion may no longer be
  // used.
  auto *restored = static_cast<TKivoControl *>(FPage->Child(0));
  EXPECT_EQ(Names(restored), QStringList{QStringLiteral("Inner")});
  EXPECT_DOUBLE_EQ(restored->Width(), 7);
  // Only the band is selected after the undo, although its child was selected too when they were
  // deleted.
  EXPECT_EQ(Sel()->Count(), 1);
  EXPECT_TRUE(Sel()->IsSelected(restored));
  // A second undo has nothing left to do.
  Sel()->PasteDeleted();
  EXPECT_EQ(FPage->ChildCount(), 2);
}

TEST_F(DesignerSelectionTest, DeletingAPageWithOneOfItsChildrenFreesTheChildOnce) {
  auto *child = Add(FPage, QStringLiteral("Child"), 1, 1);
  // Leaves the report with a page after the deletion, so the test can tell which one went.
  TKivoPage *second = FReport->NewPage();
  Sel()->SelectControl(child);
  Sel()->SelectControl(FPage);
  ASSERT_EQ(Sel()->TopList().size(), 2u) << "a page does not hide its children from the top list";
  // The child is in the top list and also below the page, so this runs into it twice. FPage and
  // child may not be used afterwards.
  Sel()->DeleteSelection();
  // One question, for the page; the text goes without one.
  EXPECT_EQ(FQuestions, QStringList{QStringLiteral("Are you sure you want to delete the Page1 item?")});
  EXPECT_EQ(FReport->PageCount(), 1);
  EXPECT_EQ(FReport->GetPage(0), second);
  EXPECT_EQ(FDesigner->Page(), nullptr);
}

TEST_F(DesignerSelectionTest, DecliningKeepsTheItemAndDeletingOnlyLockedOnesLeavesNoStep) {
  Sel()->SelectControl(FPage);
  FAnswer = false;
  Sel()->DeleteSelection();
  EXPECT_EQ(FReport->PageCount(), 1);
  EXPECT_EQ(Sel()->Count(), 1) << "a No keeps the page selected";
  Sel()->ClearSelection();
  auto *a = Add(FPage, QStringLiteral("A"), 1, 1);
  auto *locked = Add(FPage, QStringLiteral("L"), 3, 1);
  locked->SetLocked(true);
  Sel()->SelectControl(a);
  // FAnswer is still false, yet A is deleted: a plain control is removed without asking.
  Sel()->DeleteSelection();
  ASSERT_TRUE(Sel()->HasDeletedItems());
  Sel()->SelectControl(locked);
  Sel()->DeleteSelection();
  EXPECT_EQ(Names(FPage), QStringList{QStringLiteral("L")});
  EXPECT_EQ(Context->SelectionCommands().Edits().Count(), 1) << "deleting nothing is no step";
  ASSERT_TRUE(Sel()->HasDeletedItems()) << "the deletion before it is still on top";
  Sel()->PasteDeleted();
  // A returns to its place before L and is not added at the end.
  EXPECT_EQ(Names(FPage), (QStringList{QStringLiteral("A"), QStringLiteral("L")}));
}

TEST_F(DesignerSelectionTest, AnUndoWithNowhereToGoChangesNothingAndIsDropped) {
  QStringList messages;
  // The hook is a global holding a reference to a local list, so it has to be taken off again
  // before this function ends.
  KivoShowMessageHook = [&messages](QWidget *, const QString &m) { messages << m; };
  auto *box = Add<TDsgSelBox>(FPage, QStringLiteral("Box"), 0.5, 0.5, 7, 3);
  Add(FPage, QStringLiteral("First"), 1, 5);
  Add(box, QStringLiteral("Second"), 1, 1);
  Sel()->SelectControl(FPage->FindComponent(QStringLiteral("First")));
  // The two texts have different parents, so undoing this one step has to put components back in
  // two places.
  Sel()->SelectControl(FPage->FindComponent(QStringLiteral("Second")));
  Sel()->DeleteSelection();
  ASSERT_EQ(Names(FPage), QStringList{QStringLiteral("Box")});
  ASSERT_EQ(box->ChildCount(), 0);
  TDsgSelBox::Accepting = false; // the second one has nowhere to go now
  Sel()->PasteDeleted();
  KivoShowMessageHook = nullptr;
  // The page could still take First, but the step is undone as a whole or not at all.
  EXPECT_EQ(Names(FPage), QStringList{QStringLiteral("Box")}) << "nothing half restored";
  EXPECT_EQ(Names(box), QStringList{});
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("\"Delete 2 Components\" can no longer be undone"))) << messages[0].toStdString();
  EXPECT_FALSE(Sel()->HasDeletedItems()) << "the step is dropped";
  EXPECT_EQ(Context->SelectionCommands().Edits().Count(), 0);
  // The bracket around the undo has to be closed on this path too, or the panel would never be
  // rebuilt again.
  EXPECT_EQ(Context->SelectionUpdateDepth(), 0);
}

TEST_F(DesignerSelectionTest, CopyWritesTheTopListAndPasteRecreatesIt) {
  auto *band = Add<TKivoBand>(FPage, QStringLiteral("Band1"), 0.5, 0.5, 7, 2);
  auto *inner = Add(band, QStringLiteral("Inner"), 1, 0.5);
  inner->SetText(QStringLiteral("inside"));
  auto *other = Add(FPage, QStringLiteral("Other"), 1, 4);
  Sel()->SelectControl(inner);
  Sel()->SelectControl(other);
  Sel()->SelectControl(band);
  Sel()->CopySelection();
  ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("KIVO Component")));
  // Other and the band. Inner was selected too but travels inside the band, so it is not counted.
  EXPECT_EQ(ClipboardCount(), 2);

  // With nothing selected the paste goes to the page; with the band still selected it would go
  // into the band.
  Sel()->ClearSelection();
  FPm->ClearChanged();
  Sel()->PasteSelection();
  EXPECT_TRUE(FPm->DataChanged());
  ASSERT_EQ(FPage->ChildCount(), 4);
  // The copies follow the two originals in the order of the top list: Other was selected before
  // the band.
  auto *newOther = FPage->Child(2), *newBand = FPage->Child(3);
  EXPECT_EQ(newOther->Name(), QStringLiteral("Other1"));
  // A number at the end of a name is replaced, not extended: Band1 gives Band2, while Other, which
  // has none, gives Other1.
  EXPECT_EQ(newBand->Name(), QStringLiteral("Band2"));
  ASSERT_EQ(newBand->ChildCount(), 1);
  EXPECT_EQ(static_cast<TKivoText *>(newBand->Child(0))->Text(), QStringLiteral("inside"));
  EXPECT_EQ(Sel()->Count(), 2);
  EXPECT_TRUE(Sel()->IsSelected(newOther));
  EXPECT_TRUE(Sel()->IsSelected(newBand));
}

TEST_F(DesignerSelectionTest, PasteTargetFollowsWhatIsSelected) {
  auto *band = Add<TKivoBand>(FPage, QStringLiteral("Band1"), 0.5, 0.5, 7, 2);
  auto *inner = Add(band, QStringLiteral("Inner"), 1, 0.5);
  auto *t = Add(FPage, QStringLiteral("T"), 1, 4);
  Sel()->SelectControl(t);
  // The clipboard keeps this one text for all the cases, so every paste adds one child.
  Sel()->CopySelection();
  struct Case {
    const char *what;
    TKivoComponent *selected;
    TKivoComponent *target;
  };
  for (const Case &c : {Case{"a container: inside it", band, band}, Case{"a plain component: its parent", inner, band},
                        Case{"nothing: the shown page", nullptr, FPage}}) {
    SCOPED_TRACE(c.what);
    Sel()->ClearSelection();
    if (c.selected)
      Sel()->SelectControl(c.selected);
    // Counted anew for each case, because the first two both paste into the band: it goes from one
    // child to two and then to three.
    const int before = c.target->ChildCount();
    Sel()->PasteSelection();
    ASSERT_EQ(c.target->ChildCount(), before + 1);
    EXPECT_EQ(Sel()->Count(), 1);
    // The copy comes last in the target and is the only thing selected. The next case therefore
    // has to clear the selection first.
    EXPECT_EQ(Sel()->Items(0), c.target->Child(before));
  }
}

TEST_F(DesignerSelectionTest, CopyOfAReportLeavesTheClipboardAndDamagedDataLeavesThePage) {
  auto marker = std::make_unique<QMimeData>();
  marker->setText(QStringLiteral("untouched"));
  // The clipboard takes ownership of the data, hence the release.
  QApplication::clipboard()->setMimeData(marker.release());
  Sel()->SelectControl(FReport);
  Sel()->CopySelection();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
  Sel()->ClearSelection();
  Sel()->PasteSelection(); // no component data: nothing happens
  EXPECT_EQ(FPage->ChildCount(), 0);

  // A block that claims two components but holds one and a half.
  Add(FPage, QStringLiteral("T"), 1, 1);
  Sel()->SelectControl(FPage->Child(0));
  Sel()->CopySelection();
  QByteArray data = QApplication::clipboard()->mimeData()->data(KivoComponentClipboardFormat());
  // The count stands at the head, and for one component it fits the first byte. Raising it to 2
  // makes the reader go on past the first component.
  data[0] = 2;
  // Half of the first component follows as the second, so the reading breaks off in the middle of
  // a component and not at a clean end.
  data.append(data.mid(1, data.size() / 2));
  auto damaged = std::make_unique<QMimeData>();
  damaged->setData(KivoComponentClipboardFormat(), data);
  QApplication::clipboard()->setMimeData(damaged.release());
  Sel()->ClearSelection();
  EXPECT_THROW(Sel()->PasteSelection(), EKivoError);
  // The first component could be read whole, but it must not stay on the page when the second
  // fails.
  EXPECT_EQ(Names(FPage), QStringList{QStringLiteral("T")});
  // The exception must not leave an update bracket open.
  EXPECT_EQ(Context->SelectionUpdateDepth(), 0);
}

TEST_F(DesignerSelectionTest, NavigationWrapsAndTheWalkSkipsMirrors) {
  auto *a = Add(FPage, QStringLiteral("A"), 1, 1);
  auto *b = Add(FPage, QStringLiteral("B"), 3, 1);
  auto *c = Add(FPage, QStringLiteral("C"), 5, 1);
  EXPECT_EQ(Sel()->GetSelNext(), nullptr);
  Sel()->SelectControl(c);
  EXPECT_EQ(Sel()->GetSelNext(), a) << "the last wraps to the first";
  EXPECT_EQ(Sel()->GetSelPrev(), b);
  EXPECT_EQ(Sel()->GetSelParent(), FPage);
  EXPECT_EQ(Sel()->GetSelFirstChild(), c) << "no children: itself";
  Sel()->ClearSelection();
  Sel()->SelectControl(a);
  EXPECT_EQ(Sel()->GetSelPrev(), c) << "the first wraps to the last";
  Sel()->SelectControl(FPage);
  // A goes out after the page came in, which leaves the page alone; its first child is then A.
  Sel()->DeselectControl(a);
  EXPECT_EQ(Sel()->GetSelFirstChild(), a);

  b->SetMirror(a);
  Sel()->ClearSelection();
  for (auto *x : {a, b, c})
    Sel()->SelectControl(x);
  std::vector<TKivoControl *> walk;
  // FirstComp and NextComp share one position kept in the selection, so two walks cannot run at
  // the same time. A null ends the walk.
  for (TKivoControl *x = Sel()->FirstComp(); x; x = Sel()->NextComp())
    walk.push_back(x);
  EXPECT_EQ(walk, (std::vector<TKivoControl *>{a, c}));
  // Stays set on the selection until it is changed, so from here on B, the mirror of A, is part of
  // the walk.
  Sel()->SetAllowMirrored(true);
  walk.clear();
  for (TKivoControl *x = Sel()->FirstComp(); x; x = Sel()->NextComp())
    walk.push_back(x);
  EXPECT_EQ(walk, (std::vector<TKivoControl *>{a, b, c}));
  // At the end of a walk there is no current component.
  EXPECT_EQ(Sel()->SelComp(), nullptr);
}

TEST_F(DesignerSelectionTest, SelectTypeTakesExactlyTheClass) {
  Add(FPage, QStringLiteral("T1"), 1, 1);
  Add<TKivoMemo>(FPage, QStringLiteral("M1"), 3, 1);
  auto *band = Add<TKivoBand>(FPage, QStringLiteral("Band1"), 0.5, 3, 7, 2);
  Add(band, QStringLiteral("T2"), 1, 0.5);
  Sel()->SelectType(FPage, TKivoText::StaticClass());
  // T1 and T2: the search goes into the band, and the memo is not taken, as its class is another.
  EXPECT_EQ(Sel()->Count(), 2);
  // The name is found without regard to case.
  EXPECT_EQ(Sel()->FindControl(QStringLiteral("t2")), FPage->FindComponent(QStringLiteral("T2")));
}

TEST_F(DesignerSelectionTest, ComponentsFreedBehindTheSelectionsBackLeaveIt) {
  auto *a = Add(FPage, QStringLiteral("A"), 1, 1);
  auto *b = Add(FPage, QStringLiteral("B"), 3, 1);
  Sel()->SelectControl(a);
  Sel()->SelectControl(b);
  // Freed directly, not through DeleteSelection, so the selection has to notice by itself that the
  // component is gone.
  a->Free();
  EXPECT_EQ(Sel()->Count(), 1);
  EXPECT_EQ(Sel()->Items(0), b);
  EXPECT_EQ(Sel()->TopList(), std::vector<TKivoComponent *>{b});
  FDesigner->Modified();
  // Only the eight handles of B are left; none may still point to the freed control.
  EXPECT_EQ(FDesigner->PipsEx()->Count(), 8);
}
