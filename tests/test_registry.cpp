// The registration lists: components and groups, editors, toolbars, tool windows,
// designers, functions, event handlers, property editors, property visibility and data
// objects, as the environment's own modules register them.

#include "registry_test_host.h"

#include "registry/kideregcompeditor.h"
#include "registry/kideregcomponent.h"
#include "registry/kideregdataobject.h"
#include "registry/kideregdesigner.h"
#include "registry/kidereggroup.h"
#include "registry/kidereghandler.h"
#include "registry/kideregfunction.h"
#include "registry/kideregprojeditor.h"
#include "registry/kideregpropeditor.h"
#include "registry/kideregtoolbar.h"
#include "registry/kideregtoolwindow.h"

#include "kvcore/components/kvframe.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvclass.h"
#include "kvcore/kverror.h"
#include "kvcore/kvsettings.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

#include <QAction>
#include <QLabel>

namespace {

// Two editors with nothing in them but a class of their own. The look-ups under test return a
// class pointer, so all a test needs is that TEditorA and TEditorB compare unequal. Their names
// also show up in the progress text, where TEditorA appears as EditorA.
class TEditorA : public TKivoComponentEditor {
  KIVO_TOOL_CLASS(TEditorA, TKivoComponentEditor)
public:
  using TKivoComponentEditor::TKivoComponentEditor;
};
class TEditorB : public TKivoComponentEditor {
  KIVO_TOOL_CLASS(TEditorB, TKivoComponentEditor)
public:
  using TKivoComponentEditor::TKivoComponentEditor;
};

// The same idea for property editors: a pair of distinct classes that add no behaviour, so that a
// look-up result tells which registration answered.
class TPropEditorA : public TKivoPropertyEditor {
  KIVO_TOOL_CLASS(TPropEditorA, TKivoPropertyEditor)
public:
  using TKivoPropertyEditor::TKivoPropertyEditor;
};
class TPropEditorB : public TKivoPropertyEditor {
  KIVO_TOOL_CLASS(TPropEditorB, TKivoPropertyEditor)
public:
  using TKivoPropertyEditor::TKivoPropertyEditor;
};

// Counts the TTestToolbar objects made. The count lives as long as the process, so it carries over
// from one test to the next, and a test that checks it has to set it to 0 first.
int &ToolbarsMade() {
  static int n = 0;
  return n;
}
class TTestToolbar : public TKivoProjectToolbar {
  KIVO_TOOL_CLASS(TTestToolbar, TKivoProjectToolbar)
public:
  TTestToolbar() { ++ToolbarsMade(); }
  // Gives the panel something to be checked by: the description comes back as the panel's tool
  // tip, and the two labels are counted to show that the content was built once, not twice.
  void BuildToolbar() override {
    SetDescription(QStringLiteral("Test Toolbar"));
    AddItem(new QLabel(QStringLiteral("one")));
    AddItem(new QLabel(QStringLiteral("two")));
  }
};

// Side 1 is the right-hand area. TLeftWindow below sets no side at all and is expected on the
// left, which makes left the default.
class TRightWindow : public TKivoProjectToolWindow {
  KIVO_TOOL_CLASS(TRightWindow, TKivoProjectToolWindow)
public:
  TRightWindow() { SetSide(1); }
};
class TLeftWindow : public TKivoProjectToolWindow {
  KIVO_TOOL_CLASS(TLeftWindow, TKivoProjectToolWindow)
};

// IKivoProjectEvents is the one event interface named here besides what the base brings.
// DesignersGetTabsAndTakePartInEvents relies on it: the project handler must take the designer in
// and the application handler must leave it out.
class TTestDesigner : public TKivoProjectDesigner, public IKivoProjectEvents {
  KIVO_TOOL_CLASS(TTestDesigner, TKivoProjectDesigner)
public:
  QString Title() const override { return QStringLiteral("Test Designer"); }
};

// Overrides nothing. It is the counterpart to TTestDesigner, an editor that the application event
// handler does accept.
class TTestEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TTestEditor, TKivoMasterProjectEditor)
};

// A subclass of a registered component, for the "exactly this class" look-ups.
class TMyText : public TKivoText {
  KIVO_CLASS(TMyText)
};

} // namespace

