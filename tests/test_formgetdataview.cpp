// The "Data Connections" dialog, driven with mouse clicks over a real data system: the
// list of connections with its duplicate warnings, picking connections, Finish, Cancel,
// a double click, and a connection that fails.
#include "kivo_test.h"

#include "projecttree/formgetdataview.h"

#include "kvcore/kvdata.h"
#include "kvcore/kvdataview.h"
#include "kvcore/kvproj.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTest>
#include <QTimer>

namespace {

// Name and text of a message box, copied while it is open because the box may be gone when the
// test looks.
struct TShownBox {
  QString Name, Text;
};

// Runs the dialog against a real project manager and the sample database. Message boxes are
// answered by a timer, and each test reads afterwards in FBoxes which of them appeared, in the
// order they came.
class GetDataViewForm : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    FProject.SetNameQuiet(QStringLiteral("KivoProject"));
    // Message boxes are modal: answer each with OK as soon as it shows, and keep its text.
    FBoxCloser.setInterval(5);
    // A modal box runs its own event loop inside the call that opened it, so the test's code
    // stands still until it closes. The timer still fires in that loop and is what lets the test
    // go on.
    QObject::connect(&FBoxCloser, &QTimer::timeout, [this] {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
          // Recorded before done() closes the box. Boxes that are not visible are passed over, so
          // one that is already closed but not yet deleted is not counted twice.
          FBoxes.push_back({box->objectName(), box->text()});
          box->done(QMessageBox::Ok);
        }
    });
    // Runs before any test opens the form, because the duplicate warning already comes up while
    // the dialog is being opened.
    FBoxCloser.start();
  }
  void TearDown() override {
    // The timer stops first, so nothing is added to FBoxes or closed while the rest is taken down.
    FBoxCloser.stop();
    FormGetDataViewStop();
    KivoTest::TearDown();
  }

  // Call it before Open, since the form reads the connections as it opens. The folder is made
  // first because QSaveFile creates none, and only commit() puts the file in its place.
  void WriteConnections(const QString &text) {
    QDir().mkpath(ConfigDir() + QStringLiteral("/kivo"));
    QSaveFile f(TKivoDataSystem::ConnectionsFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    ASSERT_TRUE(f.commit());
  }

  // The form works on FData and FProject of the fixture. It is a local of the test body and so is
  // destroyed before either of them. The check is an EXPECT because GoogleTest's ASSERT macros
  // cannot be used in a function that returns a value.
  std::unique_ptr<TGetDataConnectionForm> Open() {
    auto form = std::make_unique<TGetDataConnectionForm>(FData, FProject);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }

  static QStringList Items(const QListWidget *list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
      items << list->item(i)->text();
    return items;
  }
  // Gives the middle of the one line with exactly this text, in the coordinates of the list's
  // viewport. A missing line is reported and answered with a null point, so front() is never
  // called on an empty list.
  static QPoint At(QListWidget *list, const QString &text) {
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1) << text.toStdString();
    return found.isEmpty() ? QPoint() : list->visualItemRect(found.front()).center();
  }
  // The click goes to the viewport, because that is the widget whose coordinates At returns and
  // which receives the mouse in an item view.
  static void Click(QListWidget *list, const QString &text, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, At(list, text));
  }

  TKivoProjectManager FProject;
  TKivoDataSystem FData{QStringLiteral(KIVO_BINARY_DIR "/examples/sample.db")};
  QTimer FBoxCloser;
  std::vector<TShownBox> FBoxes;
};

