// The Edit commands in the whole environment: each command goes where the focus is (the
// selected components while the page designer or the project tree has it, the property panel's value while
// the panel has it, an ordinary text box otherwise; Undo Delete always to the
// components), the Edit menu's enabled states, and where pasted components land.
#include "environment_fixture.h"

#include "context/ikideprojecttree.h"
#include "kvcore/components/kvband.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerview.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"
#include "projecttree/kideprojectnode.h"
#include "projecttree/kideprojecttreeform.h"

#include <QClipboard>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>

namespace {

class EditCommandsTest : public EnvironmentTest {
protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    Load(Sample());
    ASSERT_NE(Page(), nullptr);
    Band = dynamic_cast<TKivoBand *>(Page()->FindComponent(QStringLiteral("TitleBand")));
    Title = dynamic_cast<TKivoText *>(Page()->FindComponent(QStringLiteral("TitleText")));
    ASSERT_NE(Band, nullptr);
    ASSERT_NE(Title, nullptr);
    ShowWindow();
    // An ordinary text box of the main window, as a toolbar's edit would be.
    Box = new QLineEdit(Form()->StatusBar);
    Box->setObjectName(QStringLiteral("TestBox"));
    Form()->StatusBar->addWidget(Box);
    Box->show();
    QApplication::processEvents();
  }
  void FocusOn(const QString &where) {
    QWidget *w = where == QLatin1String("designer") ? static_cast<QWidget *>(Designer())
                 : where == QLatin1String("tree")   ? Context()->ProjectTree()->TreeControl()
                 : where == QLatin1String("panel")  ? static_cast<QWidget *>(PanelEditor())
                                                    : static_cast<QWidget *>(Box);
    w->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w) << where.toStdString();
  }
  // The clipboard as a test starts it: a copy of the title text and the plain text "clip".
  void PrepareClipboard() {
    SelectOnly(Title);
    Sel()->CopySelection();
    auto *mime = new QMimeData;
    mime->setData(KivoComponentClipboardFormat(), QApplication::clipboard()->mimeData()->data(KivoComponentClipboardFormat()));
    mime->setText(QStringLiteral("clip"));
    QApplication::clipboard()->setMimeData(mime);
  }
  static bool ClipboardHasComponents() {
    const QMimeData *m = QApplication::clipboard()->mimeData();
    return m && m->hasFormat(KivoComponentClipboardFormat());
  }
  static QString ClipboardText() {
    const QMimeData *m = QApplication::clipboard()->mimeData();
    return m && m->hasText() ? m->text() : QStringLiteral("<none>");
  }

  TKivoBand *Band = nullptr;
  TKivoText *Title = nullptr;
  QLineEdit *Box = nullptr;
};

enum class TCommand { Copy, Cut, Paste, Delete, UndoDelete };

struct TFocusCase {
  const char *What;
  TCommand Command;
  const char *FocusOn; // "designer", "tree", "panel" or "box"
  int BandDelta;       // components the title band gained (negative: lost)
  bool TitleGone;
  bool ClipboardComponents;
  const char *ClipboardText; // "<none>" when it holds no text
  const char *EditorText;    // the property panel's value editor afterwards
  const char *BoxText;
};

void PrintTo(const TFocusCase &c, std::ostream *os) { *os << c.What; }

class EditFocusRuleTest : public EditCommandsTest, public ::testing::WithParamInterface<TFocusCase> {};

TEST_P(EditFocusRuleTest, CommandGoesWhereTheFocusIs) {
  const TFocusCase &c = GetParam();
  PrepareClipboard();
  if (c.Command == TCommand::UndoDelete) {
    SelectOnly(Title);
    Sel()->DeleteSelection();
    ASSERT_TRUE(Sel()->HasDeletedItems());
    SelectOnly(Band);
  } else {
    SelectOnly(Title);
  }
  const int children = Band->ChildCount();
  GoTo(QStringLiteral("Name"));
  PanelEditor()->selectAll();
  Box->setText(QStringLiteral("box text"));
  Box->selectAll();
  FocusOn(QString::fromLatin1(c.FocusOn));
  const QString editorBefore = PanelEditor()->text();

  QAction *item = c.Command == TCommand::Copy     ? Form()->CopyMI
                  : c.Command == TCommand::Cut    ? Form()->CutMI
                  : c.Command == TCommand::Paste  ? Form()->PasteMI
                  : c.Command == TCommand::Delete ? Form()->DeleteMI
                                                  : Form()->UndoDeleteMI;
  item->trigger();

  EXPECT_EQ(Band->ChildCount() - children, c.BandDelta);
  EXPECT_EQ(Page()->FindComponent(QStringLiteral("TitleText")) == nullptr, c.TitleGone);
  EXPECT_EQ(ClipboardHasComponents(), c.ClipboardComponents);
  EXPECT_EQ(ClipboardText(), QString::fromLatin1(c.ClipboardText));
  EXPECT_EQ(PanelEditor()->text(), qstrcmp(c.EditorText, "<as before>") == 0 ? editorBefore : QString::fromLatin1(c.EditorText));
  EXPECT_EQ(Box->text(), QString::fromLatin1(c.BoxText));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
}