// The parent class given here is what makes TMyText a descendant of TKivoText for the ancestor
// look-ups; it has to agree with the C++ base class.
KIVO_IMPLEMENT_CLASS(TMyText, TKivoText::StaticClass(), KIVO_FACTORY(TMyText)) {}

// Two steps, each done at most once: a leading capital T goes, then a leading Kivo in any letter
// case. TKivoKivoBox loses T and one Kivo and leaves KivoBox. Kivo has no T but still loses the
// prefix and ends empty. tKivoX stays whole, because the small t is not stripped and so hides the
// prefix. TextBox becomes extBox, as the T is taken without looking at what follows.
TEST(RegistryDisplayName, StripsOneTAndOneKivoPrefix) {
  const struct {
    const char *className, *display;
  } cases[] = {{"TKivoText", "Text"}, {"TKivoKivoBox", "KivoBox"}, {"TMyText", "MyText"}, {"TextBox", "extBox"},
               {"Widget", "Widget"},  {"TKIVOThing", "Thing"},    {"T", ""},             {"Kivo", ""},
               {"tKivoX", "tKivoX"}};
  // The class name is streamed into the message, since a failure inside the loop would otherwise
  // not say which row it came from.
  for (const auto &c : cases)
    EXPECT_EQ(KideClassDisplayName(QString::fromLatin1(c.className)), QString::fromLatin1(c.display)) << c.className;
}

// ---------------------------------------------------------------------------------------

using RegistryComponents = RegistryTest;

// The first registration of a group or component wins. The two differ in what they report: a
// repeated group is silent, while a repeated component still writes its progress line.
TEST_F(RegistryComponents, DuplicateGroupsAndComponentsAreIgnoredWithoutRegardToCase) {
  RegisterKivoGroup(QStringLiteral("Standard"), QStringLiteral("Standard Components"));
  RegisterKivoGroup(QStringLiteral("STANDARD"), QStringLiteral("Second Description"));
  RegisterKivoGroup(QStringLiteral("Shapes"), QStringLiteral("Shape Components"));
  ASSERT_EQ(KivoGroupList->Count(), 2);
  EXPECT_EQ(KivoGroupList->Find(QStringLiteral("standard"))->Description(), QStringLiteral("Standard Components"));
  EXPECT_FALSE(Status().join(QLatin1Char('|')).contains(QStringLiteral("Second Description")));

  // Rectangle is given to both groups. Four classes are passed in but three records result, and
  // Rectangle stays in Standard because that call came first.
  RegisterKivoComponents(QStringLiteral("Standard"), {TKivoText::StaticClass(), TKivoRectangle::StaticClass()});
  RegisterKivoComponents(QStringLiteral("Shapes"), {TKivoRectangle::StaticClass(), TKivoEllipse::StaticClass()});
  ASSERT_EQ(KivoComponentList->Count(), 3);
  EXPECT_EQ(KivoComponentList->Find(QStringLiteral("tkivorectangle"))->GroupName(), QStringLiteral("Standard"));
  EXPECT_EQ(KivoComponentList->Find(TKivoEllipse::StaticClass())->GroupName(), QStringLiteral("Shapes"));
  // Every class reports progress, the repeated one too.
  EXPECT_EQ(Status().count(QStringLiteral("Registering Rectangle component...")), 2);
  // By class is exact: a subclass of a registered class is not found.
  EXPECT_EQ(KivoComponentList->Find(TMyText::StaticClass()), nullptr);
  EXPECT_NE(KivoComponentList->Find(TKivoText::StaticClass()), nullptr);
}

