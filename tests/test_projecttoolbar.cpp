// The project toolbar in the whole environment: what it offers for each set of the host's
// save procedures, the "&File" menu merged before "&Edit", its shortcut entries, every
// project command with the events it sends, and the caption with the unsaved mark.
#include "environment_fixture.h"

#include "context/ikidedatawizard.h"
#include "context/ikidehostsave.h"
#include "context/ikidereportrunner.h"
#include "engine/kidepagerecord.h"
#include "kvcore/components/kvband.h"
#include "kvcore/components/kvdatatext.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvdataview.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvtoolevents.h"
#include "preview/kidepagestore.h"
#include "preview/kidepreviewform.h"
#include "registry/kideregtoolbar.h"
#include "shell/designbutton.h"
#include "shell/projecttoolbar.h"
#include "shell/projecttoolbarform.h"

#include <QMenu>
#include <QMenuBar>
#include <map>

namespace {

// What the host's procedures received.
struct TSaveRecord {
  // The entries are copies of the bytes, one for each call, so tests can check the number of saves
  // as well as their content.
  QList<QByteArray> Saves;
  QList<QByteArray> SaveAses;
  // Set to play a host whose write failed: it marks the project changed again.
  bool FailWrites = false;
};
// The save procedures are plain functions and ignore their last argument, so the record has to be
// global. The fixtures reset it before the designer is made.
TSaveRecord GRecord;

void RecordSave(const void *buffer, int32_t size, void *) {
  GRecord.Saves << QByteArray(static_cast<const char *>(buffer), size);
  // This runs inside the save command, before it returns to the toolbar, so the command has to
  // notice the change when it goes on to update the caption.
  if (GRecord.FailWrites)
    ProjectManager->SetDataChanged();
}
void RecordSaveAs(const void *buffer, int32_t size, void *) {
  GRecord.SaveAses << QByteArray(static_cast<const char *>(buffer), size);
}

// A project editor that writes down the project events it hears, and refuses what it is
// told to.
class TRecordingEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TRecordingEditor, TKivoMasterProjectEditor)
public:
  // The tests register only the class and never hold an editor object, so the log and the refusal
  // switches are static. They outlive a test and are reset in SetUp.
  static inline QStringList Log;
  static inline bool RefuseNewReport = false;
  static inline bool RefusePrint = false;
  // A null component is logged as "nil", so an event sent without its object shows up in the
  // comparison instead of crashing.
  static QString Name(const TKivoComponent *c) { return c ? c->Name() : QStringLiteral("nil"); }
  // The call is logged before the answer is given, so a refused command still leaves its question
  // in the log.
  bool BeforeNewReport() override {
    Log << QStringLiteral("BeforeNewReport");
    return !RefuseNewReport;
  }
  // The flag is written as a number: false gives "PrepareViewChange(0)".
  void PrepareViewChange(bool newProject) override { Log << QStringLiteral("PrepareViewChange(%1)").arg(newProject); }
  void AfterViewChange(bool newProject) override { Log << QStringLiteral("AfterViewChange(%1)").arg(newProject); }
  void AfterNewReport(TKivoReport *r) override { Log << QStringLiteral("AfterNewReport(%1)").arg(Name(r)); }
  void AfterReportActivate() override { Log << QStringLiteral("AfterReportActivate"); }
  void AfterNewGlobalPage(TKivoGlobalPage *p) override { Log << QStringLiteral("AfterNewGlobalPage(%1)").arg(Name(p)); }
  void AfterNewReportPage(TKivoPage *p) override { Log << QStringLiteral("AfterNewReportPage(%1)").arg(Name(p)); }
  void AfterNewDataObject(TKivoDataObject *d) override { Log << QStringLiteral("AfterNewDataObject(%1)").arg(Name(d)); }
  bool BeforeReportPrint() override {
    Log << QStringLiteral("BeforeReportPrint");
    return !RefusePrint;
  }
  void AfterReportPrint() override { Log << QStringLiteral("AfterReportPrint"); }
};

// RegisterProc and UnregisterProc are both given the address of this function, so it has to be a
// named function and not a lambda written at each call.
void RegisterRecordingEditor() { RegisterKivoProjectEditor(TRecordingEditor::StaticClass()); }

