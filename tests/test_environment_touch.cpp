// What a user touches in the assembled designer, as a table of scenarios in the whole
// environment: the caption and the close question around saving, the project tree, the
// edit commands, the toolbars, the property panel's editors and dialogs, the preferences'
// packages and the data connection dialog. Each scenario is a fault a user once met.
#include "projecttree_fixture.h"

#include "context/ikideimagemanager.h"
#include "preferences/formpreferences.h"
#include "preferences/kidepreferences.h"
#include "projecttree/formgetdataview.h"
#include "propertypanel/kidefontdialog.h"
#include "registry/formpackagecontents.h"
#include "registry/kidepackages.h"
#include "registry/kideregcomponent.h"
#include "context/kidedesignerprefs.h"
#include "shell/colorpaintbox.h"
#include "shell/colorpicker.h"
#include "shell/colortoolbarform.h"
#include "shell/designertoolbarform.h"
#include "shell/fonttoolbarform.h"
#include "shell/helpviewer.h"
#include "shell/helpwindow.h"
#include "shell/linecombobox.h"
#include "shell/linetoolbarform.h"
#include "shell/projecttoolbarform.h"

#include "kvcore/components/kvband.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvdata.h"
#include "kvcore/kvtoolevents.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QLabel>
#include <QMenuBar>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QTest>
#include <functional>

namespace {

// Fixture the scenarios run on. They are free lambdas that receive it by reference, so the helpers
// and switches they touch have to be public here. The static helpers read the global environment,
// while the members hold what belongs to one test.
class TouchTest : public ProjectTreeTest {
public:
  // The sample, shown, with its title text at hand.
  void OpenSample() {
    // This OpenSample hides the base's, so the qualified call is needed; a plain one would call
    // itself. It has to come first because the title is looked up on the page it opens.
    ProjectTreeTest::OpenSample();
    // The cast gives null when the component is missing and also when it is of another class, so
    // the one assertion covers both.
    Title = dynamic_cast<TKivoText *>(Page()->FindComponent(QStringLiteral("TitleText")));
    ASSERT_NE(Title, nullptr);
  }
  // A project of two reports, each with one page that holds one text ("Text1" on
  // Report1's page, "Text2" on Report2's); Report1 is the active one.
  static QByteArray TwoReports() {
    // A project manager on the stack builds the project and just its bytes leave the function. A
    // scenario hands them to Load and then works with the global ProjectManager.
    TKivoProjectManager pm;
    pm.SetNameQuiet(QStringLiteral("KivoProject"));
    for (const char *name : {"Text1", "Text2"}) {
      TKivoPage *page = pm.NewReport()->NewPage();
      auto text = CreateKivo<TKivoText>();
      text->SetNameQuiet(QString::fromLatin1(name));
      text->SetOwner(page);
      text->SetBounds(1, 1, 2, 0.5);
      // The page takes the text over here, so the local pointer is empty afterwards. Name, owner
      // and bounds are set while it is still ours.
      page->InsertChild(std::move(text));
    }
    // This comes before the saving so that the choice is in the stream. The scenario that loads
    // these bytes relies on the second report being the inactive one.
    pm.ActivateReport(pm.GetReport(0));
    TMemoryStream stream;
    pm.SaveToStream(stream);
    return stream.ToByteArray();
  }
  // This is the title as it was last written, not one worked out now. Scenarios therefore run
  // processEvents between a change and this call.
  static QString Caption() { return Form()->windowTitle(); }
  // The status bar's panel with the pointer's place and the component under it.
  static QString Status() { return Form()->StatusPanels[2]->text(); }
  // The project toolbar's Save, as the toolbar button runs it.
  static void Save() { ProjectToolbarForm()->actnProjectSave->trigger(); }
  // An edit a user makes: a new page for the active report.
  static void Edit() { ProjectToolbarForm()->actnNewReportPage->trigger(); }
  // How many times the close question was asked so far.
  int CloseQuestions() const { return static_cast<int>(Dialogs.count(QStringLiteral("CloseQuestion"))); }

  // Gives the scenario lambdas the configuration directory, where one of them writes a connections
  // file before the designer reads it.
  QString ConfigDirPath() const { return ConfigDir(); }
  static QString ExtrasPath() { return QStringLiteral(KIVO_BINARY_DIR "/packages/kivoextras.so"); }
  // The preference dialog, shown on its Packages page; the Add button's file dialog picks
  // the extras package, and questions are answered Yes.
  TPreferencesForm *OpenPackagesPage() {
    // This answer stays in force after the function returns, for the dialogs that the Add and
    // Remove buttons open. A scenario that needs another answer, like the one for the components
    // dialog, replaces it after adding the package.
    AnswerDialog = [](QDialog *d) {
      if (auto *files = qobject_cast<QFileDialog *>(d))
        files->selectFile(ExtrasPath());
      return qobject_cast<QMessageBox *>(d) ? int(QMessageBox::Yes) : int(QDialog::Accepted);
    };
    // The fixture owns the dialog and the caller gets a borrowed pointer, which stays good until
    // TearDown or the next call of this method.
    Preferences = std::make_unique<TPreferencesForm>(KidePreferences(), Form());
    Preferences->show();
    Preferences->ShowPage(QStringLiteral("Packages"));
    return Preferences.get();
  }
  void TearDown() override {
    // The dialog was built on Form(), so it is destroyed before the base class takes down its part
    // of the environment.
    Preferences.reset();
    ProjectTreeTest::TearDown();
  }
  std::unique_ptr<TPreferencesForm> Preferences;