// Four stored overrides, one per component, are in place before anything is registered: Ellipse is
// hidden, Rectangle moves to another group, Text names a group that does not exist, and Memo names
// its group in capitals. The first half checks the records, the second half the buttons made from
// them.
TEST_F(RegistryComponents, SettingsHideAComponentOrMoveItToAnotherGroup) {
  {
    // Each lock selects one settings section, named Component_ plus the class name. The braces end
    // it before the next lock selects another section.
    TKivoSettingsLock lock(QStringLiteral("Component_TKivoEllipse"));
    KivoSettings->WriteBool(QStringLiteral("Hidden"), true);
  }
  {
    TKivoSettingsLock lock(QStringLiteral("Component_TKivoRectangle"));
    KivoSettings->WriteString(QStringLiteral("Group"), QStringLiteral("shapes"));
  }
  {
    // An unknown group does not fall back to the group passed at registration. Text ends up with
    // no group, and therefore without a button.
    TKivoSettingsLock lock(QStringLiteral("Component_TKivoText"));
    KivoSettings->WriteString(QStringLiteral("Group"), QStringLiteral("Nowhere"));
  }
  {
    TKivoSettingsLock lock(QStringLiteral("Component_TKivoMemo"));
    KivoSettings->WriteString(QStringLiteral("Group"), QStringLiteral("STANDARD"));
  }
  RegisterKivoGroup(QStringLiteral("Standard"), QStringLiteral("Standard"));
  RegisterKivoGroup(QStringLiteral("Shapes"), QStringLiteral("Shapes"));
  RegisterKivoComponents(QStringLiteral("Standard"), {TKivoText::StaticClass(), TKivoMemo::StaticClass(),
                                                      TKivoRectangle::StaticClass(), TKivoEllipse::StaticClass()});
  EXPECT_EQ(KivoComponentList->Find(TKivoRectangle::StaticClass())->GroupName(), QStringLiteral("Shapes"));
  EXPECT_EQ(KivoComponentList->Find(TKivoText::StaticClass())->GroupName(), QString());
  // Compares the group record itself, not its name, to show that STANDARD was resolved to the
  // registered Standard group.
  EXPECT_EQ(KivoComponentList->Find(TKivoMemo::StaticClass())->GroupReg(), KivoGroupList->Find(QStringLiteral("Standard")));
  EXPECT_TRUE(KivoComponentList->Find(QStringLiteral("TKivoEllipse"))->Hidden());

  // The buttons are made here, not at registration. Of the four components two get one: Memo in
  // Standard and Rectangle in Shapes. Text has no group and Ellipse is hidden.
  KivoProjectToolbarList->RebuildComponentToolbars();
  QWidget *standard = KivoGroupList->Find(QStringLiteral("Standard"))->ContainerControl();
  QWidget *shapes = KivoGroupList->Find(QStringLiteral("Shapes"))->ContainerControl();
  // Both pointers are dereferenced below, so a missing container has to end the test here.
  ASSERT_TRUE(standard && shapes);
  EXPECT_EQ(standard->findChildren<QToolButton *>().size(), 1); // the memo
  ASSERT_EQ(shapes->findChildren<QToolButton *>().size(), 1);   // the rectangle, moved there
  EXPECT_EQ(shapes->findChildren<QToolButton *>().front()->objectName(), QStringLiteral("TKivoRectangle"));
  EXPECT_EQ(shapes->findChildren<QToolButton *>().front()->toolTip(), QStringLiteral("Rectangle component"));
  EXPECT_EQ(KivoComponentList->Find(TKivoText::StaticClass())->Button(), nullptr);
  EXPECT_EQ(KivoComponentList->Find(TKivoEllipse::StaticClass())->Button(), nullptr);
}

