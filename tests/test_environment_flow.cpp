// The rooms working together as a user meets them, in the whole environment: the rooms the
// environment provides, placing a text from the component toolbar, and a table of user
// scenarios that once crashed the designer or did nothing.
#include "environment_fixture.h"

#include "context/kidealigncommands.h"
#include "context/kidedesignerprefs.h"
#include "designer/kidedesignerinput.h"
#include "designer/kidedesignerlist.h"
#include "designer/kidedesignerpainter.h"
#include "designer/kidepagetab.h"
#include "kvcore/components/kvband.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvtoolevents.h"
#include "registry/kideregcomponent.h"
#include "registry/kideregdesigner.h"
#include "registry/kideregprojeditor.h"
#include "shell/componenttoolbar.h"
#include "shell/designbutton.h"
#include "shell/menumanager.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <functional>

namespace {

// Drives the whole environment through mouse clicks, keys, menu actions and panel input, then
// checks the project, the selection, the panel and the context. The fixture loads the sample and
// keeps its title text and band for the tests. Two plain tests cover the rooms and the placing of
// a text; a table of lambdas, each run on a fresh fixture by one parameterised test, covers the
// user scenarios. The last fixture registers a project designer that counts the calls it gets, and
// compares the counts as tabs, selection and colour change.
class EnvironmentFlowTest : public EnvironmentTest {
public:
  // The sample, shown, with its title text and band at hand.
  void OpenSample() {
    Load(Sample());
    ShowWindow();
    // A missing component and one of another type both come out of the cast as null, so the one
    // check below covers both.
    Band = dynamic_cast<TKivoBand *>(Page()->FindComponent(QStringLiteral("TitleBand")));
    Title = dynamic_cast<TKivoText *>(Page()->FindComponent(QStringLiteral("TitleText")));
    ASSERT_TRUE(Band && Title);
  }
  // Types into the panel's value of a property without pressing Enter.
  void TypeWithoutEnter(TKivoComponent *c, const QString &property, const QString &text) {
    SelectOnly(c);
    GoTo(property);
    PanelEditor()->setFocus();
    PanelEditor()->selectAll();
    // Key events go in one by one as from a keyboard, replacing the selected old value. No Enter
    // follows, so the text stays pending in the editor, which the last check confirms for the
    // caller.
    QTest::keyClicks(PanelEditor(), text);
    ASSERT_TRUE(Panel()->EditorModified());
  }
  TKivoBand *Band = nullptr;
  TKivoText *Title = nullptr;
};

} // namespace

TEST_F(EnvironmentFlowTest, TheEnvironmentProvidesEveryBuiltRoom) {
  // A room that is built and not handed to the context here is a gap: its commands would
  // reach nothing.
  EXPECT_EQ(Context()->Rooms(),
            (QStringList{QStringLiteral("MainWindow"), QStringLiteral("PageDesignerWindow"), QStringLiteral("PropertyPanel"),
                         QStringLiteral("ProjectTree"), QStringLiteral("MenuManager"), QStringLiteral("Preferences"),
                         QStringLiteral("RegistryHost"), QStringLiteral("HostSave"), QStringLiteral("DataWizard"),
                         QStringLiteral("ImageManager"), QStringLiteral("Appearance"),
                         QStringLiteral("ColorPicker"), QStringLiteral("ReportRunner")}));
  EXPECT_EQ(Context()->MainWindow()->Window(), Form());
  EXPECT_EQ(Context()->PageDesignerWindow()->TabControl(), Pages()->EditorPC);
  EXPECT_EQ(Context()->PropertyPanel(), PropertyPanelForm());
  KideDesignerFree();
  EXPECT_EQ(Context()->MainWindow(), nullptr) << "a freed window is gone from the context";
  EXPECT_EQ(Context()->RegistryHost(), nullptr);
  // The environment is built a second time in the same process, and the context has to be filled
  // again after the free has emptied it.
  KideDesignerCreate(this, nullptr, nullptr);
  EXPECT_NE(Context()->MainWindow(), nullptr);
}