// Hidden actions are left out, so the lists show what a user would see. A separator becomes "-",
// since its own text would say nothing in a failure message.
QStringList VisibleCaptions(const QList<QAction *> &actions) {
  QStringList out;
  for (QAction *a : actions)
    if (a->isVisible())
      out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

// The project toolbar's items in order: a button by its image name, a separator as "|".
QStringList ToolbarItems() {
  QStringList out;
  TKivoProjectToolbarReg *reg = KivoProjectToolbarList->Find(TProjectToolbar::StaticClass());
  // This answer equals none of the expected lists, so a missing toolbar fails the comparison with
  // its reason in the message.
  if (!reg || !reg->ToolbarReg())
    return {QStringLiteral("no project toolbar")};
  for (QWidget *item : reg->ToolbarReg()->Items()) {
    // The cast gives null for anything that is not a design button, and such an item is written as
    // "|".
    auto *button = qobject_cast<TKivoDesignButton *>(item);
    out << (button ? button->ImageBase() : QStringLiteral("|"));
  }
  return out;
}

TProjectToolbarForm *Tb() { return ProjectToolbarForm(); }

QByteArray PulledProject() {
  void *buffer = nullptr;
  std::int32_t size = 0;
  // A failed save gives an empty array. Otherwise the bytes are copied out of the buffer, so
  // callers can keep them while the project changes.
  if (!KideDesignerSave(&buffer, &size))
    return QByteArray();
  return QByteArray(static_cast<const char *>(buffer), size);
}

// The project as the host would reload it: the names of its reports, pages, global pages
// and data objects.
QStringList Reloaded(const QByteArray &bytes) {
  // The bytes go into a manager of their own, not into ProjectManager, so the open project stays
  // as it is. A report's name is followed by those of its pages, and the global pages come last.
  TKivoProjectManager pm;
  TReadOnlyMemoryStream stream(bytes.constData(), bytes.size());
  pm.LoadFromStream(stream);
  QStringList names;
  for (int i = 0; i < pm.ReportCount(); ++i) {
    names << pm.GetReport(i)->Name();
    for (int j = 0; j < pm.GetReport(i)->PageCount(); ++j)
      names << pm.GetReport(i)->GetPage(j)->Name();
  }
  for (int i = 0; i < pm.GlobalPageCount(); ++i)
    names << pm.GetGlobalPage(i)->Name();
  return names;
}

class ProjectToolbarTest : public EnvironmentTest {
protected:
  // The statics are reset before the base makes the designer. The log is cleared once more at the
  // end, because making the designer and loading the sample can send events too, and the tests
  // compare the whole log.
  void SetUp() override {
    GRecord = {};
    TRecordingEditor::Log.clear();
    TRecordingEditor::RefuseNewReport = false;
    TRecordingEditor::RefusePrint = false;
    EnvironmentTest::SetUp();
    Load(Sample());
    ASSERT_NE(Page(), nullptr);
    ASSERT_NE(Tb(), nullptr);
    TRecordingEditor::Log.clear();
  }
  // The base goes first, so the editor class stays registered while the environment is taken down.
  void TearDown() override {
    EnvironmentTest::TearDown();
    UnregisterProc(QStringLiteral("IDE"), &RegisterRecordingEditor);
  }
  // The class has to be registered before the designer is made for the designer to know it.
  // TearDown takes it out again with the same group name and function.
  void BeforeDesigner() override { RegisterProc(QStringLiteral("IDE"), &RegisterRecordingEditor); }
  TDesignerSaveProc SaveProc() const override { return &RecordSave; }
  TDesignerSaveProc SaveAsProc() const override { return &RecordSaveAs; }
  // The key goes to whatever Designer() is at that moment; callers set the focus there first.
  static void CtrlS() { QTest::keyClick(Designer(), Qt::Key_S, Qt::ControlModifier); }
};

} // namespace

// ---------------------------------------------------------------------------------------
// What is offered for which save procedures

struct TProcCase {
  const char *What;
  // Whether the host gives the two procedures; the fixture turns false into a null pointer.
  bool Save, SaveAs;
  QStringList Toolbar;
  QStringList Menu;
};

