// The extension framework: class references, counted project editors, event handler
// broadcasts, registration hooks, registration procedures, toolbars, property editors.

#include "kivo_test.h"
#include "kvcore/kvprocs.h"
#include "stream_fixtures.h"

#include "kvcore/kvclass.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvpropedit.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"
#include "kvcore/kvtoolutil.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Checks the framework by letting small recording classes and hooks write down what reaches them,
// then comparing those notes exactly and in order. Editors, registration procedures and the verb
// editor share one static log, and destroyed editors are counted in a second static; the hook and
// toolbar tests keep static recorders of their own. These statics and the global hooks outlive a
// single test, so the tests clear the recorders before use and the fixtures take their hooks and
// procedures out again in TearDown. Most event checks empty the log as they read it, so an
// expectation lists just the events since the previous one.
std::vector<QString> &Log() {
  static std::vector<QString> log;
  return log;
}
// Counts destroyed TLoggingEditor objects. Tests compare it with absolute numbers, so an extra
// temporary editor inside a test would shift the later expectations.
int &Destroyed() {
  static int count = 0;
  return count;
}

// Logs every event it receives under its name and may act on a handler while it runs.
class TLoggingEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TLoggingEditor, TKivoMasterProjectEditor)
public:
  // Needed for creation through the class reference, which has no name to hand over.
  TLoggingEditor() = default;
  explicit TLoggingEditor(QString name) : FName(std::move(name)) {}
  // Makes the moment of the last release visible: a test can tell that an editor is still alive,
  // or that it was freed exactly once.
  ~TLoggingEditor() override { ++Destroyed(); }

  QString FName;
  // The answer to both questions below. The question is logged before the answer is returned, so
  // an editor that refuses still shows up in the log.
  bool FAgree = true;
  // Runs inside the broadcast, right after the log entry. Tests use it to change or free the
  // handler that is just calling this editor; left empty, it is skipped.
  std::function<void()> FOnEvent;

  // The flag becomes part of the entry as 1 or 0, so an editor named b that is told of a new
  // project logs "b:prepare1".
  void PrepareViewChange(bool newProject) override { Hit(QStringLiteral("prepare%1").arg(newProject)); }
  void AfterViewChange(bool newProject) override { Hit(QStringLiteral("after%1").arg(newProject)); }
  bool BeforeAppClose() override {
    Hit(QStringLiteral("close"));
    return FAgree;
  }
  bool BeforeNewReport() override {
    Hit(QStringLiteral("newreport"));
    return FAgree;
  }
  // Adds to the title instead of replacing it, so several editors can contribute in turn. It does
  // not go through Hit, so asking for a title leaves no trace in the log.
  void GetAppTitle(QString &title) override { title += QLatin1Char('+') + FName; }
  void AfterReportActivate() override { Hit(QStringLiteral("activate")); }
  void AfterPropertiesModified() override { Hit(QStringLiteral("modified")); }
  void AfterZoomChange() override { Hit(QStringLiteral("zoom")); }
  void AfterNewDataObject(TKivoDataObject *) override { Hit(QStringLiteral("dataobject")); }

private:
  // The entry is written before the callback runs. The order matters: a callback may detach
  // editors or destroy the handler, and the log must already show that this editor was reached.
  void Hit(const QString &what) {
    Log().push_back(FName + QLatin1Char(':') + what);
    if (FOnEvent)
      FOnEvent();
  }
};

// Takes part in project events only.
class TProjectOnlyEditor : public TKivoProjectEditor, public IKivoProjectEvents {
  // Implements the project event interface and no other, which is what lets the tests see a
  // handler turn away an editor of a foreign event family.
  KIVO_TOOL_CLASS(TProjectOnlyEditor, TKivoProjectEditor)
public:
  void AfterProjectOpen() override { Log().push_back(QStringLiteral("projectonly:open")); }
};

// Overrides the general event entry point instead of offering typed events, so it shows what the
// base handler does by itself: which editors it takes and which number it passes on.
class TCustomHandler : public TKivoEventHandler {
  KIVO_TOOL_CLASS(TCustomHandler, TKivoEventHandler)
public:
  // Plain pointers kept for comparison of identity; they hold no reference and do not keep an
  // editor alive.
  std::vector<std::pair<TKivoProjectEditor *, int>> FSeen;

protected:
  void HandleEvent(TKivoProjectEditor *editor, int eventId) override { FSeen.emplace_back(editor, eventId); }
};

class EventHandlerTest : public KivoTest {
protected:
  // The log and the counter are static and carry over from earlier tests, so both start from zero
  // here.
  void SetUp() override {
    KivoTest::SetUp();
    Log().clear();
    Destroyed() = 0;
  }
  // An editor held by a reference, as a registration record holds it.
  static TKivoRef<TLoggingEditor> Make(const QString &name) { return TKivoRef<TLoggingEditor>(new TLoggingEditor(name)); }
  // Hands over the entries and leaves the log empty in one step, so the next expectation starts
  // fresh without a separate clear.
  static std::vector<QString> Take() { return std::exchange(Log(), {}); }
};

// Attaches b, a, c although they were created as a, b, c, so the expected order can come only from
// attaching, not from creation or name.
TEST_F(EventHandlerTest, BroadcastsInAttachOrderAndAttachesOnce) {
  TKivoProjectEventHandler handler;
  auto a = Make("a"), b = Make("b"), c = Make("c");
  EXPECT_TRUE(handler.AddEditor(b.Get()));
  EXPECT_TRUE(handler.AddEditor(a.Get()));
  EXPECT_TRUE(handler.AddEditor(c.Get()));
  // A second attach is refused and takes no further reference: the count of a stays at 2 below. If
  // it were accepted, a would also hear each event twice.
  EXPECT_FALSE(handler.AddEditor(a.Get()));
  EXPECT_FALSE(handler.AddEditor(nullptr));
  EXPECT_EQ(handler.EditorCount(), 3);
  EXPECT_EQ(a->RefCount(), 2); // its own reference and the handler's

  handler.PrepareViewChange(true);
  handler.AfterViewChange(false);
  EXPECT_EQ(Take(), (std::vector<QString>{"b:prepare1", "a:prepare1", "c:prepare1", "b:after0", "a:after0", "c:after0"}));

  // Removing reports whether the editor was attached, so the repeat gives false. The handler's
  // reference goes with the first removal and a is back to a count of 1.
  EXPECT_TRUE(handler.RemoveEditor(a.Get()));
  EXPECT_FALSE(handler.RemoveEditor(a.Get()));
  EXPECT_EQ(a->RefCount(), 1);
  handler.PrepareViewChange(false);
  EXPECT_EQ(Take(), (std::vector<QString>{"b:prepare0", "c:prepare0"}));
}