// A rebuild must replace the group toolbars, not add to them. With one registered toolbar and two
// groups the count is 3 after each round; a rebuild that kept the old ones would reach 5 in the
// second.
TEST_F(RegistryComponents, RebuildingTwiceKeepsOneToolbarPerGroupAndOneButtonPerComponent) {
  RegisterKivoGroup(QStringLiteral("Standard"), QStringLiteral("Standard Components"));
  RegisterKivoGroup(QStringLiteral("Shapes"), QStringLiteral("Shape Components"));
  RegisterKivoComponents(QStringLiteral("Standard"), {TKivoText::StaticClass()});
  RegisterKivoComponents(QStringLiteral("Shapes"), {TKivoRectangle::StaticClass(), TKivoEllipse::StaticClass()});
  RegisterKivoProjectToolbar(TTestToolbar::StaticClass());
  for (int round = 0; round < 2; ++round) {
    KivoProjectToolbarList->RebuildComponentToolbars();
    ASSERT_EQ(KivoProjectToolbarList->Count(), 3);
    // The toolbar registered by class keeps its place at the front, and the group toolbars follow
    // it in the order of the group list.
    EXPECT_FALSE(KivoProjectToolbarList->Items(0)->ComponentToolbar());
    EXPECT_EQ(KivoProjectToolbarList->Items(1)->GroupReg(), KivoGroupList->Items(0));
    EXPECT_EQ(KivoProjectToolbarList->Items(2)->GroupReg(), KivoGroupList->Items(1));
    // Only direct children are counted, so the buttons inside the panels do not add to the 2. The
    // old panels must have left the palette by the time the rebuild returns, or the second round
    // would find them as well. The next check does search at depth: one text button plus two shape
    // buttons.
    EXPECT_EQ(Host->Palette->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    EXPECT_EQ(Host->Palette->findChildren<QToolButton *>().size(), 3);
    EXPECT_EQ(KivoGroupList->Items(1)->ContainerControl()->toolTip(), QStringLiteral("Shape Components"));
  }
}

// CreateButton needs the panel that RebuildComponentToolbars makes for the group. The group is
// registered here but no rebuild has run, so there is nowhere to put the button.
TEST_F(RegistryComponents, AButtonForAGroupWithoutToolbarRaises) {
  RegisterKivoGroup(QStringLiteral("Standard"), QStringLiteral("Standard"));
  RegisterKivoComponents(QStringLiteral("Standard"), {TKivoText::StaticClass()});
  try {
    KivoComponentList->Items(0)->CreateButton();
    // Reached only when CreateButton returns normally; FAIL then ends the test, so a missing
    // exception cannot pass unnoticed.
    FAIL() << "no error raised";
  } catch (const EKivoError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Component group Standard not found when registering TKivoText"));
  }
}

// A record with no package must outlive the unloading of packages. The null PackageReg is checked
// first, then UnloadPackages runs and the group has to be still there.
TEST_F(RegistryComponents, RecordsMadeOutsideAPackageBelongToNone) {
  RegisterKivoGroup(QStringLiteral("Standard"), QStringLiteral("Standard"));
  // Any address will do for the function, because it is stored and never called here.
  RegisterKivoFunc(reinterpret_cast<void *>(&KideClassDisplayName), QStringLiteral("F"), QStringLiteral("M"));
  EXPECT_EQ(KivoGroupList->Items(0)->PackageReg(), nullptr);
  EXPECT_EQ(KivoFunctionList->Items(0)->PackageReg(), nullptr);
  PackageManager()->UnloadPackages();
  EXPECT_EQ(KivoGroupList->Count(), 1);
}

// ---------------------------------------------------------------------------------------

using RegistryEditors = RegistryTest;

TEST_F(RegistryEditors, FindEditorMatchPrefersTheLatestRegistrationOfClassOrAncestor) {
  const auto *control = TKivoControl::StaticClass();
  const auto *text = TKivoText::StaticClass();
  RegisterKivoComponentEditor(control, TEditorA::StaticClass());
  RegisterKivoComponentEditor(text, TEditorB::StaticClass());
  EXPECT_EQ(KivoComponentEditorList->FindEditorMatch(TMyText::StaticClass()), TEditorB::StaticClass());
  EXPECT_EQ(KivoComponentEditorList->FindEditorMatch(TKivoRectangle::StaticClass()), TEditorA::StaticClass());
  EXPECT_EQ(KivoComponentEditorList->FindEditorMatch(TKivoComponent::StaticClass()), nullptr);
  // The same pair again is ignored, and reports nothing.
  Status().clear();
  RegisterKivoComponentEditor(control, TEditorA::StaticClass());
  EXPECT_EQ(KivoComponentEditorList->Count(), 2);
  EXPECT_TRUE(Status().isEmpty());

  StopKideModules(*KideContext());
  StartKideModules(*KideContext());
  RegisterKivoComponentEditor(text, TEditorB::StaticClass());
  RegisterKivoComponentEditor(control, TEditorA::StaticClass());
  EXPECT_EQ(KivoComponentEditorList->FindEditorMatch(TMyText::StaticClass()), TEditorA::StaticClass());
  EXPECT_EQ(Status().last(), QStringLiteral("Registering EditorA component editor..."));
}

TEST_F(RegistryEditors, ProjectToolbarRegisteredTwiceMakesOneObjectPanelAndText) {
  ToolbarsMade() = 0;
  RegisterKivoProjectToolbar(TTestToolbar::StaticClass());
  RegisterKivoProjectToolbar(TTestToolbar::StaticClass());
  ASSERT_EQ(KivoProjectToolbarList->Count(), 1);
  EXPECT_EQ(ToolbarsMade(), 1);
  EXPECT_EQ(Status().count(QStringLiteral("Registering TestToolbar project toolbar...")), 1);
  QWidget *panel = KivoProjectToolbarList->Items(0)->ToolbarInst();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Host->Dock->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
  EXPECT_EQ(panel->objectName(), QStringLiteral("TTestToolbar"));
  EXPECT_EQ(panel->toolTip(), QStringLiteral("Test Toolbar"));
  EXPECT_EQ(panel->property("tag").toInt(), 0);
  EXPECT_EQ(panel->findChildren<QLabel *>().size(), 2);
  KivoProjectToolbarList->Items(0)->Hide();
  EXPECT_FALSE(panel->property("active").toBool());
  KivoProjectToolbarList->LoadSettings();
  KivoProjectToolbarList->SaveSettings();
  EXPECT_EQ(Host->Loaded.value(QStringLiteral("TTestToolbar")), 1);
  EXPECT_EQ(Host->Saved.value(QStringLiteral("TTestToolbar")), 1);

  QPointer<QWidget> gone = panel;
  StopKideModules(*KideContext());
  EXPECT_TRUE(gone.isNull());
  StartKideModules(*KideContext());
}

// Covers placement first, then a full round of settings: load with nothing stored, save, change
// everything, and load again.
TEST_F(RegistryEditors, ToolWindowsGoToTheirSideAndKeepTheirSettings) {
  RegisterKivoProjectToolWindow(TRightWindow::StaticClass());
  RegisterKivoProjectToolWindow(TLeftWindow::StaticClass());
  RegisterKivoProjectToolWindow(TLeftWindow::StaticClass());
  ASSERT_EQ(KivoProjectToolWindowList->Count(), 2);
  auto *right = KivoProjectToolWindowList->Find(TRightWindow::StaticClass());
  auto *left = KivoProjectToolWindowList->Find(TLeftWindow::StaticClass());
  EXPECT_EQ(right->ToolWindowInst()->parentWidget(), Host->Right);
  EXPECT_EQ(left->ToolWindowInst()->parentWidget(), Host->Left);
  // There are two widgets per window: the outer one sits in the side area, and the tool window
  // object lies inside it.
  EXPECT_EQ(right->ToolWindowReg()->parentWidget(), right->ToolWindowInst());

  // Nothing stored: the areas get their first-start widths, every window active.
  left->SetActive(false);
  KivoProjectToolWindowList->LoadSettings();
  // The load is repeated once the main window has a known size, and the widths are checked only
  // after that second load.
  Host->Main->resize(1000, 700);
  KivoProjectToolWindowList->LoadSettings();
  EXPECT_EQ(Host->Left->width(), 220);
  EXPECT_EQ(Host->Right->width(), 170);
  EXPECT_TRUE(left->Active());
  EXPECT_TRUE(right->Active());

  // Only the width matters here; the height of 10 is neither stored nor checked by this test.
  Host->Left->resize(200, 10);
  right->SetActive(false);
  KivoProjectToolWindowList->SaveSettings();
  {
    TKivoSettingsLock lock(QStringLiteral("ToolWindow_TRightWindow"));
    // The default passed is the opposite of what was saved, so false can only come from a stored
    // value. The width below is read with a default of 0 for the same reason.
    EXPECT_FALSE(KivoSettings->ReadBool(QStringLiteral("Visible"), true));
  }
  {
    TKivoSettingsLock lock(QStringLiteral("ToolWindows"));
    EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("LeftWidth"), 0), 200);
  }
  // Both values are moved away from what was saved, so the load has something to put back: active
  // goes from true to false, and the width from 50 to 200.
  right->SetActive(true);
  Host->Left->resize(50, 10);
  KivoProjectToolWindowList->LoadSettings();
  EXPECT_FALSE(right->Active());
  EXPECT_EQ(Host->Left->width(), 200);
}