// The panel's editor shows the selected component's name ("TitleText", all of it
// selected; a new selection shows its own); the box holds "box text", all selected; the
// clipboard a copy of the title text and the text "clip".
const TFocusCase FocusCases[] = {
    {"Copy in the designer copies the components", TCommand::Copy, "designer", 0, false, true, "<none>",
     "<as before>", "box text"},
    {"Copy in the project tree copies the components", TCommand::Copy, "tree", 0, false, true, "<none>",
     "<as before>", "box text"},
    {"Copy in the property panel copies the value", TCommand::Copy, "panel", 0, false, false, "TitleText",
     "TitleText", "box text"},
    {"Copy in a text box copies its text", TCommand::Copy, "box", 0, false, false, "box text", "<as before>",
     "box text"},
    {"Cut in the designer copies and deletes the components", TCommand::Cut, "designer", -1, true, true, "<none>",
     "<as before>", "box text"},
    {"Cut in the project tree copies and deletes the components", TCommand::Cut, "tree", -1, true, true, "<none>",
     "<as before>", "box text"},
    {"Cut in the property panel takes the value and leaves the component", TCommand::Cut, "panel", 0, false, false,
     "TitleText", "", "box text"},
    {"Cut in a text box cuts its text", TCommand::Cut, "box", 0, false, false, "box text", "<as before>", ""},
    {"Paste in the designer pastes the components", TCommand::Paste, "designer", 1, false, true, "clip",
     "TitleText1", "box text"},
    {"Paste in the project tree pastes the components", TCommand::Paste, "tree", 1, false, true, "clip",
     "TitleText1", "box text"},
    {"Paste in the property panel pastes the text into the value", TCommand::Paste, "panel", 0, false, true, "clip",
     "clip", "box text"},
    {"Paste in a text box pastes the text", TCommand::Paste, "box", 0, false, true, "clip", "<as before>", "clip"},
    {"Delete in the designer deletes the components", TCommand::Delete, "designer", -1, true, true, "clip",
     "<as before>", "box text"},
    {"Delete in the project tree deletes the components", TCommand::Delete, "tree", -1, true, true, "clip",
     "<as before>", "box text"},
    {"Delete in the property panel empties the value", TCommand::Delete, "panel", 0, false, true, "clip", "",
     "box text"},
    {"Delete in a text box deletes its text and leaves the value", TCommand::Delete, "box", 0, false, true, "clip",
     "<as before>", ""},
    {"Undo Delete in the designer restores the components", TCommand::UndoDelete, "designer", 1, false, true, "clip",
     "TitleText", "box text"},
    {"Undo Delete in the project tree restores the components", TCommand::UndoDelete, "tree", 1, false, true,
     "clip", "TitleText", "box text"},
    {"Undo Delete in the property panel restores the components too", TCommand::UndoDelete, "panel", 1, false, true,
     "clip", "TitleText", "box text"},
    {"Undo Delete in a text box restores the components too", TCommand::UndoDelete, "box", 1, false, true, "clip",
     "TitleText", "box text"},
};

std::string CaseName(const char *what) {
  std::string out;
  bool upper = true;
  for (const char *p = what; *p; ++p) {
    if (!std::isalnum(static_cast<unsigned char>(*p))) {
      upper = true;
      continue;
    }
    out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
    upper = false;
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Table, EditFocusRuleTest, ::testing::ValuesIn(FocusCases),
                         [](const ::testing::TestParamInfo<TFocusCase> &info) { return CaseName(info.param.What); });

} // namespace