  // Borrowed from the page that holds it and set by OpenSample. It stays null in a scenario that
  // loads some other project.
  TKivoText *Title = nullptr;
  // Runs inside the host's save procedure; FailSave makes it a save that did not reach
  // the disk, as a host marks it.
  std::function<void()> DuringSave;
  bool FailSave = false;
  int Saves = 0;

  // The save procedure is a plain function pointer, so it has to be a static method; the fixture
  // comes back to it through the userData argument.
  TDesignerSaveProc SaveProc() const override { return &HostSave; }
  static void HostSave(const void *, int32_t, void *userData) {
    auto *self = static_cast<TouchTest *>(userData);
    // Counted before anything else, so a save that goes on to fail counts too. The close scenario
    // relies on that: one failed save from the toolbar and one from the question make 2.
    ++self->Saves;
    if (self->DuringSave)
      self->DuringSave();
    // The failure is marked last. What DuringSave sees is thus the state the designer itself keeps
    // while a save is under way, not one this line has put back.
    if (self->FailSave)
      ProjectManager->SetDataChanged();
  }
};

// One row of the table. What describes the expected behaviour and Run carries it out on a fixture
// made for that one test.
struct TScenario {
  const char *What;
  std::function<void(TouchTest &)> Run;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TScenario. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const TScenario &s, std::ostream *os) { *os << s.What; }

// The base is already a test fixture, so just the parameter interface is added. TestWithParam
// would bring in a second testing::Test base.
class TouchScenarioTest : public TouchTest, public ::testing::WithParamInterface<TScenario> {};

// GoogleTest builds a new fixture for each scenario, so Saves, FailSave and DuringSave start from
// their defaults. A failed ASSERT returns from the lambda, and as nothing follows the call here,
// that ends the test body.
TEST_P(TouchScenarioTest, DoesWhatTheUserMeant) { GetParam().Run(*this); }

// The lambdas return void because the ASSERT macros leave a function with a plain return. They are
// merely stored when the program starts and run later, once the fixture is set up.
const TScenario Scenarios[] = {
    {"an edit marks the caption at the next turn of the event loop",
     [](TouchTest &t) {
       t.OpenSample();
       QCoreApplication::processEvents();
       // The freshly opened sample must be without the mark. Otherwise the check after the edit
       // would pass even if the edit did nothing to the caption.
       ASSERT_FALSE(TouchTest::Caption().endsWith(QLatin1Char('*'))) << TouchTest::Caption().toStdString();
       TouchTest::Edit();
       QCoreApplication::processEvents();
       EXPECT_TRUE(TouchTest::Caption().endsWith(QLatin1Char('*'))) << TouchTest::Caption().toStdString();
       TouchTest::Save();
       QCoreApplication::processEvents();
       EXPECT_FALSE(TouchTest::Caption().endsWith(QLatin1Char('*'))) << TouchTest::Caption().toStdString();
       // A host that names the file: the caption names it too, without waiting.
       ProjectManager->SetFileName(QStringLiteral("/srv/reports/orders.kvp"));
       QCoreApplication::processEvents();
       // The title has to end in the bare file name: the directory is left out, and no star
       // follows, since naming the file is not an edit.
       EXPECT_TRUE(TouchTest::Caption().endsWith(QStringLiteral(" - orders.kvp"))) << TouchTest::Caption().toStdString();
     }},
    {"undo back to the state saved takes the caption's mark away at once and redo brings it back",
     [](TouchTest &t) {
       t.OpenSample();
       EnvironmentTest::SelectOnly(t.Title);
       // The first colour is saved and the second is not. One undo then lands on the saved state
       // while the first colour edit is still in the history, so the scenario tells "back at the
       // saved state" apart from "nothing left to undo".
       EnvironmentTest::Context()->SelectionCommands().SetForeColor(0x000000FF);
       TouchTest::Save();
       EnvironmentTest::Context()->SelectionCommands().SetForeColor(0x0000FF00);
       QCoreApplication::processEvents();
       ASSERT_TRUE(TouchTest::Caption().endsWith(QLatin1Char('*')));
       TouchTest::Form()->UndoMI->trigger();
       QCoreApplication::processEvents();
       EXPECT_FALSE(TouchTest::Caption().endsWith(QLatin1Char('*'))) << TouchTest::Caption().toStdString();
       TouchTest::Form()->RedoMI->trigger();
       QCoreApplication::processEvents();
       EXPECT_TRUE(TouchTest::Caption().endsWith(QLatin1Char('*'))) << TouchTest::Caption().toStdString();
     }},
    {"the caption keeps its mark while the save procedure runs and after it failed",
     [](TouchTest &t) {
       t.OpenSample();
       TouchTest::Edit();
       QCoreApplication::processEvents();
       ASSERT_TRUE(TouchTest::Caption().endsWith(QLatin1Char('*')));
       // The host's Save As dialog or its message about the failed write is open now, and
       // the window's caption is brought up to date meanwhile.
       QString during;
       // The lambda writes to a local by reference and stays installed for the second save below.
       // That is fine as long as both saves happen inside this scenario.
       t.DuringSave = [&during] {
         // The caption is refreshed by hand and the event loop is run in the middle of the save.
         // If the changed state were dropped before the procedure had returned, the star would be
         // missing from the text taken here.
         ProjectToolbarForm()->CaptionTick();
         QCoreApplication::processEvents();
         during = TouchTest::Caption();
       };
       t.FailSave = true;
       TouchTest::Save();
       QCoreApplication::processEvents();
       EXPECT_TRUE(during.endsWith(QLatin1Char('*'))) << during.toStdString();
       EXPECT_TRUE(TouchTest::Caption().endsWith(QLatin1Char('*'))) << TouchTest::Caption().toStdString();
       // A save that works takes the mark away.
       t.FailSave = false;
       TouchTest::Save();
       QCoreApplication::processEvents();
       EXPECT_FALSE(TouchTest::Caption().endsWith(QLatin1Char('*'))) << TouchTest::Caption().toStdString();
     }},
    {"every close request after a failed save asks the close question again",
     [](TouchTest &t) {
       t.OpenSample();
       TouchTest::Edit();
       t.FailSave = true;
       TouchTest::Save();
       ASSERT_EQ(t.Saves, 1);
       // Cancel has to leave both the window and the unsaved state alone, so the same request can
       // be repeated. The count of questions must then equal the round: 1, 2, 3.
       t.AnswerDialog = [](QDialog *) { return int(QMessageBox::Cancel); };
       for (int i = 1; i <= 3; ++i) {
         SCOPED_TRACE(i);
         TouchTest::Form()->close();
         EXPECT_EQ(t.CloseQuestions(), i);
         EXPECT_TRUE(TouchTest::Form()->isVisible());
       }
       // Save in the question, failing again, keeps the window; the next request asks.
       t.AnswerDialog = [](QDialog *) { return int(QMessageBox::Save); };
       TouchTest::Form()->close();
       // The toolbar's save was the first and the one chosen in the question is the second. This
       // shows that the answer really reached the host.
       EXPECT_EQ(t.Saves, 2);
       EXPECT_TRUE(TouchTest::Form()->isVisible());
       t.AnswerDialog = [](QDialog *) { return int(QMessageBox::Cancel); };
       TouchTest::Form()->close();
       // Three cancelled requests, one answered with Save and this last one make five. A request
       // that closed the window or skipped the question would leave the count short.
       EXPECT_EQ(t.CloseQuestions(), 5);
       EXPECT_TRUE(TouchTest::Form()->isVisible());
     }},
    {"New Report Page asks the project editors also when no report is active",
     [](TouchTest &) {
       EnvironmentTest::LoadNewProject();
       // Deleting the one report leaves the project without an active one, which the next line
       // confirms before the command is tried.
       ProjectManager->DeleteItem(ProjectManager->GetReport(0));
       ASSERT_EQ(ProjectManager->ActiveReport(), nullptr);
       struct TCounting : TKivoMasterProjectEditor {
         int Asked = 0;
         bool BeforeNewReportPage() override {
           ++Asked;
           return true;
         }
       };
       // The plain pointer is kept to read Asked, which the TKivoProjectEditor type does not
       // offer. The reference lives to the end of the scenario, so the counter can still be read
       // after the editor was removed.
       auto *counting = new TCounting;
       TKivoRef<TKivoProjectEditor> editor(counting);
       ProjectItemEventHandler->AddEditor(editor.Get());
       ProjectToolbarForm()->actnNewReportPage->trigger();
       // The editor leaves the global handler before the local reference ends, so the handler is
       // not left with an editor that belongs to this scenario.
       ProjectItemEventHandler->RemoveEditor(editor.Get());
       EXPECT_EQ(counting->Asked, 1);
       EXPECT_EQ(ProjectManager->ReportCount(), 0) << "and nothing is made without a report";
     }},
    {"the Tools menu stays away while no project editor brings an item for it",
     [](TouchTest &t) {
       t.OpenSample();
       QStringList shown;
       // The texts are compared with their ampersands, as the actions hold them. Finding Help in
       // the list as well shows that the list was really filled, so the absence of Tools means
       // something.
       for (QAction *menu : TouchTest::Form()->menuMainForm->actions())
         if (menu->isVisible())
           shown << menu->text();
       EXPECT_FALSE(shown.contains(QStringLiteral("&Tools"))) << shown.join(QLatin1Char(' ')).toStdString();
       EXPECT_TRUE(shown.contains(QStringLiteral("&Help")));
     }},
    {"Copy from the component menu with a page selected copies the components of the page",
     [](TouchTest &t) {
       t.OpenSample();
       TKivoPage *page = EnvironmentTest::Page();
       const int before = page->ChildCount();
       // With an empty page the doubled count would be 0 as well, and the scenario would pass
       // without a single copy.
       ASSERT_GT(before, 0);
       EnvironmentTest::Designer()->setFocus();
       EnvironmentTest::SelectOnly(page);
       TouchTest::Form()->Copy1->trigger();
       // The selection is emptied between copying and pasting. What is selected afterwards can
       // then come from the paste alone: with 4 components before, the page must hold 8 and the
       // selection 4.
       EnvironmentTest::SelectOnly(nullptr);
       TouchTest::Form()->Paste1->trigger();
       EXPECT_TRUE(t.Messages.isEmpty()) << t.Messages.join(QLatin1Char('\n')).toStdString();
       EXPECT_EQ(page->ChildCount(), 2 * before);
       EXPECT_EQ(EnvironmentTest::Sel()->Count(), before) << "the pasted components are selected";
       t.Messages.clear();
     }},
    {"a click in the tree on a component of a page of an inactive report shows that page first",
     [](TouchTest &t) {
       TouchTest::Load(TouchTest::TwoReports());
       t.ShowWindow();
       TKivoReport *second = ProjectManager->GetReport(1);
       // The text must belong to a report that is not active. Otherwise the click would have no
       // report to switch to and the checks below would hold from the start.
       ASSERT_NE(ProjectManager->ActiveReport(), second);
       TKivoComponent *text = second->GetPage(0)->FindComponent(QStringLiteral("Text2"));
       ASSERT_NE(text, nullptr);
       TouchTest::Click(TouchTest::Node(text));
       EXPECT_EQ(ProjectManager->ActiveReport(), second);
       ASSERT_NE(EnvironmentTest::Designer(), nullptr);
       EXPECT_EQ(EnvironmentTest::Page(), text->Page()) << "the selection shown is the one the text joined";
       EXPECT_EQ(TouchTest::Selected(), std::vector<TKivoComponent *>{text});
     }},
    {"the status bar names no component that was deleted or renamed under the pointer",
     [](TouchTest &t) {
       t.OpenSample();
       // The parent is fetched now because the title is deleted further down, and the band's name
       // is needed after that.
       TKivoComponent *band = t.Title->Parent();
       // This is the one pointer move over the page. The rename and the deletion below come
       // without a mouse event, so the status text has to follow the change of the component and
       // not the pointer.
       QTest::mouseMove(EnvironmentTest::Designer(), EnvironmentTest::Centre(t.Title));
       ASSERT_TRUE(TouchTest::Status().contains(QStringLiteral("[TitleText]"))) << TouchTest::Status().toStdString();
       // Renamed in the panel while the pointer stands still.
       EnvironmentTest::SelectOnly(t.Title);
       EnvironmentTest::GoTo(QStringLiteral("Name"));
       EnvironmentTest::PanelEditor()->setText(QStringLiteral("Heading"));
       QTest::keyClick(EnvironmentTest::PanelEditor(), Qt::Key_Return);
       QCoreApplication::processEvents();
       EXPECT_TRUE(TouchTest::Status().contains(QStringLiteral("[Heading]"))) << TouchTest::Status().toStdString();
       // Deleted: what lies under the pointer now is the band.
       EnvironmentTest::Designer()->setFocus();
       TouchTest::Form()->DeleteMI->trigger();
       QCoreApplication::processEvents();
       EXPECT_TRUE(TouchTest::Status().contains(QLatin1Char('[') + band->Name() + QLatin1Char(']')))
           << TouchTest::Status().toStdString();
       // The pointer goes elsewhere: nothing of the page is under it.
       QEvent leave(QEvent::Leave);
       QApplication::sendEvent(EnvironmentTest::Designer(), &leave);
       EXPECT_FALSE(TouchTest::Status().contains(QLatin1Char('['))) << TouchTest::Status().toStdString();
     }},
    {"the font and line toolbars show the values of the selection when only locked controls are selected",
     [](TouchTest &t) {
       t.OpenSample();
       auto rect = CreateKivo<TKivoRectangle>();
       rect->SetNameQuiet(QStringLiteral("Frame"));
       rect->SetOwner(EnvironmentTest::Page());
       rect->SetBounds(1, 8, 2, 1);
       rect->SetLineWidthType(TKivoLineWidthType::wtPixels);
       rect->SetLineWidth(1);
       // InsertChild takes the rectangle over and returns the inserted component. The local rect
       // is empty from here on, so the scenario goes on with frame.
       auto *frame = static_cast<TKivoRectangle *>(EnvironmentTest::Page()->InsertChild(std::move(rect)));
       frame->SetLocked(true);
       t.Title->SetLocked(true);
       // Building and locking the controls above may count as changes. The flag is cleared here so
       // that the last check speaks for the toolbar clicks alone.
       ProjectManager->ClearChanged();

       EnvironmentTest::SelectOnly(t.Title);
       TFontEditorForm *font = FontEditorForm();
       const bool bold = font->actnFontBold->isChecked();
       // Triggering a checkable action flips its own check mark. If Bold was off it is on for a
       // moment, and the toolbar has to set it back to what the locked title's font says.
       font->actnFontBold->trigger();
       EXPECT_EQ(font->actnFontBold->isChecked(), bold) << "Bold shows the locked title's font";

       EnvironmentTest::SelectOnly(frame);
       TLineEditorForm *line = LineEditorForm();
       // A width of one pixel is shown as the hairline item. This start value is what the box has
       // to return to.
       ASSERT_EQ(line->LineWidthCB->currentIndex(), TLineEditorForm::HairlineItem);
       const int points = line->LineWidthCB->findText(QStringLiteral("2.25"), Qt::MatchContains);
       ASSERT_GT(points, 0);
       line->LineWidthCB->setCurrentIndex(points);
       // Setting the index from code does not emit activated, which Qt keeps for a choice by the
       // user. The signal is therefore sent by hand to run the toolbar's reaction.
       emit line->LineWidthCB->activated(points);
       EXPECT_EQ(line->LineWidthCB->currentIndex(), TLineEditorForm::HairlineItem) << "the box shows the hairline";
       EXPECT_DOUBLE_EQ(frame->LineWidth(), 1);
       EXPECT_FALSE(ProjectManager->DataChanged()) << "nothing changed, nothing to save";
     }},
    {"a click in the project tree leaves the tree without a highlight of its own",
     [](TouchTest &t) {
       t.OpenSample();
       TouchTest::Click(TouchTest::Node(t.Title));
       ASSERT_EQ(TouchTest::Selected(), std::vector<TKivoComponent *>{t.Title});
       EXPECT_TRUE(TouchTest::TV()->selectionModel()->selectedIndexes().isEmpty());
       // The state images alone say what is selected, also after the selection moved on.
       EnvironmentTest::SelectOnly(t.Title->Parent());
       EXPECT_TRUE(TouchTest::TV()->selectionModel()->selectedIndexes().isEmpty());
       EXPECT_EQ(TouchTest::FirstMismatch(), QString());
     }},
    {"a click on the expand arrow of a node opens it and selects nothing",
     [](TouchTest &t) {
       t.OpenSample();
       TKivoComponent *band = t.Title->Parent();
       const QModelIndex index = TouchTest::Model()->IndexOf(TouchTest::Node(band));
       TouchTest::At(TouchTest::Node(band));
       // The node is closed first so that an open node at the end can be put down to the click.
       // The selection is emptied for the same reason.
       TouchTest::TV()->collapse(index);
       EnvironmentTest::SelectOnly(nullptr);
       const QRect row = TouchTest::TV()->visualRect(index);
       // The rectangle of a tree row starts to the right of its indentation, and the arrow lies in
       // the last step before it. Half a step back hits its middle: with a left edge of 40 and an
       // indentation of 20, x is 30.
       const QPoint arrow(row.left() - TouchTest::TV()->indentation() / 2, row.center().y());
       QTest::mouseClick(TouchTest::TV()->viewport(), Qt::LeftButton, {}, arrow);
       EXPECT_TRUE(TouchTest::TV()->isExpanded(index));
       EXPECT_TRUE(TouchTest::Selected().empty());
     }},
    {"F2 in the project tree renames the component of the node",
     [](TouchTest &t) {
       t.OpenSample();
       TouchTest::Click(TouchTest::Node(t.Title));
       TouchTest::TV()->setFocus();
       QTest::keyClick(TouchTest::TV(), Qt::Key_F2);
       ASSERT_TRUE(EnvironmentTest::PanelEditor()->hasFocus());
       // The whole name has to be selected, because the keys typed next then replace it. Without
       // the selection they would be added to the old name.
       EXPECT_EQ(EnvironmentTest::PanelEditor()->selectedText(), QStringLiteral("TitleText"));
       QTest::keyClicks(EnvironmentTest::PanelEditor(), QStringLiteral("Heading"));
       QTest::keyClick(EnvironmentTest::PanelEditor(), Qt::Key_Return);
       EXPECT_EQ(t.Title->Name(), QStringLiteral("Heading"));
       EXPECT_EQ(TouchTest::Node(t.Title)->Data.Text, QStringLiteral("Heading"));
     }},
    {"a Finish that fails on the second of two connections makes no view and the next makes each once",
     [](TouchTest &t) {
       // Opening a file for writing does not create missing directories, so the directory is made
       // first.
       QDir().mkpath(t.ConfigDirPath() + QStringLiteral("/kivo"));
       QFile ini(TKivoDataSystem::ConnectionsFile());
       ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
       // SQLite creates a missing database file but not a missing directory. A path below a
       // directory that does not exist therefore makes this connection fail reliably.
       ini.write("[Warehouse]\nDriver=SQLite\nDatabase=/nonexistent/warehouse.db\nTable=stock\n");
       ini.close();
       t.OpenSample();
       const int before = ProjectManager->DataObjectCount();
       int finishes = 0;
       // This answer is entered a second time from within itself: the first click on butnNext
       // below raises the error message, which is a dialog too. That inner call finds no
       // connection form and returns 0.
       t.AnswerDialog = [&](QDialog *d) {
         auto *form = qobject_cast<TGetDataConnectionForm *>(d);
         if (!form)
           return 0; // the message about the failing connection
         QListWidget *list = form->ConnectionLB;
         EXPECT_EQ(form->butnNext->isEnabled(), !list->selectedItems().isEmpty()) << "Finish follows what shows selected";
         list->clearSelection();
         list->findItems(QStringLiteral("Sample Customers"), Qt::MatchExactly).front()->setSelected(true);
         list->findItems(QStringLiteral("Warehouse"), Qt::MatchExactly).front()->setSelected(true);
         form->butnNext->click();
         ++finishes;
         // Checked while the dialog is still open, since the second Finish adds a view of its own
         // and would hide one left over from the first.
         EXPECT_EQ(ProjectManager->DataObjectCount(), before) << "the view made before the failure is gone again";
         EXPECT_TRUE(form->butnNext->isEnabled());
         // The user picks the good one alone and finishes again.
         list->findItems(QStringLiteral("Warehouse"), Qt::MatchExactly).front()->setSelected(false);
         form->butnNext->click();
         ++finishes;
         // The form's own result is passed on instead of a fixed Accepted, so the command sees
         // what the second Finish led to.
         return form->result();
       };
       ProjectToolbarForm()->actnNewDataObject->trigger();
       EXPECT_EQ(finishes, 2);
       EXPECT_EQ(t.Dialogs.count(QStringLiteral("DataConnectionError")), 1);
       ASSERT_EQ(ProjectManager->DataObjectCount(), before + 1);
       // Indexes start at 0, so the old count is the index of the first new view: with 2 views
       // before, the new one is at 2 and the count is 3.
       EXPECT_EQ(TouchTest::Selected(), std::vector<TKivoComponent *>{ProjectManager->GetDataObject(before)});
       EXPECT_EQ(ProjectManager->GetDataObject(before)->Name(), QStringLiteral("SampleCustomers"));
       EXPECT_EQ(TouchTest::ChildTexts(TouchTest::Tree()->DataViewDictionaryNode()).count(QStringLiteral("SampleCustomers")), 1)
           << "the tree lists the view once";
     }},
    {"adding a package that is listed already says so and lists it once",
     [](TouchTest &t) {
       t.OpenSample();
       TPreferencesForm *d = t.OpenPackagesPage();
       d->AddPackageBtn->click();
       ASSERT_EQ(d->PackageList->count(), 1);
       // Messages from the first Add are dropped, so the count of one below belongs to the second
       // Add.
       t.Messages.clear();
       d->AddPackageBtn->click();
       EXPECT_EQ(d->PackageList->count(), 1);
       EXPECT_EQ(PackageManager()->PackageCount(), 1);
       ASSERT_EQ(t.Messages.size(), 1);
       EXPECT_EQ(t.Messages[0], QStringLiteral("The package Kivo Extra Shapes is listed already."));
       t.Messages.clear();
       d->reject();
     }},
    {"removing a package still in use says why and keeps it listed",
     [](TouchTest &t) {
       t.OpenSample();
       TPreferencesForm *d = t.OpenPackagesPage();
       d->AddPackageBtn->click();
       ASSERT_EQ(d->PackageList->count(), 1);
       // The class lives in the package loaded at run time and has no C++ type here, so it is
       // looked up by name and made through its registration.
       std::unique_ptr<TKivoComponent> made = CreateKivoComponent(FindKivoClass(QStringLiteral("TKxRoundRect")));
       made->SetNameQuiet(QStringLiteral("Rounded"));
       made->SetOwner(EnvironmentTest::Page());
       TKivoComponent *rounded = EnvironmentTest::Page()->InsertChild(std::move(made));
       t.Messages.clear();
       d->RemovePackageBtn->click();
       ASSERT_EQ(t.Messages.size(), 1);
       EXPECT_TRUE(t.Messages[0].contains(QStringLiteral("Rounded"))) << t.Messages[0].toStdString();
       EXPECT_EQ(PackageManager()->PackageCount(), 1);
       EXPECT_EQ(d->PackageList->count(), 1) << "the loaded package is still listed";
       EXPECT_EQ(d->PackagePathL->text(), QLatin1Char(' ') + TouchTest::ExtrasPath());
       // Once nothing uses it, it goes.
       rounded->Free();
       t.Messages.clear();
       d->RemovePackageBtn->click();
       EXPECT_TRUE(t.Messages.isEmpty());
       EXPECT_EQ(d->PackageList->count(), 0);
       d->reject();
     }},
    {"the components dialog shows the picture of each component of the extras beside its name",
     [](TouchTest &t) {
       t.OpenSample();
       TPreferencesForm *d = t.OpenPackagesPage();
       d->AddPackageBtn->click();
       QImage named, unnamed;
       QStringList missing;
       t.AnswerDialog = [&](QDialog *dialog) {
         auto *contents = dynamic_cast<TPackageContentsDialog *>(dialog);
         if (!contents)
           return 0;
         contents->resize(320, 240);
         contents->show();
         contents->Fill();
         QListWidget *list = contents->List();
         EXPECT_EQ(list->count(), 3);
         IKideImageManager *images = EnvironmentTest::Context()->ImageManager();
         // The list of registered components covers more than this package, so the package is
         // compared first. A class whose image index equals that of ImageNotFound has no picture
         // of its own.
         for (const auto &r : *KivoComponentList)
           if (r->PackageReg() == contents->PackageReg &&
               images->TreeImageIndex(r->ComponentClass()->ClassName()) == images->TreeImageIndex(QStringLiteral("ImageNotFound")))
             missing << r->ComponentClass()->ClassName();
         // A selected row would be painted with a highlight, which could differ between the two
         // pictures for reasons other than the names.
         list->clearSelection();
         named = list->viewport()->grab().toImage();
         // In a sorted list, changing the text of an item can move it to another row, and the loop
         // by index could then miss some names. Sorting is switched off before the texts are
         // emptied.
         list->setSortingEnabled(false);
         for (int i = 0; i < list->count(); ++i)
           list->item(i)->setText(QString());
         unnamed = list->viewport()->grab().toImage();
         contents->hide();
         return int(QDialog::Accepted);
       };
       d->ComponentsBtn->click();
       EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString() << " show the missing picture";
       // The faces with the pictures look the same with and without the names: no name
       // is drawn over them.
       ASSERT_FALSE(named.isNull());
       // The grabbed image is measured in device pixels, so the strip of 28 logical pixels is
       // scaled: at a ratio of 2 it is 56 wide. The height is taken from the image and needs no
       // scaling.
       const QRect faces(0, 0, 28 * named.devicePixelRatio(), named.height());
       EXPECT_EQ(named.copy(faces), unnamed.copy(faces));
       // This guards the comparison above, which two blank pictures would pass as well.
       EXPECT_NE(named, unnamed) << "the names are drawn";
       d->reject();
     }},
    {"the font dialog shows a typeface that is not installed by its own name, style and size",
     [](TouchTest &t) {
       t.OpenSample();
       ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("No Such Face Sans")));
       TKivoFont *font = &t.Title->Font();
       font->SetName(QStringLiteral("No Such Face Sans"));
       font->SetStyle(fsBold);
       font->SetSize(14);
       EnvironmentTest::SelectOnly(t.Title);
       EnvironmentTest::GoTo(QStringLiteral("Font"));
       QString family, note;
       // The start values are the opposite of what is expected, so the checks fail if the font
       // dialog was not opened at all.
       bool bold = false, italic = true;
       double size = 0;
       t.AnswerDialog = [&](QDialog *d) {
         auto *dialog = qobject_cast<TKideFontDialog *>(d);
         if (!dialog)
           return 0;
         family = dialog->FamilyCB->currentText();
         bold = dialog->BoldCB->isChecked();
         italic = dialog->ItalicCB->isChecked();
         size = dialog->SizeSE->value();
         note = dialog->NoteL->text();
         // Italic is switched on after its shown state was read. The font must then end up bold
         // and italic, with bold coming from the set-up above and italic from the dialog.
         dialog->ItalicCB->setChecked(true);
         return int(QDialog::Accepted);
       };
       QTest::mouseClick(EnvironmentTest::Panel()->EditButton(), Qt::LeftButton);
       EXPECT_EQ(family, QStringLiteral("No Such Face Sans"));
       EXPECT_TRUE(bold);
       EXPECT_FALSE(italic);
       EXPECT_DOUBLE_EQ(size, 14);
       EXPECT_TRUE(note.startsWith(QStringLiteral("No Such Face Sans is not installed here"))) << note.toStdString();
       // What the user changed reaches the font, and the rest stays as it was.
       EXPECT_EQ(t.Title->Font().Name(), QStringLiteral("No Such Face Sans"));
       EXPECT_EQ(t.Title->Font().Style(), fsBold | fsItalic);
       EXPECT_DOUBLE_EQ(t.Title->Font().Size(), 14);
     }},
    {"the list of an enumeration opens on all its values with the current one marked and a click picks",
     [](TouchTest &t) {
       t.OpenSample();
       TKivoPage *page = EnvironmentTest::Page();
       ASSERT_EQ(page->Orientation(), TKivoOrientation::poPortrait);
       EnvironmentTest::SelectOnly(page);
       EnvironmentTest::GoTo(QStringLiteral("Orientation"));
       QTest::mouseClick(EnvironmentTest::Panel()->DropDownButton(), Qt::LeftButton);
       QListWidget *list = EnvironmentTest::Panel()->ListEditor();
       ASSERT_TRUE(list->isVisible());
       ASSERT_EQ(list->count(), 2);
       // The rectangle of each row has to lie wholly within the viewport, so neither value needs
       // scrolling to be seen.
       for (int i = 0; i < list->count(); ++i)
         EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(i))))
             << list->item(i)->text().toStdString() << " shows whole";
       ASSERT_NE(list->currentItem(), nullptr);
       EXPECT_EQ(list->currentItem()->text(), QStringLiteral("poPortrait"));
       EXPECT_TRUE(list->currentItem()->isSelected());
       QListWidgetItem *landscape = list->findItems(QStringLiteral("poLandscape"), Qt::MatchExactly).front();
       QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(landscape).center());
       EXPECT_EQ(page->Orientation(), TKivoOrientation::poLandscape);
       EXPECT_FALSE(list->isVisible());
     }},
    {"the page fills its pane with the rulers and without them",
     [](TouchTest &t) {
       t.OpenSample();
       ASSERT_TRUE(DisplayRulers);
       TKIDEDesigner *d = EnvironmentTest::Designer();
       QWidget *tab = EnvironmentTest::Page()->Tab();
       // Both gaps are measured in the tab's coordinates. In a tab 800 wide, a designer at x 20
       // with a width of 760 has a gap of 20 on the left and 800 - (20 + 760) = 20 on the right.
       auto leftGap = [&] { return d->mapTo(tab, QPoint(0, 0)).x(); };
       auto rightGap = [&] { return tab->width() - (d->mapTo(tab, QPoint(0, 0)).x() + d->width()); };
       const int withRulers = leftGap();
       const int right = rightGap();
       // The rulers go when the page paints next, and the page takes their place once
       // the layout follows.
       DesignerToolbarForm()->actnDisplayRulers->trigger();
       ASSERT_FALSE(DisplayRulers);
       ASSERT_TRUE(QTest::qWaitFor([d] { return d->XRuler()->isHidden(); }, 2000));
       QCoreApplication::processEvents();
       EXPECT_LT(leftGap(), withRulers) << "the page moves into the ruler's place";
       EXPECT_LE(leftGap(), 4);
       EXPECT_EQ(rightGap(), right) << "and keeps its right edge by the scroll bar";
       DesignerToolbarForm()->actnDisplayRulers->trigger();
       ASSERT_TRUE(QTest::qWaitFor([d] { return !d->XRuler()->isHidden(); }, 2000));
       QCoreApplication::processEvents();
       EXPECT_EQ(leftGap(), withRulers);
       // The display of the rulers is a global preference that outlives this scenario, so the
       // defaults are put back for the tests that follow.
       ResetDesignerPreferenceDefaults();
     }},
    {"a double click on a custom swatch edits it and gives the selection the edited colour",
     [](TouchTest &t) {
       t.OpenSample();
       EnvironmentTest::SelectOnly(t.Title);
       TColorToolbarForm *colors = ColorToolbarForm();
       TColorPaintBox *swatch = colors->ColorBox[TColorToolbarForm::FirstCustom];
       ASSERT_NE(swatch, nullptr);
       constexpr TColor edited = 0x00123456;
       // The swatch must start with another colour, or the check after the double click would
       // prove nothing.
       ASSERT_NE(swatch->Color(), edited);
       t.AnswerDialog = [](QDialog *d) {
         auto *picker = qobject_cast<TColorPickerDialog *>(d);
         if (!picker)
           return 0;
         // The edited colour is loaded into the picker, which stands for the user's choice there.
         // Accepting must then pass it on to the swatch and to the selected title.
         picker->LoadColor(edited);
         return int(QDialog::Accepted);
       };
       QTest::mouseDClick(swatch, Qt::LeftButton, {}, swatch->rect().center());
       EXPECT_EQ(swatch->Color(), edited);
       EXPECT_EQ(t.Title->ForeColor(), edited);
       EXPECT_EQ(swatch->Caption(), QStringLiteral("1")) << "the mark is on the edited swatch";
       EXPECT_EQ(colors->ForeColorIndex, TColorToolbarForm::FirstCustom);
     }},
    {"help shows the shipped pages in a window of its own and a web page without a browser says so",
     [](TouchTest &t) {
       t.OpenSample();
       // A desktop without a browser: nothing can be opened outside the designer.
       QList<QUrl> asked;
       // The hook notes the address and returns false, which stands for a failed opening. It is
       // global and refers to the local list, so it has to be reset before the scenario ends, as
       // is done below.
       KivoOpenUrlHook = [&asked](const QUrl &url) {
         asked << url;
         return false;
       };
       TouchTest::Form()->HelpContentsMI->trigger();
       TKideHelpWindow *help = TouchTest::Form()->HelpWindow();
       ASSERT_NE(help, nullptr);
       EXPECT_TRUE(help->isVisible());
       EXPECT_EQ(help->Source().fileName(), QStringLiteral("index.htm"));
       // A link between the pages stays in the window, and Back goes back.
       emit help->Browser->anchorClicked(QUrl(QStringLiteral("Width.htm")));
       EXPECT_EQ(help->Source().fileName(), QStringLiteral("Width.htm"));
       EXPECT_TRUE(help->Browser->toPlainText().contains(QStringLiteral("Width")));
       help->BackBtn->click();
       EXPECT_EQ(help->Source().fileName(), QStringLiteral("index.htm"));
       // A link to the web, and Tips and Tricks, go to the browser, and say that there is none.
       emit help->Browser->anchorClicked(QUrl(KivoWebSiteUrl));
       TouchTest::Form()->TipsandTricks1->trigger();
       KivoOpenUrlHook = nullptr;
       // Both addresses must arrive, in the order they were asked for. The pages opened before are
       // absent from the list because they stayed inside the help window.
       EXPECT_EQ(asked, (QList<QUrl>{QUrl(KivoWebSiteUrl), QUrl(KivoTipsUrl)}));
       ASSERT_EQ(t.Messages.size(), 2);
       EXPECT_TRUE(t.Messages[1].startsWith(QStringLiteral("No web browser could open ") + KivoTipsUrl))
           << t.Messages[1].toStdString();
       EXPECT_EQ(help->Source().fileName(), QStringLiteral("index.htm")) << "the help stays where it was";
       t.Messages.clear();
     }},
};

// ValuesIn copies the rows, so the table has to stand above this line. GoogleTest requires the
// generated names to be unique within the suite, so the What texts should stay clearly distinct.
INSTANTIATE_TEST_SUITE_P(Users, TouchScenarioTest, ::testing::ValuesIn(Scenarios), KivoCaseNameOf<TScenario>);

} // namespace