TEST_F(RegistryEditors, DesignersGetTabsAndTakePartInEvents) {
  RegisterKivoEventHandlers();
  RegisterKivoProjectEditor(TTestEditor::StaticClass());
  RegisterKivoProjectDesigner(TTestDesigner::StaticClass());
  RegisterKivoProjectDesigner(TTestDesigner::StaticClass());
  ASSERT_EQ(KivoProjectDesignerList->Count(), 1);
  ASSERT_EQ(KivoProjectEditorList->Count(), 2);
  EXPECT_EQ(KivoProjectEditorList->Items(1)->EditorClass(), TTestDesigner::StaticClass());
  EXPECT_EQ(KivoProjectDesignerList->Items(0)->Designer(), KivoProjectEditorList->Items(1)->Editor());

  KivoEventHandlerList->UpdateEventHandlers();
  TKivoProjectEditor *designer = KivoProjectEditorList->Items(1)->Editor();
  EXPECT_TRUE(ProjectEventHandler.Get()->HasEditor(designer));
  EXPECT_FALSE(ApplicationEventHandler.Get()->HasEditor(designer)); // it serves project events only
  EXPECT_TRUE(ApplicationEventHandler.Get()->HasEditor(KivoProjectEditorList->Items(0)->Editor()));

  for (int round = 0; round < 2; ++round) {
    KivoProjectDesignerList->RebuildDesigners();
    ASSERT_EQ(Host->Tabs->count(), 1);
    auto *sheet = dynamic_cast<TToolTabSheet *>(Host->Tabs->widget(0));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), QStringLiteral("ToolTabSheet_1"));
    EXPECT_EQ(Host->Tabs->tabText(0), QStringLiteral("Test Designer"));
    EXPECT_EQ(sheet->ProjectDesignerReg, KivoProjectDesignerList->Items(0));
    EXPECT_EQ(KivoProjectDesignerList->Items(0)->Designer()->Container(), sheet);
  }
  StopKideModules(*KideContext());
  EXPECT_EQ(Host->Tabs->count(), 0);
  EXPECT_FALSE(ProjectEventHandler); // the handlers went with their list
  StartKideModules(*KideContext());
}