TEST_F(GetDataViewForm, DuplicateNamesAreListedOnceWithOneWarning) {
  // Two entries share the name A and differ only in their database, which lets the test see which
  // of them was kept. B is there to show that a single name raises no warning.
  WriteConnections(QStringLiteral("[A]\nDriver=SQLite\nDatabase=a.db\nTable=t\n"
                                  "[A]\nDriver=SQLite\nDatabase=b.db\nTable=t\n"
                                  "[B]\nDriver=SQLite\nDatabase=c.db\nTable=t\n"));
  auto form = Open();
  EXPECT_EQ(Items(form->ConnectionLB), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Sample Customers"),
                                                    QStringLiteral("Sample Customers by Country"), QStringLiteral("Sample Order Lines"),
                                                    QStringLiteral("Sample Orders")}));
  ASSERT_EQ(FBoxes.size(), 1u);
  EXPECT_EQ(FBoxes[0].Name, QStringLiteral("DuplicateConnectionWarning"));
  EXPECT_EQ(FBoxes[0].Text, QStringLiteral("Warning!  Duplicate Runtime Data Connections found with name \"A\""));
  // The first connection of a name is the one listed.
  const QString first = ConfigDir() + QStringLiteral("/kivo/a.db");
  // Each line carries the address of its connection as a number in the user role. The relative
  // a.db comes back as a full path beside the connections file.
  auto *listed = reinterpret_cast<const TKivoDataConnection *>(form->ConnectionLB->item(0)->data(Qt::UserRole).value<quintptr>());
  EXPECT_EQ(listed->DatabaseName(), first);

  EXPECT_EQ(form->windowTitle(), QStringLiteral("Data Connections"));
  EXPECT_EQ(form->ConnectionLB->currentRow(), 0);
  EXPECT_EQ(form->butnNext->text(), QStringLiteral("&Finish"));
  // The first line shows selected, and Finish is offered for it.
  EXPECT_EQ(form->ConnectionLB->selectedItems().size(), 1);
  EXPECT_TRUE(form->butnNext->isEnabled());
  // The dialog has a single page here: no way back is shown, and the next button already reads
  // Finish.
  EXPECT_FALSE(form->butnPrev->isVisible());
  EXPECT_FALSE(form->ConnectionGB->isVisible());
  EXPECT_TRUE(form->RTimeCB->isChecked());
}

TEST_F(GetDataViewForm, TwoPickedConnectionsMakeTwoViewsAndTheLastIsTheDataObject) {
  auto form = Open();
  Click(form->ConnectionLB, QStringLiteral("Sample Customers"));
  EXPECT_TRUE(form->butnNext->isEnabled());
  // With Ctrl held the click adds to the selection; a plain click would replace the first line.
  Click(form->ConnectionLB, QStringLiteral("Sample Orders"), Qt::ControlModifier);
  EXPECT_EQ(form->ConnectionLB->selectedItems().size(), 2);
  QTest::mouseClick(form->butnNext, Qt::LeftButton);

  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_FALSE(form->isVisible());
  ASSERT_EQ(FProject.DataObjectCount(), 2);
  // The views are named after their connections with the blanks taken out: Sample Customers
  // becomes SampleCustomers.
  EXPECT_EQ(FProject.GetDataObject(0)->Name(), QStringLiteral("SampleCustomers"));
  EXPECT_EQ(FProject.GetDataObject(1)->Name(), QStringLiteral("SampleOrders"));
  // Two views are made but DataObject holds one pointer, and it is the last one made.
  EXPECT_EQ(form->DataObject, FProject.GetDataObject(1));
  auto *orders = dynamic_cast<TKivoBaseDataView *>(form->DataObject);
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(orders->ConnectionName(), QStringLiteral("Sample Orders"));
  // Finding a field shows that the view was really connected and read its columns, and was not
  // just created with a name.
  EXPECT_NE(orders->FindField(QStringLiteral("order_date")), nullptr);
  EXPECT_TRUE(FBoxes.empty());
}