// The save-as procedure changes only the menu: the first and third cases have the same toolbar.
// The save procedure adds both a button with its separator and a menu entry.
const TProcCase ProcCases[] = {
    {"no save procedure", false, false,
     {"Undo", "Redo", "|", "NewReport", "NewGlobalPage", "NewDataObject", "NewPage", "|", "Print"},
     {"New &Report", "New &Global Page", "New Report &Page", "New &Data Object", "Execute Report", "-", "E&xit"}},
    {"only a save procedure", true, false,
     {"ProjectSave", "|", "Undo", "Redo", "|", "NewReport", "NewGlobalPage", "NewDataObject", "NewPage", "|", "Print"},
     {"&Save", "New &Report", "New &Global Page", "New Report &Page", "New &Data Object", "Execute Report", "-",
      "E&xit"}},
    {"only a save-as procedure", false, true,
     {"Undo", "Redo", "|", "NewReport", "NewGlobalPage", "NewDataObject", "NewPage", "|", "Print"},
     {"Save &As...", "New &Report", "New &Global Page", "New Report &Page", "New &Data Object", "Execute Report", "-",
      "E&xit"}},
    {"both procedures", true, true,
     {"ProjectSave", "|", "Undo", "Redo", "|", "NewReport", "NewGlobalPage", "NewDataObject", "NewPage", "|", "Print"},
     {"&Save", "Save &As...", "New &Report", "New &Global Page", "New Report &Page", "New &Data Object",
      "Execute Report", "-", "E&xit"}},
};

// The procedures are asked for through virtual methods that read the test parameter, so each case
// gets its own designer. No recording editor is registered here, since these tests look at what is
// offered and saved, not at events.
class ProjectToolbarProcsTest : public EnvironmentTest, public ::testing::WithParamInterface<TProcCase> {
protected:
  void SetUp() override {
    GRecord = {};
    EnvironmentTest::SetUp();
    Load(Sample());
  }
  TDesignerSaveProc SaveProc() const override { return GetParam().Save ? &RecordSave : nullptr; }
  TDesignerSaveProc SaveAsProc() const override { return GetParam().SaveAs ? &RecordSaveAs : nullptr; }
};