// The second call does not make a new handler: it returns the one already in the list and reports
// nothing, so callers can register without checking first.
TEST_F(RegistryEditors, EventHandlerRegisteredTwiceGivesTheSameInstance) {
  TKivoEventHandler *first = RegisterKivoEventHandler(TKivoProjectEventHandler::StaticClass());
  TKivoEventHandler *second = RegisterKivoEventHandler(TKivoProjectEventHandler::StaticClass());
  EXPECT_EQ(first, second);
  EXPECT_EQ(KivoEventHandlerList->Count(), 1);
  EXPECT_EQ(Status().count(QStringLiteral("Registering ProjectEventHandler event handler...")), 1);
}

// The two local variables only supply different addresses to tell the entries apart; nothing is
// called through them. The second call matches the first entry once case is set aside, so &a
// stays. The third has the same name in another module and gets its own entry.
TEST_F(RegistryEditors, FunctionsAreKeyedByNameAndModuleWithoutRegardToCase) {
  int a = 0, b = 0;
  RegisterKivoFunc(&a, QStringLiteral("Sum"), QStringLiteral("Math"));
  RegisterKivoFunc(&b, QStringLiteral("SUM"), QStringLiteral("MATH"));
  RegisterKivoFunc(&b, QStringLiteral("Sum"), QStringLiteral("Text"));
  ASSERT_EQ(KivoFunctionList->Count(), 2);
  EXPECT_EQ(FindKivoFunction(QStringLiteral("sum"), QStringLiteral("math")), &a);
  EXPECT_EQ(FindKivoFunction(QStringLiteral("Sum"), QStringLiteral("Text")), &b);
  // The module is part of the key, with no falling back to the same name in another module.
  EXPECT_EQ(FindKivoFunction(QStringLiteral("Sum"), QStringLiteral("Other")), nullptr);
}