TEST_F(EditCommandsTest, EnabledStatesFollowTheTargetAndTheClipboard) {
  // Components: Cut, Copy and Delete need a selection; a project item cannot be cut.
  QApplication::clipboard()->setText(QStringLiteral("only text"));
  SelectOnly(Title);
  FocusOn(QStringLiteral("designer"));
  Form()->Edit1->aboutToShow();
  EXPECT_TRUE(Form()->CutMI->isEnabled());
  EXPECT_TRUE(Form()->CopyMI->isEnabled());
  EXPECT_TRUE(Form()->DeleteMI->isEnabled());
  EXPECT_FALSE(Form()->PasteMI->isEnabled()) << "text is nothing to paste onto a page";
  EXPECT_FALSE(Form()->UndoDeleteMI->isEnabled());

  SelectOnly(Page());
  Form()->Edit1->aboutToShow();
  EXPECT_FALSE(Form()->CutMI->isEnabled()) << "a page is a project item";
  EXPECT_FALSE(Form()->CopyMI->isEnabled());
  EXPECT_TRUE(Form()->DeleteMI->isEnabled());

  SelectOnly(nullptr);
  PrepareClipboard();
  SelectOnly(nullptr);
  Form()->Edit1->aboutToShow();
  EXPECT_FALSE(Form()->CutMI->isEnabled());
  EXPECT_FALSE(Form()->DeleteMI->isEnabled());
  EXPECT_TRUE(Form()->PasteMI->isEnabled());

  // A text box: Paste follows the clipboard's text; the others keep their states.
  FocusOn(QStringLiteral("box"));
  QApplication::clipboard()->clear();
  Form()->Edit1->aboutToShow();
  EXPECT_FALSE(Form()->PasteMI->isEnabled());
  QApplication::clipboard()->setText(QStringLiteral("some text"));
  Form()->Edit1->aboutToShow();
  EXPECT_TRUE(Form()->PasteMI->isEnabled());
  EXPECT_FALSE(Form()->CutMI->isEnabled());

  // Undo Delete follows the deleted components, whatever has the focus.
  SelectOnly(Title);
  Sel()->DeleteSelection();
  Form()->Edit1->aboutToShow();
  EXPECT_TRUE(Form()->UndoDeleteMI->isEnabled());
  // The context menu's items are never disabled.
  for (QAction *a : {Form()->Cut1, Form()->Copy1, Form()->Paste1, Form()->Delete1})
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(EditCommandsTest, PastedCopiesStepAwayFromTheComponentsTheyWouldCover) {
  SelectOnly(Title);
  Sel()->CopySelection();
  FocusOn(QStringLiteral("designer"));
  const double step = Designer()->GetSnapHorz();
  ASSERT_GT(step, 0);
  QList<TKivoControl *> pasted;
  for (int i = 1; i <= 3; ++i) {
    Form()->PasteMI->trigger();
    ASSERT_EQ(Sel()->Count(), 1);
    auto *copy = dynamic_cast<TKivoControl *>(Sel()->Items(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), Band) << "a plain component selected: into its parent";
    EXPECT_NEAR(copy->Left(), Title->Left() + i * step, 1e-9) << "paste " << i;
    EXPECT_NEAR(copy->Top(), Title->Top() + i * Designer()->GetSnapVert(), 1e-9) << "paste " << i;
    pasted << copy;
  }
  EXPECT_EQ(pasted[0]->Name(), QStringLiteral("TitleText1"));
  EXPECT_NE(pasted[1]->Name(), pasted[2]->Name());

  // Where nothing lies in the way, a copy keeps its place: pasted onto another band.
  TKivoComponent *other = Page()->FindComponent(QStringLiteral("CustomerBand"));
  ASSERT_NE(other, nullptr);
  SelectOnly(other);
  Form()->PasteMI->trigger();
  auto *copy = dynamic_cast<TKivoControl *>(Sel()->Items(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), other);
  EXPECT_NEAR(copy->Left(), Title->Left(), 1e-9);
  EXPECT_NEAR(copy->Top(), Title->Top(), 1e-9);
}

TEST_F(EditCommandsTest, APageFullOfCopiesIsPastedOffItsOriginalsSelectedAndListedInOrder) {
  // A 20 x 20 grid whose spacing is the snap step: every step down and right puts a copy on
  // another original, until the copies have moved past the whole grid.
  constexpr int Side = 20;
  const double dx = Designer()->GetSnapHorz(), dy = Designer()->GetSnapVert();
  ASSERT_GT(dx, 0);
  ASSERT_GT(dy, 0);
  {
    TKivoProjectManager pm;
    pm.SetNameQuiet(QStringLiteral("Grid"));
    TKivoPage *page = pm.NewReport()->NewPage();
    for (int i = 0; i < Side * Side; ++i) {
      auto r = CreateKivo<TKivoRectangle>();
      r->SetNameQuiet(QStringLiteral("R%1").arg(i));
      r->SetOwner(page);
      r->SetBounds(1 + (i % Side) * dx, 1 + (i / Side) * dy, dx / 2, dy / 2);
      page->InsertChild(std::move(r));
    }
    TMemoryStream stream;
    pm.SaveToStream(stream);
    Load(stream.ToByteArray());
  }
  ASSERT_EQ(Page()->ChildCount(), Side * Side);
  std::vector<TKivoControl *> originals;
  {
    TKideSelectionUpdate bracket(Context());
    Sel()->ClearSelection();
    for (const auto &child : Page()->Children()) {
      originals.push_back(dynamic_cast<TKivoControl *>(child.get()));
      Sel()->SelectControl(child.get());
    }
  }
  Sel()->CopySelection();
  Sel()->ClearSelection();
  FocusOn(QStringLiteral("designer"));
  Form()->PasteMI->trigger();

  ASSERT_EQ(Sel()->Count(), Side * Side);
  ASSERT_EQ(Page()->ChildCount(), 2 * Side * Side);
  for (int i = 0; i < Side * Side; ++i) {
    auto *copy = dynamic_cast<TKivoControl *>(Sel()->Items(i));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy, Page()->Child(Side * Side + i)) << "the copies follow the originals, in order";
    EXPECT_NEAR(copy->Left(), originals[static_cast<size_t>(i)]->Left() + Side * dx, 1e-6) << i;
    EXPECT_NEAR(copy->Top(), originals[static_cast<size_t>(i)]->Top() + Side * dy, 1e-6) << i;
  }
  // The tree lists the copies after the originals, in the page's order.
  const TProjectNode *pageNode = ProjectTreeForm()->FindNode(Page());
  ASSERT_NE(pageNode, nullptr);
  ASSERT_EQ(pageNode->ChildCount(), 2 * Side * Side);
  for (int i = 0; i < pageNode->ChildCount(); ++i)
    ASSERT_EQ(pageNode->Child(i)->Data.Item.Get(), Page()->Child(i)) << "row " << i;
}