TEST_P(ProjectToolbarProcsTest, OffersSaveAndSaveAsExactlyForTheProceduresGiven) {
  const TProcCase &c = GetParam();
  EXPECT_EQ(ToolbarItems(), c.Toolbar);
  EXPECT_EQ(VisibleCaptions(Tb()->Project1->actions()), c.Menu);

  // An edit, then Ctrl+S: through the save procedure when there is one, else nothing.
  ShowWindow();
  // The new global page is the edit. The expected bytes are pulled after it and before the key,
  // with nothing changed in between, so the saved bytes must equal them.
  Tb()->actnNewGlobalPage->trigger();
  const QByteArray expected = PulledProject();
  Designer()->setFocus();
  QTest::keyClick(Designer(), Qt::Key_S, Qt::ControlModifier);
  // Comparing the whole list checks the number of calls too: one with a save procedure, none
  // without, even where a save-as procedure could have taken the key.
  EXPECT_EQ(GRecord.Saves, c.Save ? QList<QByteArray>{expected} : QList<QByteArray>{});
  EXPECT_TRUE(GRecord.SaveAses.isEmpty()) << "Ctrl+S is Save, never Save As";
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
  // The shortcut stays assigned to the command in all four cases, also where no save procedure
  // makes it do anything.
  EXPECT_EQ(Form()->ActionList().FindCommand(Tb()->actnProjectSave)->Key1(), scKivoCtrl | 'S');
  if (c.SaveAs) {
    Tb()->ProjectSaveAsMI->trigger();
    EXPECT_EQ(GRecord.SaveAses, QList<QByteArray>{expected});
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectToolbarProcsTest, ::testing::ValuesIn(ProcCases),
                         KivoCaseNameOf<TProcCase>);

// ---------------------------------------------------------------------------------------
// Saving

TEST_F(ProjectToolbarTest, SaveHandsOverTheProjectAsItIsAndKeepsTheChangedState) {
  ShowWindow();
  Tb()->actnNewReportPage->trigger();
  Designer()->setFocus();
  CtrlS();
  ASSERT_EQ(GRecord.Saves.size(), 1);
  // The bytes DesignerSave would give now, and they load back with the new page.
  EXPECT_EQ(GRecord.Saves[0], PulledProject());
  // Page1 is the name the new page gets, so finding it after a reload shows that the edit is in
  // the bytes.
  EXPECT_TRUE(Reloaded(GRecord.Saves[0]).contains(QStringLiteral("Page1")));
  // The flag and the mark in the caption differ here: after such a save the caption drops its
  // star, as the caption test shows, while DataChanged stays true.
  EXPECT_TRUE(ProjectManager->DataChanged()) << "saving through the procedure keeps the changed state";
}

TEST_F(ProjectToolbarTest, SaveTakesAValueTypedIntoThePanelButNotYetApplied) {
  ShowWindow();
  auto *title = dynamic_cast<TKivoText *>(Page()->FindComponent(QStringLiteral("TitleText")));
  ASSERT_NE(title, nullptr);
  SelectOnly(title);
  GoTo(QStringLiteral("Name"));
  PanelEditor()->setFocus();
  PanelEditor()->selectAll();
  QTest::keyClicks(PanelEditor(), QStringLiteral("Heading"));
  // Without this check the test could pass because typing alone had applied the name, and would
  // say nothing about the save.
  ASSERT_EQ(title->Name(), QStringLiteral("TitleText")) << "not applied before the save";
  // The key goes to the panel's editor, not to the designer. The command must be reached from
  // there and must apply the typed text before it takes the bytes.
  QTest::keyClick(PanelEditor(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(GRecord.Saves.size(), 1);
  EXPECT_EQ(title->Name(), QStringLiteral("Heading"));
  EXPECT_TRUE(GRecord.Saves[0].contains("Heading"));
}

// ---------------------------------------------------------------------------------------
// The menu and the shortcut entries

TEST_F(ProjectToolbarTest, FileMenuIsMergedBeforeEditOnceHoweverOftenTheWindowShows) {
  ShowWindow();
  // A second showing would add another "&File" if the merge ran again each time; the count at the
  // end catches that.
  Form()->hide();
  ShowWindow();
  const QStringList menus = VisibleCaptions(Form()->menuMainForm->actions());
  ASSERT_GE(menus.size(), 2);
  // The zoom toolbar's "&Zoom" (group 20) stands between "&File" (10) and "&Edit" (50).
  EXPECT_EQ(menus.mid(0, 3), (QStringList{QStringLiteral("&File"), QStringLiteral("&Zoom"), QStringLiteral("&Edit")}));
  EXPECT_EQ(menus.count(QStringLiteral("&File")), 1);
}

TEST_F(ProjectToolbarTest, ShortCutEntriesFollowTheirHeaderWithTheirDefaults) {
  const TKideShortCutList &list = Form()->ActionList();
  const TKivoShortCut *header = list.FindName(QStringLiteral("Kivo@Project Menu Actions"));
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->IsHeader());
  // The order counts as well: the entries must stand in the list right after the header, in this
  // sequence. A key of 0 means no default shortcut, and F1 + 8 is F9.
  struct {
    const char *Name;
    QAction *Command;
    int Key;
  } entries[] = {{"New Project", Tb()->actnProjectNew, scKivoCtrl | 'N'},
                 {"Open Project", Tb()->actnProjectOpen, scKivoCtrl | 'O'},
                 {"Save Project", Tb()->actnProjectSave, scKivoCtrl | 'S'},
                 {"Save Project As", Tb()->actnProjectSaveAs, 0},
                 {"Import Into Project", Tb()->actnProjectImport, 0},
                 {"Export From Project", Tb()->actnProjectExport, 0},
                 {"New Report", Tb()->actnNewReport, 0},
                 {"New Global Page", Tb()->actnNewGlobalPage, 0},
                 {"New Report Page", Tb()->actnNewReportPage, 0},
                 {"New Data View", Tb()->actnNewDataObject, 0},
                 {"Execute Report", Tb()->actnExecuteReport, KivoVK::F1 + 8},
                 {"Exit Program", Tb()->actnProjectExit, scKivoAlt | 'X'}};
  // The search leaves the header's position in index, and the loop below adds one before it reads,
  // so the first entry compared is the one after the header.
  int index = -1;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Items(i) == header)
      index = i;
  for (const auto &e : entries) {
    ++index;
    // The bound is checked first, since a list that ends too early would otherwise be read past
    // its end.
    ASSERT_LT(index, list.Count());
    SCOPED_TRACE(e.Name);
    EXPECT_EQ(list.Items(index)->Name(), QStringLiteral("Kivo@") + QString::fromLatin1(e.Name));
    EXPECT_EQ(list.Items(index)->ActionItem(), e.Command);
    EXPECT_EQ(list.Items(index)->Key1(), e.Key);
  }
}

// ---------------------------------------------------------------------------------------
// The commands

TEST_F(ProjectToolbarTest, NewReportRefusedLeavesSelectionAndViewAndSendsNoAfterEvents) {
  ShowWindow();
  auto *title = Page()->FindComponent(QStringLiteral("TitleText"));
  SelectOnly(title);
  TKivoDesigner *designer = Designer();
  // The pointers are kept to compare identity: a refusal must leave the same designer and report,
  // not equal new ones.
  TKivoReport *active = ProjectManager->ActiveReport();
  TRecordingEditor::RefuseNewReport = true;
  Tb()->actnNewReport->trigger();
  // The whole log is one entry, so neither a view change nor an After event was sent.
  EXPECT_EQ(TRecordingEditor::Log, QStringList{QStringLiteral("BeforeNewReport")});
  EXPECT_EQ(ProjectManager->ReportCount(), 1);
  EXPECT_EQ(ProjectManager->ActiveReport(), active);
  EXPECT_EQ(Designer(), designer);
  ASSERT_EQ(Sel()->Count(), 1);
  EXPECT_EQ(Sel()->Items(0), title);
  EXPECT_FALSE(ProjectManager->DataChanged());
}

TEST_F(ProjectToolbarTest, NewReportMakesAndActivatesAReportInsideAViewChange) {
  ShowWindow();
  SelectOnly(Page()->FindComponent(QStringLiteral("TitleText")));
  Tb()->actnNewReport->trigger();
  // The question comes first, then the view change opens and closes, and only then is the new
  // report announced and activated. The 0 says that the view changes without a new project.
  EXPECT_EQ(TRecordingEditor::Log,
            (QStringList{"BeforeNewReport", "PrepareViewChange(0)", "AfterViewChange(0)", "AfterNewReport(Report1)",
                         "AfterReportActivate"}));
  ASSERT_EQ(ProjectManager->ReportCount(), 2);
  EXPECT_EQ(ProjectManager->ActiveReport(), ProjectManager->GetReport(1));
  EXPECT_TRUE(ProjectManager->DataChanged());
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(ProjectToolbarTest, NewReportPageOpensThePageForPlacingAtOnce) {
  ShowWindow();
  // The old count is also the index of the page about to be added, whatever the sample holds.
  const int pages = ProjectManager->ActiveReport()->PageCount();
  Tb()->actnNewReportPage->trigger();
  ASSERT_EQ(ProjectManager->ActiveReport()->PageCount(), pages + 1);
  TKivoPage *page = ProjectManager->ActiveReport()->GetPage(pages);
  EXPECT_EQ(TRecordingEditor::Log, QStringList{QStringLiteral("AfterNewReportPage(Page1)")});
  // Waiting events are run before the designer is asked for, so that a view change still in the
  // queue is finished by then.
  QApplication::processEvents();
  ASSERT_NE(Designer(), nullptr);
  EXPECT_EQ(Designer()->Page(), page) << "the new page is the one shown";
}

TEST_F(ProjectToolbarTest, NewGlobalPageIsMadeAndShown) {
  ShowWindow();
  // Count and name are both taken from the project, so the test does not depend on how many global
  // pages the sample has.
  const int globals = ProjectManager->GlobalPageCount();
  Tb()->actnNewGlobalPage->trigger();
  ASSERT_EQ(ProjectManager->GlobalPageCount(), globals + 1);
  TKivoGlobalPage *page = ProjectManager->GetGlobalPage(globals);
  EXPECT_EQ(TRecordingEditor::Log, QStringList{QStringLiteral("AfterNewGlobalPage(%1)").arg(page->Name())});
  QApplication::processEvents();
  ASSERT_NE(Designer(), nullptr);
  EXPECT_EQ(Designer()->Page(), page);
}

// Execute Report runs the active report as it stands, unsaved edits included, into the preview.
TEST_F(ProjectToolbarTest, ExecuteReportOpensThePreviewOfTheReportAsItStands) {
  ShowWindow();
  ASSERT_TRUE(Tb()->actnExecuteReport->isEnabled());
  auto *title = dynamic_cast<TKivoText *>(Page()->FindComponent(QStringLiteral("TitleText")));
  ASSERT_NE(title, nullptr);
  // The text is set on the component and never saved, so finding it on the first page shows that
  // the run takes the project from memory.
  title->SetText(QStringLiteral("Customers Today"));
  Tb()->actnExecuteReport->trigger();
  auto *preview = Form()->findChild<TKidePreviewForm *>();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  // The report is still running when trigger() returns. The wait keeps the event loop going and
  // gives up after 20 seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->Running(); }, 20000));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Dialogs.isEmpty()) << "nothing is asked before the pages show";
  ASSERT_GT(preview->Store()->Count(), 0);
  EXPECT_TRUE(preview->Store()->Page(0)->Texts(preview->Store()->PageCount()).contains(QStringLiteral("Customers Today")));
  EXPECT_EQ(TRecordingEditor::Log, QStringList{QStringLiteral("BeforeReportPrint")}) << "AfterReportPrint follows a print";
  // The refused run below expects no preview among the window's children, so this one has to be
  // gone by then.
  preview->close();

  TRecordingEditor::Log.clear();
  TRecordingEditor::RefusePrint = true;
  Tb()->actnExecuteReport->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Form()->findChild<TKidePreviewForm *>(), nullptr) << "a refused print runs nothing";
  EXPECT_EQ(TRecordingEditor::Log, QStringList{QStringLiteral("BeforeReportPrint")});
}

TEST_F(ProjectToolbarTest, ExecuteReportIsDisabledWithoutTheRunner) {
  // The runner is kept so it can be put back at the end, which also shows that the command comes
  // alive again.
  IKideReportRunner *runner = Context()->ReportRunner();
  ASSERT_NE(runner, nullptr);
  Context()->SetReportRunner(nullptr, nullptr);
  EXPECT_FALSE(Tb()->actnExecuteReport->isEnabled());
  // Qt ignores trigger() on a disabled action, so not even BeforeReportPrint is logged.
  Tb()->actnExecuteReport->trigger();
  EXPECT_TRUE(TRecordingEditor::Log.isEmpty());
  // The setter takes the same object twice, as the interface and as a QObject. The interface
  // pointer has to be cast across to get the second.
  Context()->SetReportRunner(runner, dynamic_cast<QObject *>(runner));
  EXPECT_TRUE(Tb()->actnExecuteReport->isEnabled());
}

TEST_F(ProjectToolbarTest, NewDataObjectOpensTheWizardAndIsDisabledWithoutIt) {
  ShowWindow();
  ASSERT_NE(Context()->DataWizard(), nullptr);
  EXPECT_TRUE(Tb()->actnNewDataObject->isEnabled());
  const int views = ProjectManager->DataObjectCount();
  // The dialog opens inside trigger(), so its answer must be in place before the command runs.
  AnswerDialog = [](QDialog *) { return int(QDialog::Rejected); };
  Tb()->actnNewDataObject->trigger();
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("GetDataConnectionForm")});
  EXPECT_EQ(ProjectManager->DataObjectCount(), views);
  EXPECT_TRUE(TRecordingEditor::Log.isEmpty()) << "a cancelled wizard made no data object";

  // As with the runner, the wizard is taken out for the check and put back afterwards. The dialog
  // list is cleared in between, so the cancelled wizard does not count.
  IKideDataWizard *wizard = Context()->DataWizard();
  Context()->SetDataWizard(nullptr, nullptr);
  EXPECT_FALSE(Tb()->actnNewDataObject->isEnabled());
  Dialogs.clear();
  Tb()->actnNewDataObject->trigger();
  EXPECT_TRUE(Dialogs.isEmpty());
  Context()->SetDataWizard(wizard, dynamic_cast<QObject *>(wizard));
}