// ---------------------------------------------------------------------------------------

using RegistryPropertyEditors = RegistryTest;

// With an empty list the kind of the property's type decides. A boolean is edited as an
// enumeration, and a set gets the plain base editor. The component class and the property name
// play no part in these results.
TEST_F(RegistryPropertyEditors, DefaultsByKindWhenNothingIsRegistered) {
  const TKivoTypeInfo *set = MakeSetType(QStringLiteral("TRegistryTestSet"), {QStringLiteral("a"), QStringLiteral("b")});
  const auto *text = TKivoText::StaticClass();
  EXPECT_EQ(FindPropertyEditorClass(TypeInfoInteger(), text, QStringLiteral("Tag")), TKivoIntegerPropertyEditor::StaticClass());
  EXPECT_EQ(FindPropertyEditorClass(TypeInfoBoolean(), text, QStringLiteral("Visible")), TKivoEnumPropertyEditor::StaticClass());
  EXPECT_EQ(FindPropertyEditorClass(set, text, QStringLiteral("S")), TKivoPropertyEditor::StaticClass());
  EXPECT_EQ(FindPropertyEditorClass(TypeInfoString(), text, QStringLiteral("Name")), TKivoStringPropertyEditor::StaticClass());
  EXPECT_EQ(FindPropertyEditorClass(TypeInfoVariant(), text, QStringLiteral("V")), TKivoVariantPropertyEditor::StaticClass());
}

TEST_F(RegistryPropertyEditors, ClassTypesServeDescendantsAndNamesAndClassesNarrow) {
  const TKivoTypeInfo *controlType = TKivoControl::StaticClass()->TypeInfo();
  // A null component class and no property name leave the registration open to every component and
  // every property of that type.
  RegisterKivoPropertyEditor(controlType, nullptr, QString(), TPropEditorA::StaticClass());
  // The property's type is the text class and its owner is a rectangle. The type matches because
  // TKivoText descends from the registered TKivoControl. The next look-up asks for TKivoComponent,
  // which does not, and gets the default for component references.
  EXPECT_EQ(FindPropertyEditorClass(TKivoText::StaticClass()->TypeInfo(), TKivoRectangle::StaticClass(), QStringLiteral("X")),
            TPropEditorA::StaticClass());
  EXPECT_EQ(FindPropertyEditorClass(TKivoComponent::StaticClass()->TypeInfo(), TKivoRectangle::StaticClass(), QStringLiteral("X")),
            TKivoComponentPropertyEditor::StaticClass());

  // All three conditions must hold: the colour type, a shape or a descendant of one, and the name
  // in any letter case. The checks below break them one at a time, and each time the integer
  // default comes back.
  RegisterKivoPropertyEditor(TypeInfoColor(), TKivoShape::StaticClass(), QStringLiteral("Color"), TPropEditorB::StaticClass());
  EXPECT_EQ(FindPropertyEditorClass(TypeInfoColor(), TKivoEllipse::StaticClass(), QStringLiteral("COLOR")), TPropEditorB::StaticClass());
  EXPECT_EQ(FindPropertyEditorClass(TypeInfoColor(), TKivoShape::StaticClass(), QStringLiteral("color")), TPropEditorB::StaticClass());
  EXPECT_EQ(FindPropertyEditorClass(TypeInfoColor(), TKivoText::StaticClass(), QStringLiteral("Color")),
            TKivoIntegerPropertyEditor::StaticClass());
  EXPECT_EQ(FindPropertyEditorClass(TypeInfoColor(), TKivoEllipse::StaticClass(), QStringLiteral("BackColor")),
            TKivoIntegerPropertyEditor::StaticClass());
  // The same type as a plain integer is not the colour type.
  EXPECT_EQ(FindPropertyEditorClass(TypeInfoInteger(), TKivoEllipse::StaticClass(), QStringLiteral("Color")),
            TKivoIntegerPropertyEditor::StaticClass());
}

