#pragma once
// The whole environment as a host starts it: KivoCreate, DesignerCreate and DesignerLoad
// run for real, and the main window with every built room in it is shown (off screen),
// so that tests drive it with Qt Test mouse and key events as a user would. Message
// boxes, confirmations and modal dialogs are answered by the fixture and recorded.

#include "kivo_test.h"
#include "kivo_test_dialogs.h"

#include "context/ikidemainwindow.h"
#include "context/kideclipboardformat.h"
#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerselection.h"
#include "designer/kidepagedesignerform.h"
#include "host/kidedesigner.h"
#include "host/kideenvironment.h"
#include "propertypanel/kidepropertypanel.h"
#include "propertypanel/kidepropertypanelform.h"
#include "shell/mainform.h"

#include "kvcore/kvclass.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <functional>

class EnvironmentTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    // Laid out as the product runs: the help pages beside the library, the sample
    // database in the examples folder next to it.
    qputenv("KIVO_PATH", QByteArray(KIVO_BINARY_DIR "/lib"));
    BeforeEnvironment();
    KideEnvironmentCreate(&Door);
    BeforeDesigner();
    KideDesignerCreate(this, SaveProc(), SaveAsProc());
  }
  void TearDown() override {
    KideDesignerFree();
    KideEnvironmentFree();
    qunsetenv("KIVO_PATH");
    KivoTest::TearDown();
  }
public:
  // Runs before the environment is created, with the test's settings folder in place.
  virtual void BeforeEnvironment() {}
  // Runs after the environment is created and before the designer is: registrations a
  // test announces here are run by DesignerCreate as the product's own are.
  virtual void BeforeDesigner() {}
  // The save procedures the designer is created with; none unless a test asks.
  virtual TDesignerSaveProc SaveProc() const { return nullptr; }
  virtual TDesignerSaveProc SaveAsProc() const { return nullptr; }

  static QByteArray Sample() {
    QFile f(QStringLiteral(KIVO_BINARY_DIR "/examples/sample.kvp"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Hands the project to the designer as a host does.
  static void Load(const QByteArray &bytes) { KideDesignerLoad(bytes.constData(), static_cast<std::int32_t>(bytes.size())); }
  // A project of one report with one page, loaded as a host would load it.
  static void LoadNewProject() {
    TKivoProjectManager pm;
    pm.SetNameQuiet(QStringLiteral("KivoProject"));
    TKivoReport *report = pm.NewReport();
    report->NewPage();
    TMemoryStream stream;
    pm.SaveToStream(stream);
    Load(stream.ToByteArray());
  }

  void ShowWindow() {
    TMainForm *form = MainForm();
    ASSERT_NE(form, nullptr);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QApplication::processEvents();
  }

  static TKideContext *Context() { return KideContext(); }
  static TMainForm *Form() { return MainForm(); }
  static TKIDEDesigner *Designer() { return dynamic_cast<TKIDEDesigner *>(KideContext()->CurrentDesigner()); }
  static TKIDEDesignerSelection *Sel() { return Designer() ? Designer()->SelectionEx() : nullptr; }
  static TKivoPage *Page() { return Designer() ? Designer()->Page() : nullptr; }
  static TKivoPropertyPanel *Panel() { return PropertyPanel(); }
  static TPageDesignerForm *Pages() { return PageDesignerForm(); }
  static QLineEdit *PanelEditor() { return Panel()->TextEditor(); }

  // The designer pixel of a page point.
  static QPoint Px(double x, double y) { return QPoint(Designer()->View()->XI2D(x), Designer()->View()->YI2D(y)); }
  // The pixel at the middle of a control, as the designer shows it.
  static QPoint Centre(const TKivoControl *c) {
    const TKivoRect r = KivoPageRect(c);
    return Px((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  static void ClickOnPage(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    QTest::mouseClick(Designer(), b, m, p);
  }
  // Makes the row of that property current; fails when the panel has none.
  static void GoTo(const QString &path) {
    const int i = Panel()->IndexOfRow(path);
    ASSERT_GE(i, 0) << path.toStdString();
    Panel()->SetItemIndex(i);
    ASSERT_EQ(Panel()->ItemIndex(), i);
  }
  static void SelectOnly(TKivoComponent *c) {
    TKideSelectionUpdate bracket(KideContext());
    Sel()->ClearSelection();
    if (c)
      Sel()->SelectControl(c);
  }

  // The user: what the environment showed them and how they answer.
  TKideTestDialogs Door;
  QStringList &Messages = Door.Messages;
  QStringList &Dialogs = Door.Dialogs;
  QStringList &Questions = Door.Questions;
  bool &Confirm = Door.ConfirmAnswer;
  std::function<int(QDialog *)> &AnswerDialog = Door.AnswerDialog;
};