// A typed handler accepts an editor only if it implements the handler's events, and tells the
// caller so through the result of AddEditor.
TEST_F(EventHandlerTest, AttachesOnlyEditorsOfItsEventFamily) {
  TKivoApplicationEventHandler app;
  TKivoProjectEventHandler project;
  TKivoRef<TProjectOnlyEditor> e(new TProjectOnlyEditor);
  EXPECT_FALSE(app.AddEditor(e.Get()));
  EXPECT_TRUE(project.AddEditor(e.Get()));
  project.AfterProjectOpen();
  EXPECT_EQ(Take(), (std::vector<QString>{"projectonly:open"}));

  // The base handler takes every editor and hands out event numbers.
  TCustomHandler custom;
  auto m = Make("m");
  EXPECT_TRUE(custom.AddEditor(e.Get()));
  EXPECT_TRUE(custom.AddEditor(m.Get()));
  // The number is passed through unchanged to HandleEvent, once for each attached editor in attach
  // order, which gives two records here.
  custom.BroadcastEvent(7);
  ASSERT_EQ(custom.FSeen.size(), 2u);
  // The cast gives the expected pair the same element types as the recorded one; without it the
  // two pairs would not compare.
  EXPECT_EQ(custom.FSeen[0], std::make_pair(static_cast<TKivoProjectEditor *>(e.Get()), 7));
  EXPECT_EQ(custom.FSeen[1].first, m.Get());
}

// One editor sits in five handlers at once, so each entry in the log proves which handler sent it
// and that the others stayed quiet.
TEST_F(EventHandlerTest, EachEventReachesItsOwnHandlersEditors) {
  TKivoApplicationEventHandler app;
  TKivoProjectItemEventHandler items;
  TKivoPageDesignerEventHandler designer;
  TKivoPropertyPanelEventHandler panel;
  TKivoReportActionEventHandler action;
  auto e = Make("e");
  // The element type is spelled out because the handlers have different classes, and a bare braced
  // list could not settle on one pointer type.
  for (TKivoEventHandler *h : std::initializer_list<TKivoEventHandler *>{&app, &items, &designer, &panel, &action})
    ASSERT_TRUE(h->AddEditor(e.Get()));
  action.AfterReportActivate();
  panel.AfterPropertiesModified();
  designer.AfterZoomChange();
  // A null object will do, since the logging editor ignores the argument.
  items.AfterNewDataObject(nullptr);
  // The given text is the start value and the editors append to it: "Kivo" passes through editor e
  // and comes back as "Kivo+e". The log expected below has no entry for this call.
  EXPECT_EQ(app.GetAppTitle(QStringLiteral("Kivo")), QStringLiteral("Kivo+e"));
  EXPECT_EQ(Take(), (std::vector<QString>{"e:activate", "e:modified", "e:zoom", "e:dataobject"}));
}

// The answers are combined like a chain of "and": an empty chain gives true, and the first false
// ends it, so later editors are not asked at all.
TEST_F(EventHandlerTest, QuestionsNeedEveryEditorToAgreeAndStopAtTheFirstRefusal) {
  TKivoApplicationEventHandler app;
  EXPECT_TRUE(app.BeforeAppClose()); // nobody to object
  auto a = Make("a"), b = Make("b"), c = Make("c");
  app.AddEditor(a.Get());
  app.AddEditor(b.Get());
  app.AddEditor(c.Get());
  EXPECT_TRUE(app.BeforeAppClose());
  EXPECT_EQ(Take(), (std::vector<QString>{"a:close", "b:close", "c:close"}));
  // With b refusing, a is asked, b is asked and answers no, and c gets no call. The log therefore
  // ends at "b:close".
  b->FAgree = false;
  EXPECT_FALSE(app.BeforeAppClose());
  EXPECT_EQ(Take(), (std::vector<QString>{"a:close", "b:close"}));

  TKivoProjectItemEventHandler items;
  items.AddEditor(b.Get());
  // Refused by the same b, whose FAgree is still false from the step before.
  EXPECT_FALSE(items.BeforeNewReport());
  EXPECT_TRUE(items.BeforeNewGlobalPage()); // the editor does not override it
}

TEST_F(EventHandlerTest, EditorsMayDetachAndAttachDuringABroadcast) {
  TKivoProjectEventHandler handler;
  auto a = Make("a"), b = Make("b"), c = Make("c"), late = Make("late");
  handler.AddEditor(a.Get());
  handler.AddEditor(b.Get());
  handler.AddEditor(c.Get());
  // a takes b out and brings late in; b is skipped, late waits for the next broadcast.
  a->FOnEvent = [&] {
    // Takes effect while the handler is in the middle of its round. Removal counts at once, so b,
    // next in line, gets nothing; an addition does not extend the round already running.
    handler.RemoveEditor(b.Get());
    handler.AddEditor(late.Get());
  };
  handler.PrepareViewChange(true);
  EXPECT_EQ(Take(), (std::vector<QString>{"a:prepare1", "c:prepare1"}));
  // The changes made by the callback remain; only the callback is taken away, so the second
  // broadcast runs over the new list a, c, late.
  a->FOnEvent = nullptr;
  handler.PrepareViewChange(true);
  EXPECT_EQ(Take(), (std::vector<QString>{"a:prepare1", "c:prepare1", "late:prepare1"}));

  // An editor that leaves every handler while it runs is only freed when the broadcast
  // no longer needs it.
  TLoggingEditor *self = new TLoggingEditor(QStringLiteral("self"));
  handler.AddEditor(self); // the handler holds the only reference
  self->FOnEvent = [&] {
    self->FOnEvent = nullptr;
    self->DetachFromEventHandlers();
    // Detaching has just given up the handler's reference, the only one there was. The count is
    // still 0 because the running broadcast keeps the editor alive until its method has returned.
    EXPECT_EQ(Destroyed(), 0);
  };
  handler.AfterViewChange(true);
  // By the time the broadcast returns, the editor has been freed exactly once, so self must not be
  // used from here on.
  EXPECT_EQ(Destroyed(), 1);
  EXPECT_EQ(Take(), (std::vector<QString>{"a:after1", "c:after1", "late:after1", "self:after1"}));
}

// Covers an event whose reaction destroys the very handler that sends it, for instance when an
// editor closes what owns the handler. The broadcast has to notice this and stop without touching
// its own members again.
TEST_F(EventHandlerTest, AHandlerFreedByItsOwnBroadcastEndsIt) {
  auto handler = std::make_unique<TKivoProjectEventHandler>();
  auto a = Make("a"), b = Make("b");
  handler->AddEditor(a.Get());
  handler->AddEditor(b.Get());
  // Runs during the call below, while PrepareViewChange of the same object is still on the stack.
  a->FOnEvent = [&] { handler.reset(); };
  // Keeps the address for the call, because the callback empties the owning pointer meanwhile.
  // After the call it points to a freed object and must not be used.
  TKivoProjectEventHandler *raw = handler.get();
  raw->PrepareViewChange(true);
  EXPECT_EQ(Take(), (std::vector<QString>{"a:prepare1"}));
  // Only the test's own reference is left: the dying handler let go of b even though b was never
  // reached.
  EXPECT_EQ(b->RefCount(), 1);
}