TEST_F(ProjectToolbarTest, ExitClosesTheWindow) {
  ShowWindow();
  // The window is shown first, since a window that was never visible would pass the check below
  // without any key.
  QTest::keyClick(Designer(), Qt::Key_X, Qt::AltModifier);
  EXPECT_FALSE(Form()->isVisible());
}

// ---------------------------------------------------------------------------------------
// The caption

TEST_F(ProjectToolbarTest, CaptionNamesTheFileAndMarksUnsavedWork) {
  ShowWindow();
  const QString title = KivoTitle + QStringLiteral(" - ");
  EXPECT_EQ(Form()->windowTitle(), title + QStringLiteral("KivoProject")) << "without a file, the project's name";
  // Only the file's own name goes into the caption: /srv/reports/customers.kvp becomes
  // customers.kvp.
  ProjectManager->SetFileName(QStringLiteral("/srv/reports/customers.kvp"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form()->windowTitle() == title + QStringLiteral("customers.kvp"); }, 3000))
      << Form()->windowTitle().toStdString();

  Tb()->actnNewReportPage->trigger();
  // After an edit the caption may follow a little later, so the test waits up to three seconds.
  // After a save it is compared without a wait, because there the mark must go within the command.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form()->windowTitle() == title + QStringLiteral("customers.kvp*"); }, 3000))
      << "an edit shows the mark by itself: " << Form()->windowTitle().toStdString();
  Designer()->setFocus();
  CtrlS();
  EXPECT_EQ(Form()->windowTitle(), title + QStringLiteral("customers.kvp")) << "saved: the mark goes at once";

  // A host whose write failed marks the project changed again: the mark stays.
  Tb()->actnNewReportPage->trigger();
  // It is set after the edit and just before the save, so RecordSave marks the project changed
  // while the command is running. The command must not remove the star after that.
  GRecord.FailWrites = true;
  CtrlS();
  EXPECT_EQ(Form()->windowTitle(), title + QStringLiteral("customers.kvp*"));
}

