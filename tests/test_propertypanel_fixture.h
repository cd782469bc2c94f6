/*
 * Gives panel tests a loaded project in a shown window, with pointers into it. SetUp fills those
 * pointers after loading, and derived fixtures call it before they add components. Tests then put
 * components on the page with Add, drive the panel through Select, and read the outcome from its
 * rows, its editor or the project's changed flag.
 */
#pragma once
// The property panel as the environment shows it: a new project of one report and one page
// is loaded into the real environment, whose page designer's selection drives the panel's
// rows through the environment's wiring.

#include "environment_fixture.h"

#include "propertypanel/kidepanelprefs.h"

#include "kvcore/components/kvcomponents.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvtoolevents.h"

#include <QLineEdit>
#include <QStringList>
#include <memory>

class PanelFixture : public EnvironmentTest {
protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    ResetPreferenceDefaults();
    KideResetPanelPrefs();
    LoadNewProject();
    ShowWindow();
    Report = ProjectManager->ActiveReport();
    Designer = EnvironmentTest::Designer();
    // Stops here, before Page is read through a null designer.
    ASSERT_NE(Designer, nullptr);
    Page = Designer->Page();
    Form = PropertyPanelForm();
    Panel = Form->Panel();
    ProjectManager->ClearChanged();
  }

  template <class T> T *Add(const QString &name, double l, double t, double w, double h, TKivoComponent *parent = nullptr) {
    auto c = CreateKivo<T>();
    c->SetNameQuiet(name);
    // The page is the owner even when the component goes into another parent.
    c->SetOwner(Page);
    c->SetBounds(l, t, w, h);
    return static_cast<T *>((parent ? parent : Page)->InsertChild(std::move(c)));
  }
  static TKIDEDesignerSelection *Sel() { return EnvironmentTest::Sel(); }
  void Select(std::initializer_list<TKivoComponent *> list) {
    // Lives until the function returns, so clearing and reselecting fall within one selection
    // update.
    TKideSelectionUpdate bracket(Context());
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
  QLineEdit *Edit() const { return Panel->TextEditor(); }
  static bool DataChanged() { return ProjectManager->DataChanged(); }

  TKivoReport *Report = nullptr;
  TKivoPage *Page = nullptr;
  TKIDEDesigner *Designer = nullptr;
  TPropertyPanelForm *Form = nullptr;
  TKivoPropertyPanel *Panel = nullptr;
};