// Follows one editor through three holders, a record and two handlers, and checks after each step
// whether it is still alive.
TEST_F(EventHandlerTest, AnEditorIsFreedOnceAfterItsLastReference) {
  auto h1 = std::make_unique<TKivoPropertyPanelEventHandler>();
  auto h2 = std::make_unique<TKivoReportActionEventHandler>();
  TKivoRef<TKivoProjectEditor> record = CreateProjectEditor(TLoggingEditor::StaticClass());
  ASSERT_TRUE(record);
  h1->AddEditor(record.Get());
  h2->AddEditor(record.Get());
  // A plain pointer for looking at the editor after the record lets go. It is valid only as long
  // as a handler still holds the editor.
  TKivoProjectEditor *editor = record.Get();
  record.Reset(); // the record goes; the handlers still hold it
  EXPECT_EQ(Destroyed(), 0);
  EXPECT_EQ(editor->RefCount(), 2);
  h1.reset(); // a freed handler lets go of its editors
  EXPECT_EQ(Destroyed(), 0);
  // Gives up the last reference, the one of h2, and so frees the editor from within its own
  // method. The pointer is dead afterwards, and h2 no longer lists the editor.
  editor->DetachFromEventHandlers();
  EXPECT_EQ(Destroyed(), 1);
  EXPECT_EQ(h2->EditorCount(), 0);

  // Copies and moves of references count right.
  {
    // The count goes 1 for one, 2 for the copy two, 3 for three, which also converts to the base
    // class. The move into four takes over the reference of two, so the count stays at 3 and two
    // is left empty.
    TKivoRef<TLoggingEditor> one(new TLoggingEditor);
    TKivoRef<TLoggingEditor> two = one;
    TKivoRef<TKivoProjectEditor> three = two;
    TKivoRef<TLoggingEditor> four = std::move(two);
    EXPECT_FALSE(two);
    EXPECT_EQ(one->RefCount(), 3);
  }
  // One editor from the first half and one from the block above. A reference counted wrongly would
  // leave the number at 1 or free the object twice.
  EXPECT_EQ(Destroyed(), 2);
}

TEST_F(EventHandlerTest, GlobalsWithoutAHandlerAreIdleAndForgetAFreedOne) {
  // Other tests may rely on the real handlers, so the current ones are remembered and put back at
  // the end.
  auto saved = ProjectEventHandler.Get();
  ProjectEventHandler.Set(nullptr);
  EXPECT_FALSE(ProjectEventHandler);
  // The arrow still yields something callable when no handler is set, so callers can send events
  // without testing the global first.
  ProjectEventHandler->PrepareViewChange(true); // reaches no one, and does not crash
  auto savedApp = ApplicationEventHandler.Get();
  ApplicationEventHandler.Set(nullptr);
  EXPECT_TRUE(ApplicationEventHandler->BeforeAppClose()); // an idle handler agrees
  EXPECT_EQ(ApplicationEventHandler->EditorCount(), 0);
  ApplicationEventHandler.Set(savedApp);

  // Created and deleted by hand, because the global does not own its handler: the point is what it
  // does when the handler disappears without a call to Set.
  auto *handler = new TKivoProjectEventHandler;
  ProjectEventHandler.Set(handler);
  auto a = Make("a");
  ProjectEventHandler->AddEditor(a.Get());
  ProjectEventHandler->PrepareViewChange(false);
  EXPECT_EQ(Take(), (std::vector<QString>{"a:prepare0"}));
  // Has two effects, checked below: the global turns empty by itself instead of keeping a dangling
  // pointer, and the editor loses the handler's reference.
  delete handler;
  EXPECT_FALSE(ProjectEventHandler);
  EXPECT_EQ(a->RefCount(), 1);
  ProjectEventHandler.Set(saved);
}

// ---------------------------------------------------------------------------------------
// Class references

TEST(ExtensionClassTest, ClassReferencesNameAndMakeTheirClasses) {
  EXPECT_EQ(TLoggingEditor::StaticClass()->ClassName(), QStringLiteral("TLoggingEditor"));
  EXPECT_TRUE(TLoggingEditor::StaticClass()->InheritsFrom(TKivoMasterProjectEditor::StaticClass()));
  EXPECT_TRUE(TLoggingEditor::StaticClass()->InheritsFrom(TKivoProjectEditor::StaticClass()));
  // Inheritance runs one way only; a check with the two classes swapped has to fail.
  EXPECT_FALSE(TKivoMasterProjectEditor::StaticClass()->InheritsFrom(TLoggingEditor::StaticClass()));
  EXPECT_TRUE(TKivoProjectDesigner::StaticClass()->InheritsFrom(TKivoProjectEditor::StaticClass()));
  // There is one class reference per class, so comparing pointers is enough to compare classes.
  // The default editor table and the handler registry further down depend on this.
  EXPECT_EQ(TLoggingEditor::StaticClass(), TLoggingEditor::StaticClass());

  TKivoRef<TKivoProjectEditor> e = CreateProjectEditor(TLoggingEditor::StaticClass());
  EXPECT_EQ(e->ToolClass(), TLoggingEditor::StaticClass());
  EXPECT_EQ(e->ClassName(), QStringLiteral("TLoggingEditor"));
  // Proves that the real class was built, not just an object that reports the right name.
  EXPECT_NE(dynamic_cast<TLoggingEditor *>(e.Get()), nullptr);

  // The base editor reacts to nothing and is not made.
  EXPECT_TRUE(TKivoProjectEditor::StaticClass()->IsAbstract());
  // Asking for an abstract class raises an error instead of returning an empty reference.
  EXPECT_THROW(CreateProjectEditor(TKivoProjectEditor::StaticClass()), EKivoError);
}

// ---------------------------------------------------------------------------------------
// Hooks

struct THookCalls {
  std::vector<QString> Calls;
};
// Static so that the hook lambdas, which capture nothing, can reach it.
THookCalls &Hooks() {
  static THookCalls h;
  return h;
}

class ExtensionHookTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    Hooks().Calls.clear();
  }
  // The hooks are global. One left set would send registrations of a later test into this
  // recorder, and the test without hooks would no longer see the defaults.
  void TearDown() override {
    RegisterKivoGroupHook = nullptr;
    RegisterKivoComponentsHook = nullptr;
    RegisterKivoComponentEditorHook = nullptr;
    RegisterKivoProjectEditorHook = nullptr;
    RegisterKivoProjectDesignerHook = nullptr;
    RegisterKivoProjectToolbarHook = nullptr;
    RegisterKivoProjectToolWindowHook = nullptr;
    RegisterKivoFuncHook = nullptr;
    RegisterKivoEventHandlerHook = nullptr;
    RegisterKivoPropertiesHook = nullptr;
    PropertyVisibleHook = nullptr;
    RegisterKivoPropertyAliasHook = nullptr;
    FindKivoPropertyAliasHook = nullptr;
    SetPropDescHook = nullptr;
    GetPropDescHook = nullptr;
    RegisterKivoDataObjectHook = nullptr;
    RegisterKivoPropertyEditorHook = nullptr;
    RegisterFindPropertyEditorClassHook = nullptr;
    KivoTest::TearDown();
  }
  // Static, so that lambdas without a captured object can call it.
  static void Call(const QString &s) { Hooks().Calls.push_back(s); }
};