// A host that frees its designer and makes another one gets every toolbar again.
TEST_F(ProjectToolbarTest, ADesignerMadeAgainHasEveryToolbarAndItsSaveButtonWorks) {
  std::map<QString, QStringList> before;
  // Class and object names are kept as text, because the widgets go with the old designer and
  // pointers to them could not be compared afterwards.
  auto items = [](const TKivoProjectToolbarReg *reg) {
    QStringList names;
    for (QWidget *item : reg->ToolbarReg()->Items())
      names << item->metaObject()->className() + (QStringLiteral(":") + item->objectName());
    return names;
  };
  for (const auto &reg : *KivoProjectToolbarList)
    if (!reg->ComponentToolbar())
      before[reg->ToolbarClass()->ClassName()] = items(reg.get());
  // An empty map would mean that no toolbar was recorded and there was nothing to compare with.
  ASSERT_FALSE(before.empty());

  // The old designer is freed before the new one is made. The new one gets the same procedures and
  // loads the sample again.
  KideDesignerFree();
  KideDesignerCreate(this, SaveProc(), SaveAsProc());
  Load(Sample());
  ShowWindow();
  for (const auto &reg : *KivoProjectToolbarList) {
    if (reg->ComponentToolbar())
      continue;
    const QString name = reg->ToolbarClass()->ClassName();
    // For a class that was not there before, before[name] gives an empty list, so a toolbar that
    // appears only now with items on it fails too.
    EXPECT_EQ(items(reg.get()), before[name]) << name.toStdString();
    ASSERT_NE(reg->ToolbarInst(), nullptr) << name.toStdString();
    // window() gives the top-level window, so a toolbar still attached to an earlier one would be
    // noticed.
    EXPECT_EQ(reg->ToolbarInst()->window(), Form()) << name.toStdString() << " is on the new window";
  }
  // The button is looked up afresh on the new window by its image name, and it must be visible to
  // be clicked as a user would.
  TKivoDesignButton *save = nullptr;
  for (auto *b : Form()->findChildren<TKivoDesignButton *>())
    if (b->ImageBase() == QStringLiteral("ProjectSave"))
      save = b;
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(save->isVisible());
  QTest::mouseClick(save, Qt::LeftButton);
  // Nothing was saved earlier in this test, so a count of one means that the click reached the
  // procedure given to the second designer, and only once.
  EXPECT_EQ(GRecord.Saves.size(), 1);
}