TEST_F(EnvironmentFlowTest, PickATextFromTheToolbarAndDragItOutOnThePage) {
  OpenSample();
  EXPECT_EQ(Page()->Name(), QStringLiteral("ListPage"));
  // Counted after loading, so that the placed text is the only difference; it is then expected as
  // the last child of the page.
  const int before = Page()->ChildCount();

  // The standard text has a button on a component toolbar; pressing it starts placing.
  TKivoComponentReg *reg = KivoComponentList->Find(TKivoText::StaticClass());
  ASSERT_NE(reg, nullptr);
  ASSERT_NE(reg->Button(), nullptr);
  QTest::mouseClick(reg->Button(), Qt::LeftButton);
  EXPECT_EQ(Context()->CreationClass(), TKivoText::StaticClass());

  // Drag out a rectangle on an empty part of the page.
  const QPoint from = Px(1.0, 5.0), to = Px(3.0, 5.5);
  // Press, move and release are sent as separate events, since the distance between the two points
  // gives the new text its size and a plain click would not be a drag.
  QTest::mousePress(Designer(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(Designer(), to);
  QTest::mouseRelease(Designer(), Qt::LeftButton, Qt::NoModifier, to);

  ASSERT_EQ(Page()->ChildCount(), before + 1);
  auto *text = dynamic_cast<TKivoText *>(Page()->Child(Page()->ChildCount() - 1));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Name(), QStringLiteral("Text1"));
  // Points on the page become whole pixels and are turned back into page units, so the position is
  // compared with a tolerance: 0.89 to 1.11 passes for the left edge.
  EXPECT_NEAR(text->Left(), 1.0, 0.11);
  EXPECT_NEAR(text->Top(), 5.0, 0.11);
  EXPECT_TRUE(ProjectManager->DataChanged());
  // The new text is selected, the panel shows it, the toolbar is back on its pointer.
  ASSERT_EQ(Sel()->Count(), 1);
  EXPECT_EQ(Sel()->Items(0), text);
  EXPECT_EQ(Panel()->PropertyTypeStr(), QStringLiteral("Text1: Text component"));
  EXPECT_EQ(Context()->CreationClass(), nullptr);
  auto *toolbar = qobject_cast<TComponentToolbar *>(reg->Button()->parentWidget());
  ASSERT_NE(toolbar, nullptr);
  EXPECT_TRUE(toolbar->SelectionPointer()->Down());
  void *buffer = nullptr;
  std::int32_t size = 0;
  EXPECT_TRUE(KideDesignerSave(&buffer, &size));
  // The saved project must be larger than the sample it was loaded from, as it now holds one more
  // component.
  EXPECT_GT(size, Sample().size());
}

// ---------------------------------------------------------------------------------------
// User scenarios, each of which once crashed the designer or did nothing.

struct TScenario {
  const char *What;
  std::function<void(EnvironmentFlowTest &)> Run;
};

// GoogleTest finds this overload through the namespace of TScenario and prints the label when a
// case fails; otherwise it would print the raw bytes of the struct.
void PrintTo(const TScenario &s, std::ostream *os) { *os << s.What; }

// The flow fixture is already a test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EnvironmentScenarioTest : public EnvironmentFlowTest, public ::testing::WithParamInterface<TScenario> {};

// The scenario gets the running fixture itself. An ASSERT that fails in a lambda returns from that
// lambda, which ends the test, as nothing follows the call.
TEST_P(EnvironmentScenarioTest, RunsAsAUserWouldWant) { GetParam().Run(*this); }

// The lambdas capture nothing: they reach what belongs to one test through t, and call the static
// helpers of EnvironmentTest by their qualified names.
const TScenario Scenarios[] = {
    {"deleting the shown page from its tab frees its designer once",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       TKivoPage *shown = EnvironmentTest::Page();
       TKidePageTabBar *tabs = EnvironmentTest::Pages()->EditorPC->tabBar();
       const int index = EnvironmentTest::Pages()->EditorPC->indexOf(shown->Tab());
       QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
       ASSERT_EQ(EnvironmentTest::Sel()->Items(0), shown) << "a click on the tab selects its page";
       // The name is copied while the page still exists, because the shown pointer must not be
       // followed after the deletion.
       const QString name = shown->Name();
       EnvironmentTest::Form()->DeleteMI->trigger();
       EXPECT_EQ(ProjectManager->FindKivoComponent(QStringLiteral("CustomerList.") + name), nullptr);
       // The other page is shown and its (empty) selection is what the panel shows.
       ASSERT_NE(EnvironmentTest::Designer(), nullptr);
       EXPECT_NE(EnvironmentTest::Page()->Name(), name);
       // Compares two conditions, not two counts: the panel has no properties exactly when nothing
       // is selected.
       EXPECT_EQ(EnvironmentTest::Panel()->PropCount() == 0, EnvironmentTest::Sel()->Count() == 0);
     }},
    {"a typed value is applied before Delete removes its component",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       t.TypeWithoutEnter(t.Title, QStringLiteral("Width"), QStringLiteral("3"));
       // The Edit commands act on components while the designer has the focus (F11 there).
       EnvironmentTest::Form()->ToggleDesignerMI->trigger();
       // Counted just before the command, so the difference of one is the work of Delete alone.
       const int before = t.Band->ChildCount();
       EnvironmentTest::Form()->DeleteMI->trigger();
       EXPECT_EQ(t.Band->ChildCount(), before - 1);
       // With the title gone, no pending edit may remain that would later be written to a removed
       // component.
       EXPECT_FALSE(EnvironmentTest::Panel()->EditorModified());
     }},
    {"a typed value is applied before Cut removes its component",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       t.TypeWithoutEnter(t.Title, QStringLiteral("Text"), QStringLiteral("Cut me"));
       EnvironmentTest::Form()->ToggleDesignerMI->trigger();
       const int before = t.Band->ChildCount();
       EnvironmentTest::Form()->CutMI->trigger();
       EXPECT_EQ(t.Band->ChildCount(), before - 1);
       // The copy on the clipboard carries the typed text.
       EnvironmentTest::SelectOnly(t.Band);
       EnvironmentTest::Form()->PasteMI->trigger();
       // The cut took the old title away, so t.Title is not used here; the pasted component is
       // looked up in the selection, where the paste is expected to leave it.
       auto *pasted = dynamic_cast<TKivoText *>(EnvironmentTest::Sel()->Items(0));
       ASSERT_NE(pasted, nullptr);
       EXPECT_EQ(pasted->Text(), QStringLiteral("Cut me"));
     }},
    {"a press on the page applies a typed value first",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       t.TypeWithoutEnter(t.Title, QStringLiteral("Width"), QStringLiteral("2.5"));
       // No Enter and no menu command comes before this click, so the press itself has to bring
       // the pending 2.5 into the title.
       EnvironmentTest::ClickOnPage(EnvironmentTest::Px(4, 9));
       EXPECT_DOUBLE_EQ(t.Title->Width(), 2.5);
     }},
    {"closing the last open page empties the panel",
     [](EnvironmentFlowTest &) {
       EnvironmentTest::LoadNewProject();
       TKivoPage *page = EnvironmentTest::Page();
       ASSERT_NE(page, nullptr);
       EnvironmentTest::SelectOnly(page);
       // The panel must show something first, or the count of zero after unloading would prove
       // nothing.
       ASSERT_GT(EnvironmentTest::Panel()->PropCount(), 0);
       ProjectManager->ActiveReport()->UnloadPage(page);
       EXPECT_EQ(EnvironmentTest::Context()->CurrentDesigner(), nullptr);
       EXPECT_EQ(EnvironmentTest::Panel()->PropCount(), 0);
       EXPECT_EQ(EnvironmentTest::Panel()->PropertyTypeStr(), QStringLiteral("(none)"));
     }},
    {"a right click on a component opens the component menu",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       // The scenario selects nothing itself, so the title found in the selection has to come from
       // the right click.
       QTest::mouseClick(EnvironmentTest::Designer(), Qt::RightButton, {}, EnvironmentTest::Centre(t.Title));
       EXPECT_TRUE(EnvironmentTest::Form()->ControlPopup->isVisible());
       EXPECT_EQ(EnvironmentTest::Sel()->Items(0), t.Title);
       // An open popup holds on to mouse and keyboard input, so it is closed before the fixture is
       // torn down.
       EnvironmentTest::Form()->ControlPopup->hide();
     }},
    {"F1 on a property opens that property's page",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       EnvironmentTest::SelectOnly(t.Title);
       EnvironmentTest::GoTo(QStringLiteral("Height"));
       EXPECT_EQ(EnvironmentTest::Form()->ContextHelpTopic(), QStringLiteral("Height.htm"));
     }},
    {"a global page opens into the report and Unload Page closes it",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       TKivoPage *global = ProjectManager->GetGlobalPage(0);
       ASSERT_NE(global, nullptr);
       ProjectManager->ActiveReport()->LoadPage(global);
       ASSERT_NE(global->Tab(), nullptr);
       EXPECT_EQ(EnvironmentTest::Page(), global);
       // The action is given no page and works on the shown one, which is why the global page is
       // first checked to be in front. A page has a tab only while it is loaded, so a null Tab()
       // afterwards means it was closed.
       EnvironmentTest::Form()->UnloadPageMI->trigger();
       EXPECT_EQ(global->Tab(), nullptr);
       EXPECT_NE(EnvironmentTest::Page(), global);
     }},
    {"keys on the page tabs ask the project editors first",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       struct TRefusing : TKivoMasterProjectEditor {
         bool BeforePageChange() override { return false; }
       };
       // The reference keeps the editor alive for the whole scenario, including the time the
       // handler knows it.
       TKivoRef<TKivoProjectEditor> refusing(new TRefusing);
       PageDesignerEventHandler->AddEditor(refusing.Get());
       TKidePageTabBar *tabs = EnvironmentTest::Pages()->EditorPC->tabBar();
       const int index = tabs->currentIndex();
       tabs->setFocus();
       // Three ways to change the page are tried in turn: an arrow key on the tab bar, Ctrl+Tab on
       // the tab control and the menu action. The refusing editor must hold the index still
       // through all three.
       QTest::keyClick(tabs, Qt::Key_Right);
       QTest::keyClick(EnvironmentTest::Pages()->EditorPC, Qt::Key_Tab, Qt::ControlModifier);
       EnvironmentTest::Form()->SelectNextLoadedPageAI->trigger();
       EXPECT_EQ(tabs->currentIndex(), index);
       PageDesignerEventHandler->RemoveEditor(refusing.Get());
       // The same action now has to succeed. That shows there was another page to go to, and that
       // the editor was what held the tabs before.
       EnvironmentTest::Form()->SelectNextLoadedPageAI->trigger();
       EXPECT_NE(tabs->currentIndex(), index);
     }},
    {"Delete in the panel's value box empties it",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       EnvironmentTest::SelectOnly(t.Title);
       EnvironmentTest::GoTo(QStringLiteral("Text"));
       // Only the first three characters are selected, yet the whole value has to go: the command
       // clears the property's text, not just the marked part.
       EnvironmentTest::PanelEditor()->setSelection(0, 3);
       EnvironmentTest::Panel()->DeleteData();
       EXPECT_TRUE(EnvironmentTest::PanelEditor()->text().isEmpty());
     }},
    {"a right click on the value box opens the panel's menu",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       EnvironmentTest::SelectOnly(t.Title);
       EnvironmentTest::GoTo(QStringLiteral("Text"));
       // The event carries the same point twice, in the box's own coordinates and on the screen.
       // sendEvent delivers it at once, so the menu can be checked without running the event loop.
       QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), EnvironmentTest::PanelEditor()->mapToGlobal(QPoint(5, 5)));
       QApplication::sendEvent(EnvironmentTest::PanelEditor(), &menu);
       QMenu *popup = PropertyPanelForm()->PropertyPanelPopup();
       EXPECT_TRUE(popup->isVisible());
       popup->hide();
     }},
    {"the waste area shows the printer's margins by default",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       // The scenario is about the default mode, so it stops here if another mode is in force.
       ASSERT_EQ(WasteMode, 1);
       DisplayWasteArea = true;
       GridStyle = 3;
       TKIDEDesigner *d = EnvironmentTest::Designer();
       ASSERT_TRUE(d->Painter()->RenderFrame());
       const QImage frame = d->Painter()->Frame();
       // Somewhere along the top margin's dotted line, in the page's empty strip above the title.
       bool red = false;
       // The line is dotted and its exact row depends on rounding, so a whole strip is searched,
       // 0.2 to 0.3 down and 3 to 5 across, until the first pure red pixel ends both loops.
       for (int y = d->View()->YI2D(0.2); y <= d->View()->YI2D(0.3) && !red; ++y)
         for (int x = d->View()->XI2D(3); x <= d->View()->XI2D(5) && !red; ++x)
           red = frame.pixelColor(x, y) == QColor(0xFF, 0, 0);
       EXPECT_TRUE(red);
       // The waste area and grid settings are globals and would otherwise carry over into the
       // tests that follow.
       ResetDesignerPreferenceDefaults();
     }},
    {"Escape puts the component toolbar back on its pointer",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       TKivoComponentReg *reg = KivoComponentList->Find(TKivoRectangle::StaticClass());
       auto *toolbar = qobject_cast<TComponentToolbar *>(reg->Button()->parentWidget());
       QTest::mouseClick(reg->Button(), Qt::LeftButton);
       ASSERT_EQ(EnvironmentTest::Context()->CreationClass(), TKivoRectangle::StaticClass());
       // The key is sent to the designer and not to the toolbar, so the toolbar's return to its
       // pointer has to come by way of the context.
       EnvironmentTest::Designer()->setFocus();
       QTest::keyClick(EnvironmentTest::Designer(), Qt::Key_Escape);
       EXPECT_EQ(EnvironmentTest::Context()->CreationClass(), nullptr);
       EXPECT_TRUE(toolbar->SelectionPointer()->Down());
       // And a click on the page now selects instead of placing.
       const int before = EnvironmentTest::Page()->ChildCount();
       EnvironmentTest::ClickOnPage(EnvironmentTest::Px(4, 9));
       EXPECT_EQ(EnvironmentTest::Page()->ChildCount(), before);
     }},
    {"setting a page's orientation in the panel turns the page",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       TKivoPage *page = EnvironmentTest::Page();
       // Both sizes are kept from before the turn, as the check expects them swapped: the old
       // height becomes the width and the old width the height.
       const double w = page->Width(), h = page->Height();
       EnvironmentTest::SelectOnly(page);
       EnvironmentTest::GoTo(QStringLiteral("Orientation"));
       EnvironmentTest::PanelEditor()->setText(QStringLiteral("poLandscape"));
       // setText only fills the box; Return is what hands the value to the page.
       QTest::keyClick(EnvironmentTest::PanelEditor(), Qt::Key_Return);
       EXPECT_EQ(page->Orientation(), TKivoOrientation::poLandscape);
       EXPECT_DOUBLE_EQ(page->Width(), h);
       EXPECT_DOUBLE_EQ(page->Height(), w);
     }},
    {"the panel's header follows a rename",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       EnvironmentTest::SelectOnly(t.Title);
       EnvironmentTest::GoTo(QStringLiteral("Name"));
       EnvironmentTest::PanelEditor()->setText(QStringLiteral("Heading"));
       QTest::keyClick(EnvironmentTest::PanelEditor(), Qt::Key_Return);
       EXPECT_EQ(t.Title->Name(), QStringLiteral("Heading"));
       // The label puts a blank before the text, unlike PropertyTypeStr, so the expected string
       // begins with one.
       EXPECT_EQ(PropertyPanelForm()->PropertyTypePanel()->text(), QStringLiteral(" Heading: Text component"));
     }},
    {"a name taken by a page, a component or a report of the project is refused",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       TKivoPage *list = t.Page();
       TKivoReport *report = dynamic_cast<TKivoReport *>(list->Owner());
       ASSERT_NE(report, nullptr);
       ASSERT_GE(report->PageCount(), 2);
       // Takes whichever of the first two pages is not the list page, so the scenario does not
       // depend on their order in the report.
       TKivoPage *label = report->GetPage(0) == list ? report->GetPage(1) : report->GetPage(0);
       TKivoReport *other = ProjectManager->NewReport();
       // The names in turn belong to another page, to that page again in lower case, to a
       // component and to a report. The second case shows that letter case does not make a name
       // free.
       const struct {
         TKivoComponent *renamed;
         QString taken;
       } cases[] = {{label, list->Name()}, {label, list->Name().toLower()}, {t.Title, QStringLiteral("TitleBand")},
                    {other, report->Name()}};
       for (const auto &c : cases) {
         SCOPED_TRACE(c.taken.toStdString());
         const QString before = c.renamed->Name();
         // Emptied in each round, so that the single message expected below belongs to this case
         // and not to an earlier one.
         t.Messages.clear();
         EnvironmentTest::SelectOnly(c.renamed);
         EnvironmentTest::GoTo(QStringLiteral("Name"));
         EnvironmentTest::PanelEditor()->setText(c.taken);
         QTest::keyClick(EnvironmentTest::PanelEditor(), Qt::Key_Return);
         EXPECT_EQ(c.renamed->Name(), before);
         ASSERT_EQ(t.Messages.size(), 1);
         // The message repeats the name as it was typed, so the lower-case entry is expected back
         // in lower case.
         EXPECT_EQ(t.Messages[0], QStringLiteral("A component named %1 already exists").arg(c.taken));
       }
       t.Messages.clear();
     }},
    {"a wrong value is refused with the values allowed",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       EnvironmentTest::SelectOnly(t.Title);
       EnvironmentTest::GoTo(QStringLiteral("FontJustify"));
       EnvironmentTest::PanelEditor()->setText(QStringLiteral("middle"));
       QTest::keyClick(EnvironmentTest::PanelEditor(), Qt::Key_Return);
       ASSERT_EQ(t.Messages.size(), 1);
       // Only the beginning is fixed, because the list of allowed values follows it.
       EXPECT_TRUE(t.Messages[0].startsWith(QStringLiteral("'middle' is not one of the allowed values: "))) << t.Messages[0].toStdString();
       EXPECT_FALSE(t.Messages[0].contains(QStringLiteral("TKivo"))) << "no internal type names";
       t.Messages.clear();
     }},
    {"the value box takes the focus back without a warning",
     [](EnvironmentFlowTest &t) {
       t.OpenSample();
       EnvironmentTest::SelectOnly(t.Title);
       EnvironmentTest::GoTo(QStringLiteral("Text"));
       EnvironmentTest::PanelEditor()->setFocus();
       // The cursor is left at the end of the text before the focus goes away. The one-letter text
       // set afterwards is shorter, so a position remembered from here lies beyond its end when
       // the focus returns.
       EnvironmentTest::PanelEditor()->setCursorPosition(EnvironmentTest::PanelEditor()->text().size());
       EnvironmentTest::Designer()->setFocus();
       EnvironmentTest::PanelEditor()->setText(QStringLiteral("x")); // shorter than what was remembered
       // A message handler is a plain function pointer, so the lambda can capture nothing and
       // writes to a static list instead. A static list outlives the call, hence the clear.
       static QStringList warnings;
       warnings.clear();
       const QtMessageHandler old = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &m) {
         if (type == QtWarningMsg)
           warnings << m;
       });
       EnvironmentTest::PanelEditor()->setFocus();
       // Work queued by the focus change runs here, while the handler is still installed to hear
       // its warnings.
       QApplication::processEvents();
       qInstallMessageHandler(old);
       EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
     }},
};