// Sets a recorder into the hooks, calls the matching functions once in a fixed order and compares
// the whole transcript. A swapped or dropped argument shows as a changed line.
TEST_F(ExtensionHookTest, EveryRegistrationFunctionForwardsToItsHook) {
  const TKivoClassInfo *text = TTestGadget::StaticClass();
  int func = 0;
  RegisterKivoGroupHook = [](const QString &n, const QString &d) { Call("group " + n + " " + d); };
  RegisterKivoComponentsHook = [](const QString &g, const std::vector<const TKivoClassInfo *> &c) {
    Call(QStringLiteral("components %1 %2 %3").arg(g).arg(c.size()).arg(c.front()->ClassName()));
  };
  RegisterKivoComponentEditorHook = [](const TKivoClassInfo *c, const TKivoComponentEditorClass *e) {
    Call("compeditor " + c->ClassName() + " " + e->ClassName());
  };
  RegisterKivoProjectEditorHook = [](const TKivoProjectEditorClass *e) { Call("editor " + e->ClassName()); };
  RegisterKivoProjectDesignerHook = [](const TKivoProjectDesignerClass *e) { Call("designer " + e->ClassName()); };
  RegisterKivoProjectToolbarHook = [](const TKivoProjectToolbarClass *e) { Call("toolbar " + e->ClassName()); };
  RegisterKivoProjectToolWindowHook = [](const TKivoProjectToolWindowClass *e) { Call("toolwindow " + e->ClassName()); };
  // The address differs from run to run, so only whether it is null is written, as 1 or 0. Passing
  // both names in one arg call keeps a percent sign in the first from being replaced by the
  // second.
  RegisterKivoFuncHook = [](void *f, const QString &n, const QString &m) {
    Call(QStringLiteral("func %1 %2 %3").arg(f != nullptr).arg(n, m));
  };
  RegisterKivoPropertiesHook = [](const TKivoClassInfo *c, const QString &l1, const QString &l2, const QString &d,
                                  const QString &h) { Call("props " + c->ClassName() + " " + l1 + "|" + l2 + "|" + d + "|" + h); };
  // The query hooks return an answer and log nothing; they are checked by their results at the
  // end.
  PropertyVisibleHook = [](const TKivoClassInfo *, const QString &p) { return p != QLatin1String("Hidden"); };
  RegisterKivoPropertyAliasHook = [](const TKivoClassInfo *, const QString &p, const QString &a) { Call("alias " + p + " " + a); };
  FindKivoPropertyAliasHook = [](const TKivoClassInfo *, const QString &p) { return p + "Alias"; };
  SetPropDescHook = [](const TKivoClassInfo *, const QString &p, const QString &d) { Call("desc " + p + " " + d); };
  GetPropDescHook = [](const TKivoClassInfo *, const QString &p) { return "about " + p; };
  RegisterKivoDataObjectHook = [](const QString &n, const TKivoClassInfo *c) { Call("dataobject " + n + " " + c->ClassName()); };
  // The class may be null when an editor is registered without naming one; it is then written as
  // "-".
  RegisterKivoPropertyEditorHook = [](const TKivoTypeInfo *t, const TKivoClassInfo *c, const QString &p,
                                      const TKivoPropertyEditorClass *e) {
    Call("propeditor " + t->Name + " " + (c ? c->ClassName() : QStringLiteral("-")) + " " + p + " " + e->ClassName());
  };

  RegisterKivoGroup("Standard", "Standard components");
  // Two classes go in, but the hook writes the size of the list and the first class name:
  // "components Standard 2 TTestGadget".
  RegisterKivoComponents("Standard", {text, TKivoControl::StaticClass()});
  RegisterKivoComponentEditor(text, TKivoComponentEditor::StaticClass());
  RegisterKivoProjectEditor(TLoggingEditor::StaticClass());
  RegisterKivoProjectDesigner(TKivoProjectDesigner::StaticClass());
  RegisterKivoProjectToolbar(TKivoProjectToolbar::StaticClass());
  RegisterKivoProjectToolWindow(TKivoProjectToolWindow::StaticClass());
  RegisterKivoFunc(&func, "Sum", "Math");
  RegisterKivoProperties(text, "Name;Left", "Top", "Tag", "Mirror");
  RegisterKivoPropertyAlias(text, "Caption", "Text");
  SetPropDesc(text, "Caption", "The text shown");
  RegisterKivoDataObject("Direct", TKivoDataObject::StaticClass());
  RegisterKivoPropertyEditor(TypeInfoColor(), nullptr, "Color", TKivoColorPropertyEditor::StaticClass());

  EXPECT_EQ(Hooks().Calls, (std::vector<QString>{
                               "group Standard Standard components",
                               "components Standard 2 TTestGadget",
                               "compeditor TTestGadget TKivoComponentEditor",
                               "editor TLoggingEditor",
                               "designer TKivoProjectDesigner",
                               "toolbar TKivoProjectToolbar",
                               "toolwindow TKivoProjectToolWindow",
                               "func 1 Sum Math",
                               "props TTestGadget Name;Left|Top|Tag|Mirror",
                               "alias Caption Text",
                               "desc Caption The text shown",
                               "dataobject Direct TKivoDataObject",
                               "propeditor TColor - Color TKivoColorPropertyEditor",
                           }));
  EXPECT_FALSE(PropertyVisible(text, "Hidden"));
  EXPECT_TRUE(PropertyVisible(text, "Left"));
  EXPECT_EQ(FindKivoPropertyAlias(text, "Caption"), QStringLiteral("CaptionAlias"));
  EXPECT_EQ(GetPropDesc(text, "Caption"), QStringLiteral("about Caption"));
}