TEST_F(RegistryPropertyEditors, TheLaterRegistrationWinsWhateverItsReach) {
  const struct {
    bool generalFirst;
    const TKivoPropertyEditorClass *forFont, *forOther;
  } cases[] = {
      {true, TPropEditorB::StaticClass(), TPropEditorA::StaticClass()},
      {false, TPropEditorA::StaticClass(), TPropEditorA::StaticClass()},
  };
  for (const auto &c : cases) {
    StopKideModules(*KideContext());
    StartKideModules(*KideContext());
    const auto general = [] { RegisterKivoPropertyEditor(TypeInfoString(), nullptr, QString(), TPropEditorA::StaticClass()); };
    const auto named = [] { RegisterKivoPropertyEditor(TypeInfoString(), nullptr, QStringLiteral("Font"), TPropEditorB::StaticClass()); };
    if (c.generalFirst) {
      general();
      named();
    } else {
      named();
      general();
    }
    EXPECT_EQ(FindPropertyEditorClass(TypeInfoString(), TKivoText::StaticClass(), QStringLiteral("font")), c.forFont) << c.generalFirst;
    EXPECT_EQ(FindPropertyEditorClass(TypeInfoString(), TKivoText::StaticClass(), QStringLiteral("Caption")), c.forOther) << c.generalFirst;
  }
  // The same four values again are ignored; another letter case of the name is the same name.
  Status().clear();
  RegisterKivoPropertyEditor(TypeInfoString(), nullptr, QStringLiteral("FONT"), TPropEditorB::StaticClass());
  EXPECT_EQ(KivoPropertyEditorList->Count(), 2);
  EXPECT_TRUE(Status().isEmpty());
}

// ---------------------------------------------------------------------------------------

using RegistryDataObjects = RegistryTest;

// The second class is refused and the name keeps its first spelling, yet the progress line is
// written for the repeat as well, as with components and unlike groups.
TEST_F(RegistryDataObjects, DataObjectTypesKeepTheFirstOfAName) {
  RegisterKivoDataObject(QStringLiteral("Table"), TKivoText::StaticClass());
  RegisterKivoDataObject(QStringLiteral("TABLE"), TKivoMemo::StaticClass());
  EXPECT_EQ(FindKivoDataObjectClass(QStringLiteral("table")), TKivoText::StaticClass());
  EXPECT_EQ(KivoDataObjectNames(), QStringList{QStringLiteral("Table")});
  EXPECT_EQ(Status().count(QStringLiteral("Registering TABLE data object...")), 1);
}

TEST_F(RegistryTest, StoppingUninstallsEveryHook) {
  StopKideModules(*KideContext());
  EXPECT_EQ(RegisterKivoGroupHook, nullptr);
  EXPECT_EQ(RegisterKivoComponentsHook, nullptr);
  EXPECT_EQ(RegisterKivoComponentEditorHook, nullptr);
  EXPECT_EQ(RegisterKivoProjectEditorHook, nullptr);
  EXPECT_EQ(RegisterKivoProjectDesignerHook, nullptr);
  EXPECT_EQ(RegisterKivoProjectToolbarHook, nullptr);
  EXPECT_EQ(RegisterKivoProjectToolWindowHook, nullptr);
  EXPECT_EQ(RegisterKivoFuncHook, nullptr);
  EXPECT_EQ(RegisterKivoEventHandlerHook, nullptr);
  EXPECT_EQ(RegisterKivoPropertiesHook, nullptr);
  EXPECT_EQ(PropertyVisibleHook, nullptr);
  EXPECT_EQ(GetPropDescHook, nullptr);
  EXPECT_EQ(RegisterKivoDataObjectHook, nullptr);
  EXPECT_EQ(RegisterKivoPropertyEditorHook, nullptr);
  EXPECT_EQ(RegisterFindPropertyEditorClassHook, nullptr);
  EXPECT_FALSE(PackageManagerExists());
  StartKideModules(*KideContext());
  ASSERT_EQ(PackageManager()->PackageItemListList().size(), 10u);
  EXPECT_EQ(PackageManager()->PackageItemListList().front(), KivoComponentList);
  EXPECT_EQ(PackageManager()->PackageItemListList().back(), KivoPropertyEditorList);
}
