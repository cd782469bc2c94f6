#pragma once
// A real property panel window over a real page designer: the selection of the designer
// drives the panel's rows as it does in the environment.

#include "kivo_test.h"

#include "designer/kidedesigner.h"
#include "designer/kidedesignerhooks.h"
#include "designer/kidedesignerselection.h"
#include "propertypanel/kidepanelprefs.h"
#include "propertypanel/kidepropertypanel.h"
#include "propertypanel/kidepropertypanelform.h"
#include "shell/shellguard.h"

#include "kvcore/components/kvcomponents.h"
#include "kvcore/kvclass.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtoolevents.h"

#include <QLineEdit>
#include <QStringList>
#include <memory>

class PanelFixture : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    ResetPreferenceDefaults();
    KideResetPanelPrefs();
    KivoShowMessageHook = [this](QWidget *, const QString &m) { Messages << m; };
    FProject = std::make_unique<TKivoProjectManager>();
    FSavedProject = ProjectManager;
    ProjectManager = FProject.get();
    Report = FProject->NewReport();
    Page = Report->NewPage();
    Designer = std::make_unique<TKIDEDesigner>(Page);
    CurrentDesigner = Designer.get();
    Form = std::make_unique<TPropertyPanelForm>();
    Form->resize(260, 420);
    Form->show();
    Panel = Form->Panel();
    FHeaderEditor = CreateProjectEditor(TPropertyPanelProjectEditor::StaticClass());
    PropertyPanelEventHandler->AddEditor(FHeaderEditor.Get());
    FProject->ClearChanged();
  }
  void TearDown() override {
    PropertyPanelEventHandler->RemoveEditor(FHeaderEditor.Get());
    FHeaderEditor.Reset();
    Form.reset();
    CurrentDesigner = nullptr;
    Designer.reset();
    ProjectManager = FSavedProject;
    FProject.reset();
    KivoShowMessageHook = nullptr;
    KivoTest::TearDown();
  }

  template <class T> T *Add(const QString &name, double l, double t, double w, double h, TKivoComponent *parent = nullptr) {
    auto c = CreateKivo<T>();
    c->SetNameQuiet(name);
    c->SetOwner(Page);
    c->SetBounds(l, t, w, h);
    return static_cast<T *>((parent ? parent : Page)->InsertChild(std::move(c)));
  }
  TKIDEDesignerSelection *Sel() const { return Designer->SelectionEx(); }
  void Select(std::initializer_list<TKivoComponent *> list) {
    TKidePanelUpdate bracket;
    Sel()->ClearSelection();
    for (TKivoComponent *c : list)
      Sel()->SelectControl(c);
  }
  QStringList RowPaths() const {
    QStringList l;
    for (int i = 0; i < Panel->PropCount(); ++i)
      l << Panel->Row(i)->Path;
    return l;
  }
  // Makes the row of that path current; fails the test when there is none.
  void GoTo(const QString &path) {
    const int i = Panel->IndexOfRow(path);
    ASSERT_GE(i, 0) << path.toStdString();
    Panel->SetItemIndex(i);
    ASSERT_EQ(Panel->ItemIndex(), i);
  }
  QLineEdit *Edit() const { return Panel->TextEditor(); }
  bool DataChanged() const { return FProject->DataChanged(); }

  QStringList Messages;
  std::unique_ptr<TKivoProjectManager> FProject;
  TKivoReport *Report = nullptr;
  TKivoPage *Page = nullptr;
  std::unique_ptr<TKIDEDesigner> Designer;
  std::unique_ptr<TPropertyPanelForm> Form;
  TKivoPropertyPanel *Panel = nullptr;

private:
  TKivoProjectManager *FSavedProject = nullptr;
  TKivoRef<TKivoProjectEditor> FHeaderEditor;
};