INSTANTIATE_TEST_SUITE_P(Users, EnvironmentScenarioTest, ::testing::ValuesIn(Scenarios),
                         KivoCaseNameOf<TScenario>);

// ---------------------------------------------------------------------------------------
// A registered project designer hears what the page designer hears.

namespace {

class TListeningDesigner : public TKivoProjectDesigner, public IKivoApplicationEvents {
  KIVO_TOOL_CLASS(TListeningDesigner, TKivoProjectDesigner)
public:
  // The test registers a class and holds no pointer to the object made from it, so the counters
  // are static and shared by every instance.
  static inline int Entered = 0, Exited = 0, Selections = 0, Modifications = 0, Loads = 0;
  QString Title() const override { return QStringLiteral("Listening"); }
  void Enter() override { ++Entered; }
  void Exit() override { ++Exited; }
  void SelectionChanged() override { ++Selections; }
  void Modified() override { ++Modifications; }
  void LoadState() override { ++Loads; }
};

class ProjectDesignerTest : public EnvironmentFlowTest {
protected:
  void BeforeDesigner() override {
    // Static counters keep their values between tests. They are zeroed before the registration, so
    // the single load found at the start of the test is counted from zero.
    TListeningDesigner::Entered = TListeningDesigner::Exited = TListeningDesigner::Selections = 0;
    TListeningDesigner::Modifications = TListeningDesigner::Loads = 0;
    RegisterProc(QStringLiteral("IDE"), &Register);
  }
  void TearDown() override {
    // Takes back the same name and function that were registered, so later tests do not get the
    // listening designer.
    UnregisterProc(QStringLiteral("IDE"), &Register);
    EnvironmentFlowTest::TearDown();
  }
  static void Register() { RegisterKivoProjectDesigner(TListeningDesigner::StaticClass()); }
};

} // namespace