TEST_F(EditCommandsTest, PasteFromTheContextMenuPutsTheCopiesAtThePointer) {
  SelectOnly(Title);
  Sel()->CopySelection();
  SelectOnly(Band);
  FocusOn(QStringLiteral("designer"));
  // The pointer where the user right-clicked: 2 inches right of the band's left edge,
  // 0.5 inches below its top.
  const TKivoRect band = KivoPageRect(Band);
  const QPoint at = Designer()->mapToGlobal(Px(band.Left + 2.0, band.Top + 0.5));
  QCursor::setPos(at);
  QApplication::processEvents();
  ASSERT_EQ(QCursor::pos(), at) << "the platform cannot place the pointer";
  QMenu *popup = Form()->ControlPopup;
  popup->popup(at);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  // The user picks Paste: the menu closes, then the item runs.
  popup->setActiveAction(Form()->Paste1);
  QTest::keyClick(popup, Qt::Key_Return);
  QTRY_VERIFY(!popup->isVisible());
  ASSERT_EQ(Sel()->Count(), 1);
  auto *copy = dynamic_cast<TKivoControl *>(Sel()->Items(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), Band) << "a container selected: into it";
  const double pixel = 1.0 / Designer()->View()->XI2D(1.0) + 1e-9;
  EXPECT_NEAR(copy->Left(), 2.0, 2 * pixel);
  EXPECT_NEAR(copy->Top(), 0.5, 2 * pixel);

  // Once the menu has gone, a paste from the Edit menu steps aside again.
  QApplication::processEvents();
  Form()->PasteMI->trigger();
  auto *next = dynamic_cast<TKivoControl *>(Sel()->Items(0));
  ASSERT_NE(next, nullptr);
  EXPECT_NEAR(next->Left(), Title->Left() + Designer()->GetSnapHorz(), 1e-9);
}