// The framework must be usable with no environment around it: registrations vanish without an
// error, and questions get a neutral answer, such as a property's own name for its alias.
TEST_F(ExtensionHookTest, WithoutHooksRegistrationsDoNothingAndQueriesGiveDefaults) {
  const TKivoClassInfo *text = TTestGadget::StaticClass();
  RegisterKivoGroup("Standard", "Standard components");
  RegisterKivoComponents("Standard", {text});
  RegisterKivoProjectEditor(TLoggingEditor::StaticClass());
  RegisterKivoPropertyEditor(TypeInfoColor(), nullptr, "Color", TKivoColorPropertyEditor::StaticClass());
  EXPECT_TRUE(PropertyVisible(text, "Anything"));
  EXPECT_EQ(FindKivoPropertyAlias(text, "Caption"), QStringLiteral("Caption"));
  EXPECT_EQ(GetPropDesc(text, "Caption"), QStringLiteral("No description available."));

  // Static, so that each of the two types is made once per process.
  static const TKivoTypeInfo *mode = MakeEnumType(QStringLiteral("TExtMode"), {"emA", "emB"});
  static const TKivoTypeInfo *options = MakeSetType(QStringLiteral("TExtOptions"), {"eoA", "eoB"});
  // Pairs each kind of type with the editor it gets when nobody has registered another. A colour
  // is edited as a plain integer, and sets and byte data fall back to the base editor.
  const std::vector<std::pair<const TKivoTypeInfo *, const TKivoPropertyEditorClass *>> defaults = {
      {TypeInfoInteger(), TKivoIntegerPropertyEditor::StaticClass()},
      {TypeInfoColor(), TKivoIntegerPropertyEditor::StaticClass()},
      {TypeInfoBoolean(), TKivoEnumPropertyEditor::StaticClass()},
      {mode, TKivoEnumPropertyEditor::StaticClass()},
      {TypeInfoDouble(), TKivoFloatPropertyEditor::StaticClass()},
      {TypeInfoString(), TKivoStringPropertyEditor::StaticClass()},
      {TypeInfoStrings(), TKivoStringPropertyEditor::StaticClass()},
      {TTestStyle::StaticClass()->TypeInfo(), TKivoComponentPropertyEditor::StaticClass()},
      {TKivoControl::StaticClass()->RefTypeInfo(), TKivoComponentPropertyEditor::StaticClass()},
      {TypeInfoVariant(), TKivoVariantPropertyEditor::StaticClass()},
      {options, TKivoPropertyEditor::StaticClass()},
      {TypeInfoBytes(), TKivoPropertyEditor::StaticClass()},
  };
  // The type name is added to the message, since a bare mismatch of two pointers would not tell
  // which row failed.
  for (const auto &[type, editor] : defaults)
    EXPECT_EQ(FindPropertyEditorClass(type, text, "X"), editor) << type->Name.toStdString();

  // A registry that answers wins; one that has nothing falls back to the default.
  RegisterFindPropertyEditorClassHook = [](const TKivoTypeInfo *t, const TKivoClassInfo *, const QString &p)
      -> const TKivoPropertyEditorClass * {
    // Answers for one combination only, a colour type with the property name "Color", and returns
    // null otherwise. The two checks below take one path each.
    return t == TypeInfoColor() && p == QLatin1String("Color") ? TKivoColorPropertyEditor::StaticClass() : nullptr;
  };
  EXPECT_EQ(FindPropertyEditorClass(TypeInfoColor(), text, "Color"), TKivoColorPropertyEditor::StaticClass());
  EXPECT_EQ(FindPropertyEditorClass(TypeInfoColor(), text, "Other"), TKivoIntegerPropertyEditor::StaticClass());
}

TEST_F(ExtensionHookTest, RegisteringAnEventHandlerClassTwiceGivesTheSameHandler) {
  // Without a registry the core keeps one handler per class itself.
  TKivoEventHandler *first = RegisterKivoEventHandler(TCustomHandler::StaticClass());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ToolClass(), TCustomHandler::StaticClass());
  // The class is the key: a second registration finds the handler made by the first and returns
  // it, so editors attached earlier stay connected.
  EXPECT_EQ(RegisterKivoEventHandler(TCustomHandler::StaticClass()), first);
  EXPECT_NE(RegisterKivoEventHandler<TKivoProjectEventHandler>(), first);
  EXPECT_EQ(RegisterKivoEventHandler(nullptr), nullptr);

  // With one, the registry decides and its answer comes back.
  static TCustomHandler registered;
  RegisterKivoEventHandlerHook = [](const TKivoEventHandlerClass *cls) -> TKivoEventHandler * {
    Call("handler " + cls->ClassName());
    return &registered;
  };
  // The core already holds a handler for this class from the steps above, yet the hook's object
  // comes back. With a hook set, the hook is asked first.
  EXPECT_EQ(RegisterKivoEventHandler(TCustomHandler::StaticClass()), &registered);
  EXPECT_EQ(Hooks().Calls, (std::vector<QString>{"handler TCustomHandler"}));
}

TEST_F(ExtensionHookTest, TheCoreRegistersTheSixHandlersAndFillsItsGlobals) {
  std::vector<QString> seen;
  static std::vector<QString> *out = nullptr;
  // The lambda cannot capture the local list, so it reaches it through this static pointer, which
  // is set anew on each run of the test.
  out = &seen;
  static std::vector<std::unique_ptr<TKivoEventHandler>> made;
  made.clear();
  RegisterKivoEventHandlerHook = [](const TKivoEventHandlerClass *cls) -> TKivoEventHandler * {
    // Returns the existing handler for a known class before making one. Without this lookup the
    // second run of the procedures would create six more and log them again.
    for (auto &h : made)
      if (h->ToolClass() == cls)
        return h.get();
    out->push_back(cls->ClassName());
    made.push_back(cls->Create());
    return made.back().get();
  };
  CallRegisters("KvCore");
  // Written in other case on purpose: module names match regardless of case, so this runs the same
  // procedures once more.
  CallRegisters("kvcore"); // a second run registers nothing new
  EXPECT_EQ(seen, (std::vector<QString>{"TKivoApplicationEventHandler", "TKivoProjectEventHandler",
                                        "TKivoProjectItemEventHandler", "TKivoPageDesignerEventHandler",
                                        "TKivoPropertyPanelEventHandler", "TKivoReportActionEventHandler"}));
  // The handlers are stored in the order of registration, so index 0 is the application handler
  // and index 5 the one for report actions, as in the list above.
  EXPECT_EQ(ApplicationEventHandler.Get(), made[0].get());
  EXPECT_EQ(ReportActionEventHandler.Get(), made[5].get());
  made.clear(); // the registry frees its handlers; the globals forget them
  EXPECT_FALSE(ApplicationEventHandler);
  EXPECT_FALSE(ReportActionEventHandler);
  // Must come before the next call, or the hook would create the new handlers in the test's own
  // list instead of the core's.
  RegisterKivoEventHandlerHook = nullptr;
  RegisterKivoEventHandlers(); // back to the core's own
  EXPECT_TRUE(ApplicationEventHandler);
}

// ---------------------------------------------------------------------------------------
// Registration procedures

void ProcA() { Log().push_back("A"); }
// These are separate functions because a procedure is recognised by its module and address
// together; one function under the same module counts once, however often it is announced.
void ProcB() { Log().push_back("B"); }
void ProcC() { Log().push_back("C"); }
void ProcFails() {
  Log().push_back("fails");
  KivoError("registration broke");
}
// Throws another type than ProcFails, so the test can tell which of the two errors gets through.
void ProcFailsToo() {
  Log().push_back("fails too");
  throw std::runtime_error("second");
}

class ExtensionRegisterProcTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    Log().clear();
  }
  // Goes through every pair that the tests of this fixture announce, including those the current
  // test did not use or has removed already. Left in place, they would run with each later "*".
  void TearDown() override {
    for (auto [m, p] : std::initializer_list<std::pair<const char *, TKivoRegisterProc>>{
             {"ExtTestIDE", &ProcA}, {"ExtTestIDE", &ProcC}, {"ExtTestOther", &ProcB},
             {"ExtTestBroken", &ProcFails}, {"ExtTestBroken", &ProcFailsToo}, {"ExtTestBroken", &ProcA}})
      UnregisterProc(m, p);
    KivoTest::TearDown();
  }
  // The test's own entries of the log ("*" runs everyone's procedures).
  static std::vector<QString> Mine() {
    // Picks out the three known entries in their order, then empties the whole log, so each call
    // reports one run only.
    std::vector<QString> r;
    for (const QString &s : Log())
      if (s == "A" || s == "B" || s == "C")
        r.push_back(s);
    Log().clear();
    return r;
  }
};

TEST_F(ExtensionRegisterProcTest, RunsAModulesProceduresOrAllInAnnouncementOrder) {
  RegisterProc("ExtTestIDE", &ProcC);
  RegisterProc("ExtTestOther", &ProcB);
  RegisterProc("ExtTestIDE", &ProcA);
  // The module matches in spite of the different case and the procedure is the same, so nothing is
  // added and C runs once below.
  RegisterProc("exttestide", &ProcC); // announced already
  // A null procedure is ignored; were it stored, the next run of the module would call it.
  RegisterProc("ExtTestIDE", nullptr);

  CallRegisters("EXTTESTIDE");
  EXPECT_EQ(Mine(), (std::vector<QString>{"C", "A"}));
  CallRegisters("ExtTestOther");
  EXPECT_EQ(Mine(), (std::vector<QString>{"B"}));
  CallRegisters("*");
  // The order is that of announcement across all modules. Running module by module would give C,
  // A, B instead.
  EXPECT_EQ(Mine(), (std::vector<QString>{"C", "B", "A"}));
  CallRegisters("NoSuchModule");
  EXPECT_EQ(Mine(), std::vector<QString>{});

  UnregisterProc("ExtTestIDE", &ProcC);
  CallRegisters("ExtTestIDE");
  EXPECT_EQ(Mine(), (std::vector<QString>{"A"}));
}

// All three procedures run although the first two throw. The error is held back until the last one
// is done, and then the first error is passed on.
TEST_F(ExtensionRegisterProcTest, AFailingProcedureLetsTheOthersRunAndItsErrorPassesOn) {
  RegisterProc("ExtTestBroken", &ProcFails);
  RegisterProc("ExtTestBroken", &ProcFailsToo);
  RegisterProc("ExtTestBroken", &ProcA);
  // A plain try block, because the message is checked as well as the type. If the second error
  // came out instead, it would not match the handler below and would fail the test.
  try {
    CallRegisters("ExtTestBroken");
    FAIL() << "the failure was swallowed";
  } catch (const EKivoError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("registration broke"));
  }
  // Reads the log directly, since Mine would drop the entries of the failing procedures.
  EXPECT_EQ(Log(), (std::vector<QString>{"fails", "fails too", "A"}));
}

// ---------------------------------------------------------------------------------------
// Toolbars

struct TToolbarProcCalls {
  std::vector<QString> Calls;
  // Parent of the widgets that the recording procedures create; it frees them at the end of the
  // test.
  QWidget *Owner = nullptr;
};
TToolbarProcCalls &ToolbarProcs() {
  static TToolbarProcCalls t;
  return t;
}

class TTestToolbar : public TKivoProjectToolbar {
  KIVO_TOOL_CLASS(TTestToolbar, TKivoProjectToolbar)
public:
  // Has to be set before BuildToolbar runs, which hands it to both buttons.
  QAction *FAction = nullptr;
  void BuildToolbar() override {
    SetDescription(QStringLiteral("Test"));
    AddButton(FAction, QStringLiteral("NewReport"), -1, 0);
    AddSeparator(true);
    AddButton(FAction, QStringLiteral("Print"), 5, -3001);
    AddSeparator(false);
  }
};

class ExtensionToolbarTest : public KivoTest {
protected:
  void TearDown() override {
    CreateToolbarButtonProc = nullptr;
    CreateToolbarSeparatorProc = nullptr;
    KivoTest::TearDown();
  }
};

TEST_F(ExtensionToolbarTest, ButtonsAndSeparatorsComeFromTheEnvironmentsProcedures) {
  QWidget owner;
  // Declared after its parent, so it is destroyed first and takes itself out of the parent's
  // children. In the other order the parent would try to delete an object on the stack.
  QAction action(QStringLiteral("act"), &owner);
  // Replaces the whole recorder, which drops old calls and sets the parent in one go.
  ToolbarProcs() = {{}, &owner};
  CreateToolbarButtonProc = [](QAction *a, const QString &image, int tag, int group) -> QWidget * {
    ToolbarProcs().Calls.push_back(QStringLiteral("button %1 %2 %3 %4").arg(a->text(), image).arg(tag).arg(group));
    auto *w = new QWidget(ToolbarProcs().Owner);
    // Carries the image name into the widget, so the list of items can be matched with the calls
    // later.
    w->setObjectName(image);
    return w;
  };
  CreateToolbarSeparatorProc = [](bool line) -> QWidget * {
    ToolbarProcs().Calls.push_back(QStringLiteral("separator %1").arg(line));
    return new QWidget(ToolbarProcs().Owner);
  };

  TTestToolbar toolbar;
  toolbar.FAction = &action;
  toolbar.BuildToolbar();
  EXPECT_EQ(toolbar.Name(), QStringLiteral("TTestToolbar"));
  EXPECT_EQ(toolbar.Description(), QStringLiteral("Test"));
  EXPECT_EQ(ToolbarProcs().Calls, (std::vector<QString>{"button act NewReport -1 0", "separator 1",
                                                         "button act Print 5 -3001", "separator 0"}));
  QList<QWidget *> items = toolbar.Items();
  ASSERT_EQ(items.size(), 4);
  // Buttons and separators share one list in the order they were added, so the buttons are at 0
  // and 2 and the separators at 1 and 3.
  EXPECT_EQ(items[0]->objectName(), QStringLiteral("NewReport"));
  EXPECT_EQ(items[2]->objectName(), QStringLiteral("Print"));

  // The items belong to the environment; one it destroys drops out of the list.
  delete items[1];
  EXPECT_EQ(toolbar.ItemCount(), 3);

  // A null item is not stored. This is also what lets a procedure that creates nothing leave the
  // list unchanged.
  toolbar.AddItem(nullptr);
  EXPECT_EQ(toolbar.ItemCount(), 3);
}

