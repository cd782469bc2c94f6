// Closing the main window with unsaved work, in the whole environment: the question Save,
// Discard or Cancel is asked while the window is still open, and only then; Cancel keeps
// working, Save hands the project to the host first, and a save that does not reach the
// disk keeps the window open.
#include "environment_fixture.h"

#include "shell/projecttoolbarform.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {

struct THost {
  QList<QByteArray> Saves;
  QList<QByteArray> SaveAses;
  bool FailWrites = false;
  bool WindowVisibleDuringSave = false;
};
THost GHost;

void HostSave(const void *buffer, int32_t size, void *) {
  GHost.Saves << QByteArray(static_cast<const char *>(buffer), size);
  GHost.WindowVisibleDuringSave = MainForm() && MainForm()->isVisible();
  if (GHost.FailWrites)
    ProjectManager->SetDataChanged();
}
void HostSaveAs(const void *buffer, int32_t size, void *) {
  GHost.SaveAses << QByteArray(static_cast<const char *>(buffer), size);
}

struct TAnswerCase {
  const char *What;
  QMessageBox::StandardButton Answer;
  bool FailWrites;
  bool Closes;
  int Saves;
};

const TAnswerCase AnswerCases[] = {
    {"save", QMessageBox::Save, false, true, 1},
    {"discard", QMessageBox::Discard, false, true, 0},
    {"cancel", QMessageBox::Cancel, false, false, 0},
    {"save that fails to reach the disk", QMessageBox::Save, true, false, 1},
};

class CloseQuestionTest : public EnvironmentTest {
protected:
  void SetUp() override {
    GHost = {};
    EnvironmentTest::SetUp();
    Load(Sample());
    ShowWindow();
    AnswerDialog = [this](QDialog *d) {
      auto *box = qobject_cast<QMessageBox *>(d);
      if (!box)
        return 0;
      Question = box->text();
      WindowVisibleWhileAsking = Form()->isVisible();
      for (QAbstractButton *b : box->buttons())
        Buttons << b->text();
      return int(Answer);
    };
  }
  TDesignerSaveProc SaveProc() const override { return &HostSave; }
  TDesignerSaveProc SaveAsProc() const override { return &HostSaveAs; }
  // The edit a user makes: a new page for the active report.
  static void Edit() { ProjectToolbarForm()->actnNewReportPage->trigger(); }

  QMessageBox::StandardButton Answer = QMessageBox::Cancel;
  QString Question;
  QStringList Buttons;
  bool WindowVisibleWhileAsking = false;
};

class CloseAnswerTest : public CloseQuestionTest, public ::testing::WithParamInterface<TAnswerCase> {};

} // namespace

TEST_P(CloseAnswerTest, IsAskedWhileTheWindowIsOpenAndDoesWhatWasAnswered) {
  const TAnswerCase &c = GetParam();
  Edit();
  Answer = c.Answer;
  GHost.FailWrites = c.FailWrites;
  Form()->close();
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("CloseQuestion")});
  EXPECT_TRUE(WindowVisibleWhileAsking);
  EXPECT_EQ(Question, QStringLiteral("Save the changes to KivoProject before closing?"));
  EXPECT_EQ(Buttons.size(), 3);
  EXPECT_TRUE(Buttons.contains(QStringLiteral("&Save")) && Buttons.contains(QStringLiteral("&Discard")) &&
              Buttons.contains(QStringLiteral("Cancel")));
  EXPECT_EQ(Form()->isVisible(), !c.Closes);
  EXPECT_EQ(GHost.Saves.size(), c.Saves);
  EXPECT_TRUE(GHost.SaveAses.isEmpty());
  if (c.Saves > 0) {
    EXPECT_TRUE(GHost.WindowVisibleDuringSave) << "the project reaches the host before the window goes";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CloseAnswerTest, ::testing::ValuesIn(AnswerCases),
                         KivoCaseNameOf<TAnswerCase>);

TEST_F(CloseQuestionTest, CancelKeepsWorkingAndTheNextCloseAsksAgain) {
  Edit();
  Answer = QMessageBox::Cancel;
  Form()->close();
  ASSERT_TRUE(Form()->isVisible());
  // Still working: another edit, then a save from the toolbar, and the close asks nothing.
  Edit();
  ProjectToolbarForm()->actnProjectSave->trigger();
  ASSERT_EQ(GHost.Saves.size(), 1);
  Dialogs.clear();
  Form()->close();
  EXPECT_TRUE(Dialogs.isEmpty());
  EXPECT_FALSE(Form()->isVisible());
}

TEST_F(CloseQuestionTest, WithoutUnsavedWorkNothingIsAsked) {
  Form()->close();
  EXPECT_TRUE(Dialogs.isEmpty());
  EXPECT_FALSE(Form()->isVisible());
}

TEST_F(CloseQuestionTest, SavedWorkEditedAgainIsAskedAbout) {
  Edit();
  ProjectToolbarForm()->actnProjectSave->trigger();
  Edit();
  Answer = QMessageBox::Discard;
  Form()->close();
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("CloseQuestion")});
  EXPECT_FALSE(Form()->isVisible());
}

namespace {

// A host that gave only a save-as procedure: Save in the question goes through it.
class CloseQuestionSaveAsOnlyTest : public CloseQuestionTest {
protected:
  TDesignerSaveProc SaveProc() const override { return nullptr; }
};

// A host that gave no procedure pulls the project after the window closed: nobody could
// act on an answer, so nothing is asked.
class CloseQuestionNoProcTest : public CloseQuestionTest {
protected:
  TDesignerSaveProc SaveProc() const override { return nullptr; }
  TDesignerSaveProc SaveAsProc() const override { return nullptr; }
};

} // namespace

TEST_F(CloseQuestionSaveAsOnlyTest, SaveGoesThroughTheSaveAsProcedure) {
  Edit();
  Answer = QMessageBox::Save;
  Form()->close();
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("CloseQuestion")});
  EXPECT_TRUE(GHost.Saves.isEmpty());
  EXPECT_EQ(GHost.SaveAses.size(), 1);
  EXPECT_FALSE(Form()->isVisible());
}

TEST_F(CloseQuestionNoProcTest, NothingIsAskedAndTheProjectWaitsForDesignerSave) {
  Edit();
  Form()->close();
  EXPECT_TRUE(Dialogs.isEmpty());
  EXPECT_FALSE(Form()->isVisible());
  void *buffer = nullptr;
  std::int32_t size = 0;
  EXPECT_TRUE(KideDesignerSave(&buffer, &size));
}