TEST_F(ProjectDesignerTest, ARegisteredDesignerGetsEnterExitSelectionModifiedAndLoadState) {
  EXPECT_EQ(TListeningDesigner::Loads, 1) << "the project editors load their state at start";
  OpenSample();
  QTabWidget *designers = Form()->DesignerControl();
  // Looks the tab up by its title, since its place depends on what else is registered; -1 means
  // that it is not there and stops the test.
  const int ours = [&] {
    for (int i = 0; i < designers->count(); ++i)
      if (designers->tabText(i) == QStringLiteral("Listening"))
        return i;
    return -1;
  }();
  ASSERT_GE(ours, 0);
  const int pages = designers->currentIndex();
  designers->setCurrentIndex(ours);
  EXPECT_EQ(TListeningDesigner::Entered, 1);
  SelectOnly(Title);
  // At least one call is asked for, as one action may be announced more than once; entering and
  // leaving are checked for exactly one.
  EXPECT_GE(TListeningDesigner::Selections, 1);
  Context()->SelectionCommands().SetForeColor(0x00FF0000);
  EXPECT_GE(TListeningDesigner::Modifications, 1);
  designers->setCurrentIndex(pages);
  EXPECT_EQ(TListeningDesigner::Exited, 1);
  // The page designers of the pages shown so far are in the designer list.
  size_t shown = 0;
  // A page tab gets its designer only once it has been shown, so tabs without one are left out of
  // the count. The list must hold neither fewer designers than that nor leftovers of closed pages.
  for (int i = 0; i < Pages()->EditorPC->count(); ++i)
    shown += qobject_cast<TKidePageTab *>(Pages()->EditorPC->widget(i))->HasDesigner() ? 1 : 0;
  EXPECT_EQ(KideDesignerList().size(), shown);
}