TEST_F(ExtensionToolbarTest, WithoutProceduresNothingIsAdded) {
  QAction action(QStringLiteral("act"), nullptr);
  TTestToolbar toolbar;
  toolbar.FAction = &action;
  toolbar.BuildToolbar();
  EXPECT_EQ(toolbar.ItemCount(), 0);
  // The return value is null as well, so a caller that wants to adjust the new button has to test
  // it first.
  EXPECT_EQ(toolbar.AddButton(&action, "X", 0, 0), nullptr);
  EXPECT_EQ(toolbar.AddSeparator(true), nullptr);
}

TEST_F(ExtensionToolbarTest, AToolWindowFillsTheContainerItIsGiven) {
  QWidget panel;
  auto window = TKivoProjectToolWindow::StaticClass()->Create();
  // More than the usual change of parent: the panel had no layout before, and afterwards it has
  // one that contains the window.
  window->SetParent(&panel);
  EXPECT_EQ(window->parentWidget(), &panel);
  ASSERT_NE(panel.layout(), nullptr);
  // The layout gives -1 for a widget it does not hold, so any index from 0 up means the window was
  // put in.
  EXPECT_GE(panel.layout()->indexOf(window.get()), 0);
  window.reset(); // the record frees it; the panel stays
  EXPECT_EQ(panel.layout()->count(), 0);
}

// ---------------------------------------------------------------------------------------
// Component editors

class TVerbEditor : public TKivoComponentEditor {
  KIVO_TOOL_CLASS(TVerbEditor, TKivoComponentEditor)
public:
  using TKivoComponentEditor::TKivoComponentEditor;
  int GetVerbCount() const override { return 2; }
  // Every index other than 0 gives the second caption; callers are expected to stay below
  // GetVerbCount.
  QString GetVerb(int i) const override { return i == 0 ? QStringLiteral("Edit Text...") : QStringLiteral("Reset"); }
  void ExecuteVerb(int i) override { Log().push_back(QStringLiteral("verb %1 %2").arg(i).arg(Component()->Name())); }
};

// Follows the verbs both ways: from verb index to menu number when the menu is filled, and back
// from menu number to index when an item is chosen.
TEST(ExtensionComponentEditorTest, VerbsBecomeMenuItemsAndCommands) {
  Log().clear();
  TTestGadget gadget;
  gadget.SetNameQuiet(QStringLiteral("Gadget1"));
  auto editor = TVerbEditor::StaticClass()->Create(&gadget);
  std::vector<QString> items;
  editor->AddToMenu([&](TKivoProjectEditor *pe, const QString &caption, int id, int parent) {
    EXPECT_EQ(pe, nullptr);
    items.push_back(QStringLiteral("%1 %2 %3").arg(caption).arg(id).arg(parent));
  });
  // Menu numbers are the verb index plus one, so verb 0 gets 1 and verb 1 gets 2. That keeps 0
  // free, which appears here as the parent of both items.
  EXPECT_EQ(items, (std::vector<QString>{"Edit Text... 1 0", "Reset 2 0"}));
  editor->RunFromMenu(2);
  // With two verbs the valid numbers are 1 and 2. Both 0 and 3 lie outside and are ignored, which
  // is why the log has no entry for them.
  editor->RunFromMenu(0);
  editor->RunFromMenu(3);
  // Editing a component runs its first verb, so the log ends with "verb 0".
  editor->Edit();
  EXPECT_EQ(Log(), (std::vector<QString>{"verb 1 Gadget1", "verb 0 Gadget1"}));
}

// ---------------------------------------------------------------------------------------
// Property editors

class ExtensionPropertyEditorTest : public KivoTest {
protected:
  // The check is an EXPECT because a fatal ASSERT can only be used in a function that returns
  // nothing.
  static std::unique_ptr<TKivoPropertyEditor> EditorFor(const char *prop, TKivoPersistentList instances) {
    const TKivoPropInfo *p = TTestGadget::StaticClass()->FindProperty(prop);
    EXPECT_NE(p, nullptr) << prop;
    return CreatePropertyEditor(p, instances);
  }
};

TEST_F(ExtensionPropertyEditorTest, ValuesTravelAsTextByKind) {
  struct TCase {
    const char *Prop;
    const char *Input;
    const char *Shown; // nullptr: the input is rejected
  };
  // Each row is a property, the text typed in and the text shown afterwards. "$1F" is hexadecimal,
  // 16 + 15 = 31; blanks around a number are dropped; 9999999999 does not fit into 32 bits.
  // Enumerations take a name in any case or a number counted from zero, so "2" is the third name.
  // Fractions are shown with three decimals.
  const TCase cases[] = {
      {"Count", "42", "42"},      {"Count", "$1F", "31"},       {"Count", " -7 ", "-7"},
      {"Count", "4x", nullptr},   {"Count", "9999999999", nullptr},
      {"Mode", "tmtwo", "tmTwo"}, {"Mode", "2", "tmThree"},     {"Mode", "tmFour", nullptr},
      {"Flag", "true", "True"},   {"Flag", "maybe", nullptr},
      {"Ratio", "2.25", "2.250"}, {"Ratio", "abc", nullptr},
      {"Caption", "Hello", "Hello"},
      {"Options", "[toA,toC]", "[toA,toC]"}, {"Options", "[toZ]", nullptr},
      {"Value", "12", "12"},      {"Value", "text", "text"},
      {"Style", "x", nullptr},    {"Blob", "x", nullptr},
  };
  // A new gadget for each row, so no value from an earlier row can hide a failure.
  for (const TCase &c : cases) {
    TTestGadget g;
    auto editor = EditorFor(c.Prop, {&g});
    const QString before = editor->GetValue();
    if (c.Shown) {
      editor->SetValue(c.Input);
      EXPECT_EQ(editor->GetValue(), QString::fromUtf8(c.Shown)) << c.Prop << " " << c.Input;
    } else {
      // Rejected text must raise an error and also leave the value alone; the next check compares
      // it with the text read before.
      EXPECT_THROW(editor->SetValue(c.Input), EKivoError) << c.Prop << " " << c.Input;
      EXPECT_EQ(editor->GetValue(), before) << c.Prop;
    }
  }
}

TEST_F(ExtensionPropertyEditorTest, SeveralComponentsShareOneEditor) {
  TTestGadget a, b;
  b.Count = 5;
  auto editor = EditorFor("Count", {&a, &b});
  EXPECT_TRUE(editor->GetAttributes() & paMultiSelect);
  // Different values give no common text, so the editor shows nothing rather than the value of one
  // of them.
  EXPECT_FALSE(editor->AllEqual());
  EXPECT_EQ(editor->GetValue(), QString());
  editor->SetValue("8");
  EXPECT_EQ(a.Count, 8);
  EXPECT_EQ(b.Count, 8);
  EXPECT_EQ(editor->GetValue(), QStringLiteral("8"));
  // Bad text reaches none of them.
  EXPECT_THROW(editor->SetValue("eight"), EKivoError);
  EXPECT_EQ(a.Count, 8);
  EXPECT_EQ(b.Count, 8);
}