TEST_F(GetDataViewForm, ADoubleClickMakesTheViewAndCloses) {
  auto form = Open();
  // A double click begins with the click that picks the item.
  const QPoint at = At(form->ConnectionLB, QStringLiteral("Sample Order Lines"));
  QTest::mouseClick(form->ConnectionLB->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(form->ConnectionLB->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // Exactly one view, although the line received a click and a double click.
  ASSERT_EQ(FProject.DataObjectCount(), 1);
  EXPECT_EQ(form->DataObject->Name(), QStringLiteral("SampleOrderLines"));
}

TEST_F(GetDataViewForm, CancelMakesNothing) {
  auto form = Open();
  // A line is picked first, so that Cancel has something to discard and the test is not passed by
  // an empty selection.
  Click(form->ConnectionLB, QStringLiteral("Sample Customers"));
  QTest::mouseClick(form->CancelButton, Qt::LeftButton);
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(form->DataObject, nullptr);
  EXPECT_EQ(FProject.DataObjectCount(), 0);
}

TEST_F(GetDataViewForm, EscapeCancels) {
  auto form = Open();
  // The key goes to the form itself, not to a button, and has to give the same result as Cancel.
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(FProject.DataObjectCount(), 0);
}

TEST_F(GetDataViewForm, FinishIsOfferedExactlyWhileALineIsSelected) {
  auto form = Open();
  Click(form->ConnectionLB, QStringLiteral("Sample Customers"));
  ASSERT_TRUE(form->butnNext->isEnabled());
  // Activating the dialog again changes neither what is selected nor Finish.
  QEvent activate(QEvent::WindowActivate);
  // sendEvent delivers the activation at once, so the state can be read on the next line without
  // waiting.
  QApplication::sendEvent(form.get(), &activate);
  EXPECT_TRUE(form->butnNext->isEnabled());
  // Ctrl+click takes the only selected line back: nothing to finish.
  Click(form->ConnectionLB, QStringLiteral("Sample Customers"), Qt::ControlModifier);
  ASSERT_TRUE(form->ConnectionLB->selectedItems().isEmpty());
  EXPECT_FALSE(form->butnNext->isEnabled());
  // Picking a line again must bring Finish back, so the button follows the selection in both
  // directions.
  Click(form->ConnectionLB, QStringLiteral("Sample Orders"));
  EXPECT_TRUE(form->butnNext->isEnabled());
}

TEST_F(GetDataViewForm, AFailingConnectionShowsItsMessageAndKeepsTheDialogOpen) {
  // An absolute path is kept as written, as the message below shows, where a relative one would be
  // placed beside the connections file.
  WriteConnections(QStringLiteral("[Gone]\nDriver=SQLite\nDatabase=/nonexistent/gone.db\nTable=t\n"));
  auto form = Open();
  Click(form->ConnectionLB, QStringLiteral("Gone"));
  // The error box opens inside this click and the call returns only after the timer has closed it,
  // so FBoxes can be read right away.
  QTest::mouseClick(form->butnNext, Qt::LeftButton);
  ASSERT_EQ(FBoxes.size(), 1u);
  EXPECT_EQ(FBoxes[0].Name, QStringLiteral("DataConnectionError"));
  EXPECT_EQ(FBoxes[0].Text, QStringLiteral("Data connection \"Gone\": the database \"/nonexistent/gone.db\" does not exist"));
  // After the error the dialog waits for another choice: no view is left in the project, and
  // DataObject is still null.
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->DataObject, nullptr);
  EXPECT_EQ(FProject.DataObjectCount(), 0);
}

TEST_F(GetDataViewForm, AnUnreadableConnectionFileIsReportedAndTheSampleStillOffered) {
  WriteConnections(QStringLiteral("[A]\nDriver=SQLite\nDatabase=a.db\nTable=t\nPassword=x\n"));
  auto form = Open();
  ASSERT_EQ(FBoxes.size(), 1u);
  EXPECT_TRUE(FBoxes[0].Text.contains(QStringLiteral("a password is never kept"))) << FBoxes[0].Text.toStdString();
  // The 4 lines are the sample's own. A is missing although its other entries are complete, so one
  // forbidden line makes the whole file refused.
  EXPECT_EQ(form->ConnectionLB->count(), 4);
}

} // namespace