TEST_F(ExtensionPropertyEditorTest, AttributesListsAndSubProperties) {
  TTestGadget g;
  auto mode = EditorFor("Mode", {&g});
  EXPECT_TRUE(mode->GetAttributes() & paValueList);
  EXPECT_EQ(mode->GetValues(), (QStringList{"tmOne", "tmTwo", "tmThree"}));

  auto style = EditorFor("Style", {&g});
  EXPECT_TRUE(style->GetAttributes() & paSubProperties);
  EXPECT_EQ(style->GetValue(), QStringLiteral("(TTestStyle)"));
  auto rows = style->GetSubProperties();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->Name(), QStringLiteral("Weight"));
  // A row for a nested property writes straight into the object that the gadget holds, so no step
  // is needed to carry the value back.
  rows[0]->SetValue("700");
  EXPECT_EQ(g.Style.Weight, 700);

  // Sets get their members as Boolean rows when edited with the set editor.
  const TKivoPropInfo *options = TTestGadget::StaticClass()->FindProperty("Options");
  // Built directly, because with no registry a set property would get the base editor, which has
  // no member rows.
  TKivoSetPropertyEditor setEditor(options, {&g});
  TKivoSetPropertyEditor *set = &setEditor;
  auto members = set->GetSubProperties();
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[1]->Name(), QStringLiteral("toB"));
  members[1]->SetValue("True");
  // A set is stored as bits, one for each member by its position. toB has position 1, so switching
  // it on gives 1 << 1 = 2, and taking it out again gives 0.
  EXPECT_EQ(g.Options, 2);
  EXPECT_TRUE(set->HasMember(1));
  set->SetMember(1, false);
  EXPECT_EQ(g.Options, 0);

  // Used here on an ordinary integer property. It reads and writes the number as eight hexadecimal
  // digits, so $000000FF is stored as 255 and shown in the same form again.
  auto color = TKivoColorPropertyEditor::StaticClass()->Create(TTestGadget::StaticClass()->FindProperty("Count"),
                                                                TKivoPersistentList{&g});
  color->SetValue("$000000FF");
  EXPECT_EQ(g.Count, 255);
  EXPECT_EQ(color->GetValue(), QStringLiteral("$000000FF"));
  EXPECT_TRUE(color->GetAttributes() & paDialog);
}

TEST_F(ExtensionPropertyEditorTest, ReferencesArePickedByName) {
  // The editor's own fallback is tested here, not the environment's name list.
  const TKivoGetComponentNamesProc saved = GetComponentNamesProc;
  GetComponentNamesProc = nullptr;
  // Puts the procedure back in its destructor, so it is restored even if a failed ASSERT or an
  // exception leaves the test early.
  struct Restore {
    TKivoGetComponentNamesProc proc;
    ~Restore() { GetComponentNamesProc = proc; }
  } restore{saved};
  TKivoProjectManager pm;
  TKivoReport *report = pm.NewReport();
  TKivoPage *page = report->NewPage();
  // InsertChild returns a more general type; the cast is needed to get at Link further down.
  auto *gadget = static_cast<TTestGadget *>(page->InsertChild(CreateKivo<TTestGadget>()));
  gadget->SetNameQuiet("Gadget1");
  auto *other = page->InsertChild(CreateKivo<TTestGadget>());
  other->SetNameQuiet("Other");

  auto editor = EditorFor("Link", {gadget});
  EXPECT_TRUE(editor->GetAttributes() & paValueList);
  const QStringList names = editor->GetValues();
  EXPECT_TRUE(names.contains(other->ReferencePath()));
  EXPECT_FALSE(names.contains(gadget->ReferencePath())); // not itself
  // The path is looked up without regard to case, and the editor then shows the path as the
  // component itself spells it, not as it was typed.
  editor->SetValue(other->ReferencePath().toLower());
  EXPECT_EQ(gadget->Link.Get(), other);
  EXPECT_EQ(editor->GetValue(), other->ReferencePath());
  // An unknown name raises an error before the reference is changed, so the link still points to
  // the earlier component.
  EXPECT_THROW(editor->SetValue("Nowhere"), EKivoError);
  EXPECT_EQ(gadget->Link.Get(), other);
  editor->SetValue("");
  EXPECT_EQ(gadget->Link.Get(), nullptr);
}

// ---------------------------------------------------------------------------------------
// Window helpers

TEST_F(ExtensionHookTest, ToolWindowsReopenWhereTheyWereAndNotesCanBeSilenced) {
  {
    QWidget w;
    // The object name is the key under which the window is stored. The second window must carry
    // the same one to find the saved place.
    w.setObjectName("TestToolWin");
    w.resize(300, 200);
    PrepareToolWin(&w);
    w.move(40, 50);
    SaveToolWin(&w);
  }
  QWidget again;
  again.setObjectName("TestToolWin");
  PrepareToolWin(&again);
  RestoreToolWin(&again);
  // The second window was never resized by the test, so this size can only come from the saved
  // settings.
  EXPECT_EQ(again.size(), QSize(300, 200));
  EXPECT_EQ(ToolWinSection(&again), QStringLiteral("ToolWin_TestToolWin"));
  // Opens the settings again, so the value read next does not come from what is still held in
  // memory.
  KivoSettingsReopen();
  {
    TKivoSettingsLock lock("ToolWin_TestToolWin");
    EXPECT_EQ(KivoSettings->ReadInteger("Width", 0), 300); // it reached the file
  }

  // The user ticks the box once; the note stays away from then on.
  int shown = 0;
  // Has to be called before the dialog is shown, because the dialog blocks until it is closed. The
  // zero timer fires inside the dialog's own event loop, finds the visible box, sets the tick and
  // accepts it.
  auto answer = [&](bool tick) {
    // The tick is captured by value because the timer fires after this call has returned; the
    // counter is a reference to the test's variable, which lives on.
    QTimer::singleShot(0, [&shown, tick] {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
          ++shown;
          box->checkBox()->setChecked(tick);
          box->accept();
        }
    });
  };
  answer(false);
  ShowOptionalDialog("Note", "Something to know", "TestNote");
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(OptionalDialogSuppressed("TestNote"));
  answer(true);
  ShowOptionalDialog("Note", "Something to know", "TestNote");
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(OptionalDialogSuppressed("TestNote"));
  // No answer is queued this time. If the box did open, nobody would close it and the test would
  // hang here.
  ShowOptionalDialog("Note", "Something to know", "TestNote"); // returns at once
  EXPECT_EQ(shown, 2);
  // Takes the stored choice back, so the note can appear again and the setting does not leak into
  // later tests.
  SetOptionalDialogSuppressed("TestNote", false);
  EXPECT_FALSE(OptionalDialogSuppressed("TestNote"));
}

} // namespace
