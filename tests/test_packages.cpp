// Add-on packages against the packages the build makes: loading by path, the spelling
// of registration procedure names, a package that fails while registering, unloading
// that leaves others' records in place, the contents dialogs, and a hundred rounds of
// loading, using and unloading the extras package.

#include "registry_test_host.h"

#include "host/kidemodules.h"
#include "registry/formpackagecontents.h"
#include "registry/kidepackagefile.h"
#include "registry/kidepackages.h"
#include "registry/kideregcompeditor.h"
#include "registry/kideregcomponent.h"
#include "registry/kidereggroup.h"
#include "registry/kidereghandler.h"
#include "registry/kideregfunction.h"
#include "registry/kideregprojeditor.h"
#include "registry/kideregpropeditor.h"
#include "registry/kideregtoolbar.h"
#include "registry/kideregtoolwindow.h"

#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvclass.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvpropedit.h"
#include "kvcore/kvstream.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QVariantList>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// Builds the full path from the compile-time build directory and does not check that the file
// exists, so tests also use it to name a package that isn't there. The result must be absolute,
// since LoadPackage turns down a bare file name. RegisterBuiltins also borrows this function's
// address as something to register.
QString PackagePath(const char *name) {
  return QStringLiteral(KIVO_BINARY_DIR "/packages/") + QString::fromLatin1(name) + QStringLiteral(".so");
}

// The list is a function-local static so that the captureless lambda set in SetUp can reach it. It
// outlives each test, which is why SetUp clears it. Its own address serves later as the function
// registered under "Late".
QStringList &Messages() {
  static QStringList messages;
  return messages;
}

// This and the next three classes add no behaviour. They exist so that the editor, toolbar, tool
// window and property editor lists each hold a record that belongs to no package and has to
// survive the unloading of others.
class TBuiltinEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TBuiltinEditor, TKivoMasterProjectEditor)
};
class TBuiltinToolbar : public TKivoProjectToolbar {
  KIVO_TOOL_CLASS(TBuiltinToolbar, TKivoProjectToolbar)
};
class TBuiltinWindow : public TKivoProjectToolWindow {
  KIVO_TOOL_CLASS(TBuiltinWindow, TKivoProjectToolWindow)
};
// Registered for double without a class or property name, so it is what a lookup falls back to
// once a package's more specific editor is gone. The inherited constructors let it be created with
// the same arguments as its base.
class TBuiltinPropEditor : public TKivoPropertyEditor {
  KIVO_TOOL_CLASS(TBuiltinPropEditor, TKivoPropertyEditor)
public:
  using TKivoPropertyEditor::TKivoPropertyEditor;
};

class PackageTest : public RegistryTest {
protected:
  // The base fixture comes up first and the list is cleared afterwards, so a test starts from an
  // empty list. From here on, registration errors are collected as text instead of going to the
  // message box function that TearDown puts back.
  void SetUp() override {
    RegistryTest::SetUp();
    Messages().clear();
    PackageErrorProc = [](const QString &text) { Messages().append(text); };
  }
  // The base fixture is torn down while the collecting function is still installed, so an error
  // reported during that teardown lands in the list and does not open a box in the middle of a
  // test run.
  void TearDown() override {
    RegistryTest::TearDown();
    PackageErrorProc = ShowPackageErrorBox;
  }
  // One record of every kind outside any package, as the environment's own modules make.
  static void RegisterBuiltins() {
    RegisterKivoEventHandlers();
    RegisterKivoGroup(QStringLiteral("Standard"), QStringLiteral("Standard Components"));
    // These two components account for the two palette buttons that the hundred-round test expects
    // to find at its end; adding a third here changes that number.
    RegisterKivoComponents(QStringLiteral("Standard"), {TKivoText::StaticClass(), TKivoRectangle::StaticClass()});
    // UseExtras depends on this record: the extras package's round rectangle and arrow find their
    // component editor through it, and only the check box has an editor of its own.
    RegisterKivoComponentEditor(TKivoControl::StaticClass(), TKivoComponentEditor::StaticClass());
    RegisterKivoProjectEditor(TBuiltinEditor::StaticClass());
    RegisterKivoProjectToolbar(TBuiltinToolbar::StaticClass());
    RegisterKivoProjectToolWindow(TBuiltinWindow::StaticClass());
    // The address only has to be some function pointer. Tests look at the record's name and owner
    // and do not call it through the table.
    RegisterKivoFunc(reinterpret_cast<void *>(&PackagePath), QStringLiteral("Builtin"), QStringLiteral("Core"));
    RegisterKivoPropertyEditor(TypeInfoDouble(), nullptr, QString(), TBuiltinPropEditor::StaticClass());
  }
  // For each list, what its records are, in order, as text.
  static QStringList Snapshot() {
    // Lists are walked in a fixed sequence and records in their list order, so comparing two
    // snapshots detects a record that moved as well as one that was added, lost or given another
    // owner.
    QStringList s;
    // A record made by a package is marked with the base name of that package's file, such as
    // "@kivoextras", and one made outside any package with "@-". Tests filter on these endings to
    // work out what should remain after an unload.
    const auto owner = [](const TPackageItemReg &r) {
      return r.PackageReg() ? QFileInfo(r.PackageReg()->FileName()).baseName() : QStringLiteral("-");
    };
    for (const auto &r : *KivoGroupList)
      s << QStringLiteral("group ") + r->Name() + QLatin1Char('@') + owner(*r);
    for (const auto &r : *KivoComponentList)
      s << QStringLiteral("component ") + r->ComponentClass()->ClassName() + QLatin1Char('/') + r->GroupName() + QLatin1Char('@') + owner(*r);
    for (const auto &r : *KivoComponentEditorList)
      s << QStringLiteral("compeditor ") + r->EditorClass()->ClassName() + QLatin1Char('@') + owner(*r);
    for (const auto &r : *KivoProjectEditorList)
      s << QStringLiteral("projeditor ") + r->EditorClass()->ClassName() + QLatin1Char('@') + owner(*r);
    // A toolbar record may have no class; it is then written as "component". Such records appear
    // once RebuildComponentToolbars has run, so tests either strip them or rebuild before taking
    // the snapshot they compare with.
    for (const auto &r : *KivoProjectToolbarList)
      s << QStringLiteral("toolbar ") + (r->ToolbarClass() ? r->ToolbarClass()->ClassName() : QStringLiteral("component")) + QLatin1Char('@') + owner(*r);
    for (const auto &r : *KivoProjectToolWindowList)
      s << QStringLiteral("toolwindow ") + r->ToolWindowClass()->ClassName() + QLatin1Char('@') + owner(*r);
    for (const auto &r : *KivoFunctionList)
      s << QStringLiteral("function ") + r->FunctionName() + QLatin1Char('@') + owner(*r);
    for (const auto &r : *KivoEventHandlerList)
      s << QStringLiteral("handler ") + r->EventHandlerClass()->ClassName() + QLatin1Char('@') + owner(*r);
    for (const auto &r : *KivoPropertyEditorList)
      s << QStringLiteral("propeditor ") + r->EditorClass()->ClassName() + QLatin1Char('@') + owner(*r);
    return s;
  }
  // Matches on the package pointer and keeps list order, so the result also shows the order in
  // which the package's modules registered. Passing null would give the functions registered
  // outside any package.
  static QStringList FunctionNames(TPackageReg *package) {
    QStringList names;
    for (const auto &r : *KivoFunctionList)
      if (r->PackageReg() == package)
        names << r->FunctionName();
    return names;
  }
};

// Whether the file is mapped into this process; unloading must really release it.
bool Mapped(const QString &path) {
  // The process's own memory map is asked because a successful dlclose only drops a reference and
  // says nothing about whether the image went away. The path is searched for as UTF-8 text within
  // the map, so callers pass the full path.
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly))
    return false;
  return maps.readAll().contains(path.toUtf8());
}

// Paints a component into an image and counts the pixels it changed.
int PaintedPixels(const TKivoControl &control) {
  QImage image(120, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read. The control gets a rectangle 5
    // pixels in from each edge of the 120 by 60 image.
    QPainter painter(&image);
    TKivoPaintContext ctx;
    ctx.Rect = QRectF(5, 5, 110, 50);
    control.Paint(painter, ctx);
  }
  // A pixel counts when it is no longer exactly white, so white drawing on the white ground adds
  // nothing. The comparison yields 0 or 1, which is summed over the image.
  int changed = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      changed += image.pixel(x, y) != qRgb(255, 255, 255);
  return changed;
}

// Everything a designer does with the extras package's registrations.
void UseExtras() {
  // Needs RegisterBuiltins to have run and the extras package to be registered. The objects made
  // here are gone when the function returns, which matters because the callers unload the package
  // next. A failed ASSERT leaves only this function, so a caller that loops must ask
  // HasFatalFailure itself.
  for (const char *name : {"TKxRoundRect", "TKxArrow", "TKxCheckBox"}) {
    const TKivoClassInfo *cls = FindKivoClass(QString::fromLatin1(name));
    ASSERT_NE(cls, nullptr) << name;
    std::unique_ptr<TKivoPersistent> object = cls->Create();
    auto *control = dynamic_cast<TKivoControl *>(object.get());
    ASSERT_NE(control, nullptr);
    EXPECT_GT(PaintedPixels(*control), 20) << name;

    // The match is made by class: the check box gets the package's own editor, while the other
    // two, being controls, fall back to the one RegisterBuiltins gave TKivoControl, which offers
    // no verbs.
    const TKivoComponentEditorClass *editorClass = KivoComponentEditorList->FindEditorMatch(cls);
    ASSERT_NE(editorClass, nullptr);
    std::unique_ptr<TKivoComponentEditor> editor = editorClass->Create(static_cast<TKivoComponent *>(control));
    if (QLatin1String(name) == QLatin1String("TKxCheckBox")) {
      const TKivoPropInfo *checked = cls->FindProperty(QStringLiteral("Checked"));
      // The box starts out checked, so verb 1 reads "&Uncheck". Edit turns Checked from 1 to 0,
      // after which the same verb means "&Check" and running it brings the value back to 1. The
      // verb's effect follows the current state, not its index.
      ASSERT_EQ(editor->GetVerbCount(), 3);
      EXPECT_EQ(editor->GetVerb(1), QStringLiteral("&Uncheck"));
      editor->Edit();
      EXPECT_EQ(GetPropValue(control, checked).toLongLong(), 0);
      editor->RunFromMenu(1); // "&Check"
      EXPECT_EQ(GetPropValue(control, checked).toLongLong(), 1);
    } else {
      EXPECT_EQ(editor->GetVerbCount(), 0); // the built-in editor for every control
    }
  }
  const TKivoClassInfo *round = FindKivoClass(QStringLiteral("TKxRoundRect"));
  std::unique_ptr<TKivoPersistent> shape = round->Create();
  const TKivoPropInfo *radius = round->FindProperty(QStringLiteral("CornerRadius"));
  // The editor works on a list of raw object pointers, here with one entry. The shape is declared
  // before the editor and so is destroyed after it.
  std::unique_ptr<TKivoPropertyEditor> editor = CreatePropertyEditor(radius, {shape.get()});
  EXPECT_EQ(editor->ToolClass()->ClassName(), QStringLiteral("TKxRadiusPropertyEditor"));
  EXPECT_TRUE(editor->GetAttributes() & paValueList);
  EXPECT_TRUE(editor->GetValues().contains(QStringLiteral("0.25")));
  editor->SetValue(QStringLiteral("0.25"));
  EXPECT_DOUBLE_EQ(GetPropValue(shape.get(), radius).toDouble(), 0.25);

  // A package's numbers get the core's ranges as the core's own do.
  const TKivoClassInfo *arrowClass = FindKivoClass(QStringLiteral("TKxArrow"));
  const TKivoPropInfo *head = arrowClass->FindProperty(QStringLiteral("HeadSize"));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->Measure, TKivoMeasure::kmSize);
  std::unique_ptr<TKivoPersistent> arrow = arrowClass->Create();
  // The value set is far above the range for a size, and reading it back gives 1000.0: assignment
  // limits the number and does not raise. The range follows from the property's measure, checked
  // just above, so a package property gets it without code of its own.
  SetPropValue(arrow.get(), head, 1e9);
  EXPECT_DOUBLE_EQ(GetPropValue(arrow.get(), head).toDouble(), 1000.0);

  using TReportFunction = QVariant (*)(const QVariantList &);
  // The function is registered as KxClamp in KxMath and looked up here in lower case, so the
  // lookup must ignore case. The table holds an untyped pointer; the cast has to name the exact
  // signature, as nothing checks it.
  auto clamp = reinterpret_cast<TReportFunction>(FindKivoFunction(QStringLiteral("kxclamp"), QStringLiteral("kxmath")));
  ASSERT_NE(clamp, nullptr);
  // The arguments are value, lower bound and upper bound: 15 lies above 10, so 10 comes back.
  EXPECT_EQ(clamp({15.0, 0.0, 10.0}).toDouble(), 10.0);
}

} // namespace

// ---------------------------------------------------------------------------------------

TEST(PackageSpelling, RegistrationProcedureNames) {
  // The first character is raised and the rest lowered, but for ASCII letters only. "ABCunit"
  // becomes "Abcunit"; "_Under" keeps its underscore and becomes "_under"; in the last row the T
  // is lowered while both accented letters stay as they were, the capital one included.
  const struct {
    const char *module, *proc;
  } cases[] = {
      {"mycomps", "@Mycomps@KivoRegister$qqrv"}, {"MYCOMPS", "@Mycomps@KivoRegister$qqrv"},
      {"ABCunit", "@Abcunit@KivoRegister$qqrv"}, {"_Under", "@_under@KivoRegister$qqrv"},
      {"9LIVES", "@9lives@KivoRegister$qqrv"},   {"\xc3\xa9T\xc3\x89", "@\xc3\xa9t\xc3\x89@KivoRegister$qqrv"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(KivoRegisterProcName(QString::fromUtf8(c.module)), QString::fromUtf8(c.proc)) << c.module;
}

TEST_F(PackageTest, ProceduresAreFoundUnderTheSpelledNamesOnly) {
  TPackageReg *package = PackageManager()->LoadPackage(PackagePath("kivospell"), true);
  ASSERT_NE(package, nullptr);
  // ModuleNames gives the names exactly as the package lists them, the empty one included. The
  // spelling rule is applied only when a procedure is looked up.
  EXPECT_EQ(package->ModuleNames(), (QStringList{QStringLiteral("mycomps"), QStringLiteral("ABCunit"), QString(),
                                                 QStringLiteral("_Under"), QStringLiteral("9LIVES"), QStringLiteral("noproc")}));
  // In module order; the empty name is skipped, "noproc" has no procedure of its spelling.
  EXPECT_EQ(FunctionNames(package), (QStringList{QStringLiteral("Mycomps"), QStringLiteral("Abcunit"),
                                                 QStringLiteral("_under"), QStringLiteral("9lives")}));
  // A module without a registration procedure is passed over quietly; it is not reported as an
  // error and does not stop the package from loading.
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(PackageManager()->PackageCount(), 1);
}

TEST_F(PackageTest, TheDescriptionIsReadBeforeTheCodeIsLoaded) {
  EXPECT_EQ(ReadPackageFileDescription(PackagePath("kivoextras")), QStringLiteral("Kivo Extra Shapes"));
  // A file that cannot be found gives an empty description and no exception, unlike a damaged
  // image handed to ReadPackageDescription, which raises.
  EXPECT_EQ(ReadPackageFileDescription(PackagePath("nosuchpackage")), QString());
  // The second argument decides whether registration runs at once. With false the package is
  // loaded and has its description and module handle, but its records wait for RegisterPackages.
  TPackageReg *package = PackageManager()->LoadPackage(PackagePath("kivoextras"), false);
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package->Description(), QStringLiteral("Kivo Extra Shapes"));
  EXPECT_EQ(package->FileName(), PackagePath("kivoextras"));
  EXPECT_NE(package->Module(), 0u);
  EXPECT_TRUE(Status().contains(QStringLiteral("Loading Kivo Extra Shapes package...")));
  // Loaded without registering: nothing registered until RegisterPackages.
  EXPECT_EQ(KivoComponentList->Count(), 0);
  PackageManager()->RegisterPackages();
  EXPECT_EQ(KivoComponentList->Count(), 3);
}

TEST(PackageFile, DamagedImagesRaiseAndGoodOnesWithoutDescriptionGiveNone) {
  QFile file(PackagePath("kivoextras"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray good = file.readAll();
  EXPECT_EQ(ReadPackageDescription(good), QStringLiteral("Kivo Extra Shapes"));
  QFile core(QStringLiteral(KIVO_BINARY_DIR "/lib/libkvcore.so"));
  ASSERT_TRUE(core.open(QIODevice::ReadOnly));
  // The core library is a well-formed image that carries no package description. It must give an
  // empty string, so that "no description" stays distinct from "damaged", which raises.
  EXPECT_EQ(ReadPackageDescription(core.readAll()), QString());

  // Each change is applied to a fresh copy, so the cases do not build on one another and the good
  // image stays whole.
  const auto damaged = [&](auto change) {
    QByteArray image = good;
    change(image);
    return image;
  };
  // The changed bytes are fields of the 64-bit ELF header, stored lowest byte first. The section
  // table offset fills 0x28 to 0x2f, so writing 0x7f into its top byte puts the table far past any
  // real file. The entry size at 0x3A becomes 8, less than a section header takes, and the name
  // table index at 0x3E becomes 0xfffe.
  const QByteArray cases[] = {
      QByteArray(),
      QByteArray("not an elf file at all"),
      good.left(40),                                                   // headers cut off
      good.left(good.size() / 2),                                      // section table cut off
      damaged([](QByteArray &b) { b[4] = 7; }),                        // unknown class
      damaged([](QByteArray &b) { b[0x28] = char(0xff); b[0x2f] = char(0x7f); }), // table far beyond the end
      damaged([](QByteArray &b) { b[0x3A] = 8; b[0x3B] = 0; }),        // entries too small
      damaged([](QByteArray &b) { b[0x3E] = char(0xfe); b[0x3F] = char(0xff); }), // name table index out of range
  };
  for (const QByteArray &image : cases)
    EXPECT_THROW(ReadPackageDescription(image), EKivoError) << image.size();
}

TEST_F(PackageTest, LoadErrorsCarryThePlatformMessageAndChangeNothing) {
  try {
    // The dynamic loader would look for a name without a slash along its library search path, so
    // which file gets loaded would depend on the environment. The manager asks for an absolute
    // path instead. FAIL returns from the test and throws nothing, so the handler below cannot
    // swallow it.
    PackageManager()->LoadPackage(QStringLiteral("kivoextras.so"), true);
    FAIL() << "a bare name was loaded";
  } catch (const EKivoError &e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("absolute path"))) << e.Message().toStdString();
  }
  const QString missing = PackagePath("nosuchpackage");
  try {
    PackageManager()->LoadPackage(missing, true);
    FAIL() << "a missing file was loaded";
  } catch (const EKivoError &e) {
    EXPECT_TRUE(e.Message().contains(missing)) << e.Message().toStdString();
    // This part of the text comes from the dynamic loader itself. The check makes sure it is
    // passed on together with the path and not replaced by a general message.
    EXPECT_TRUE(e.Message().contains(QStringLiteral("cannot open shared object file"))) << e.Message().toStdString();
  }
  QTemporaryDir dir;
  const QString fake = dir.filePath(QStringLiteral("fake.so"));
  {
    // The block closes the file, and so writes out its buffer, before the package manager opens
    // it.
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
  }
  EXPECT_THROW(PackageManager()->LoadPackage(fake, true), EKivoError);
  // A real shared object that is no package.
  try {
    // The core is a valid library that this process already uses, so loading it as such succeeds
    // and the refusal has to come from the test for being a package. The count afterwards shows
    // that no entry was left in the list.
    PackageManager()->LoadPackage(QStringLiteral(KIVO_BINARY_DIR "/lib/libkvcore.so"), true);
    FAIL() << "the core was taken for a package";
  } catch (const EKivoError &e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("is not a Kivo package"))) << e.Message().toStdString();
  }
  EXPECT_EQ(PackageManager()->PackageCount(), 0);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(PackageTest, APackageWhoseFirstProcedureRaisesIsReportedOnceAndWithdrawn) {
  // Builtins are registered first so that there is something to damage: withdrawing the failed
  // package must take out its own records and leave these in the same order.
  RegisterBuiltins();
  const QStringList before = Snapshot();
  const int classes = static_cast<int>(RegisteredKivoClasses().size());
  const QString path = PackagePath("kivobroken");
  Status().clear();
  // An error raised during registration does not reach the caller as an exception. LoadPackage
  // reports it through PackageErrorProc, withdraws the package and returns null, whereas a file
  // that cannot be loaded at all raises EKivoError.
  EXPECT_EQ(PackageManager()->LoadPackage(path, true), nullptr);
  EXPECT_FALSE(Mapped(path));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages().front(),
            QStringLiteral("\"Broken on purpose\" occurred while registering package \"%1\", unit \"first\"").arg(path));
  // The second module still ran.
  EXPECT_TRUE(Status().contains(QStringLiteral("Registering KbEditor property editor...")));
  EXPECT_TRUE(Status().contains(QStringLiteral("Registering KbThing component...")));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(FindKivoClass(QStringLiteral("TKbThing")), nullptr);
  // The class registry is separate from the lists in the snapshot, so its size is compared on its
  // own. A class left behind would point into an image that is no longer mapped.
  EXPECT_EQ(static_cast<int>(RegisteredKivoClasses().size()), classes);
  EXPECT_EQ(PackageManager()->PackageCount(), 0);
  EXPECT_EQ(PackageManager()->CurrentPackage(), nullptr);
}

TEST_F(PackageTest, UnloadingOnePackageLeavesTheOthersAndTheBuiltinsInPlace) {
  RegisterBuiltins();
  const QStringList builtins = Snapshot();
  TPackageReg *spell = PackageManager()->LoadPackage(PackagePath("kivospell"), true);
  TPackageReg *extras = PackageManager()->LoadPackage(PackagePath("kivoextras"), true);
  ASSERT_TRUE(spell && extras);
  // Registered with no package being loaded, so it belongs to none, yet it stands behind the
  // functions of both packages. Unloading must therefore take records out of the middle of the
  // list and not cut off its tail.
  RegisterKivoFunc(reinterpret_cast<void *>(&Messages), QStringLiteral("Late"), QStringLiteral("Core"));
  KivoProjectToolbarList->RebuildComponentToolbars();
  KivoEventHandlerList->UpdateEventHandlers();

  const QStringList all = Snapshot();
  EXPECT_TRUE(all.contains(QStringLiteral("component TKxArrow/Extras@kivoextras")));
  EXPECT_TRUE(all.contains(QStringLiteral("propeditor TKxRadiusPropertyEditor@kivoextras")));
  EXPECT_TRUE(all.contains(QStringLiteral("compeditor TKxCheckBoxEditor@kivoextras")));
  EXPECT_TRUE(all.contains(QStringLiteral("function KxClamp@kivoextras")));
  // A QPointer turns null when its widget is destroyed, so these two show after the unload whether
  // the toolbar and the button were really deleted and not merely hidden or taken out of a list.
  QPointer<QWidget> extrasBar = KivoGroupList->Find(QStringLiteral("Extras"))->ContainerControl();
  QPointer<QWidget> arrowButton = KivoComponentList->Find(QStringLiteral("TKxArrow"))->Button();
  ASSERT_TRUE(extrasBar && arrowButton);
  UseExtras();

  // The expected result is the full snapshot without the lines owned by the extras package:
  // "function KxClamp@kivoextras" goes, "function Late@-" stays. Component toolbars are left out
  // on both sides because they are rebuilt to fit the groups and their number may change.
  QStringList expected;
  for (const QString &line : all)
    if (!line.endsWith(QLatin1String("@kivoextras")) && line != QStringLiteral("toolbar component@-"))
      expected << line;
  PackageManager()->UnloadPackage(extras);
  QStringList after = Snapshot();
  after.removeAll(QStringLiteral("toolbar component@-"));
  EXPECT_EQ(after, expected);
  // The standard group keeps its toolbar and its buttons; the package's are gone.
  EXPECT_TRUE(extrasBar.isNull());
  EXPECT_TRUE(arrowButton.isNull());
  EXPECT_NE(KivoGroupList->Find(QStringLiteral("Standard"))->ContainerControl(), nullptr);
  EXPECT_NE(KivoComponentList->Find(QStringLiteral("TKivoText"))->Button(), nullptr);
  EXPECT_EQ(FindKivoClass(QStringLiteral("TKxArrow")), nullptr);
  EXPECT_NE(FindKivoClass(QStringLiteral("TKivoRectangle")), nullptr);
  // While the extras package was loaded, CornerRadius had an editor of its own. With that gone the
  // same property name must fall back to the general editor for double and not to a stale record.
  EXPECT_EQ(FindPropertyEditorClass(TypeInfoDouble(), TKivoRectangle::StaticClass(), QStringLiteral("CornerRadius")),
            TBuiltinPropEditor::StaticClass());
  EXPECT_EQ(FindKivoFunction(QStringLiteral("KxClamp"), QStringLiteral("KxMath")), nullptr);
  ASSERT_EQ(PackageManager()->PackageCount(), 1);
  EXPECT_EQ(PackageManager()->PackageList().front().get(), spell);

  PackageManager()->UnloadPackage(spell);
  after = Snapshot();
  after.removeAll(QStringLiteral("toolbar component@-"));
  QStringList builtinsAndLate = builtins;
  // The functions of both packages stood between Builtin and Late. With them gone the two are
  // neighbours, so Late is put directly behind Builtin in the snapshot taken at the start.
  builtinsAndLate.insert(builtinsAndLate.indexOf(QStringLiteral("function Builtin@-")) + 1, QStringLiteral("function Late@-"));
  EXPECT_EQ(after, builtinsAndLate);
}

TEST_F(PackageTest, PackagesAreUnloadedLastLoadedFirst) {
  // The hooks are lambdas without captures, so what they record has to be static. It is cleared
  // first because a static keeps its content when the test is repeated in the same process.
  static QStringList released;
  released.clear();
  ReleasePackageImagesProc = [](TPackageReg *p) { released << QFileInfo(p->FileName()).baseName(); };
  ProcessPackageImagesProc = [](TPackageReg *p) { released << QStringLiteral("process ") + QFileInfo(p->FileName()).baseName(); };
  PackageManager()->LoadPackage(PackagePath("kivoextras"), true);
  PackageManager()->LoadPackage(PackagePath("kivospell"), true);
  // This package fails while registering, so it is processed and released within this very call.
  // That is why its release stands ahead of the other two, which go only when the modules stop,
  // spell before extras.
  PackageManager()->LoadPackage(PackagePath("kivobroken"), true);
  StopKideModules(*KideContext());
  ReleasePackageImagesProc = nullptr;
  ProcessPackageImagesProc = nullptr;
  EXPECT_EQ(released, (QStringList{QStringLiteral("process kivoextras"), QStringLiteral("process kivospell"),
                                   QStringLiteral("process kivobroken"), QStringLiteral("kivobroken"),
                                   QStringLiteral("kivospell"), QStringLiteral("kivoextras")}));
  // The fixture's teardown expects running modules, so a test that stopped them starts them again.
  // The hooks were cleared before this and record nothing more.
  StartKideModules(*KideContext());
}

TEST_F(PackageTest, RegisteringModuleIsThePackageOnlyWhileItRegisters) {
  static std::vector<std::uint64_t> seen;
  seen.clear();
  // The status function is called at several points of a load, which makes it a convenient place
  // to sample RegisteringModule while the load is under way.
  RegisterStatus = [](const QString &) { seen.push_back(PackageManager()->RegisteringModule()); };
  const std::uint64_t own = PackageManager()->RegisteringModule();
  EXPECT_NE(own, 0u);
  TPackageReg *extras = PackageManager()->LoadPackage(PackagePath("kivoextras"), true);
  ASSERT_NE(extras, nullptr);
  ASSERT_GE(seen.size(), 3u);
  // The value changes from the host's own module to the package's between the first and the last
  // status text, and is back afterwards. Left on the package, later registrations by the host
  // would be credited to it.
  EXPECT_EQ(seen.front(), own); // "Loading ... package..." comes before its code runs
  EXPECT_EQ(seen.back(), extras->Module());
  EXPECT_EQ(PackageManager()->RegisteringModule(), own);
  EXPECT_NE(own, extras->Module());
}

TEST_F(PackageTest, ContentsDialogsListOnlyThatPackageSorted) {
  RegisterBuiltins();
  TPackageReg *extras = PackageManager()->LoadPackage(PackagePath("kivoextras"), true);
  TPackageReg *spell = PackageManager()->LoadPackage(PackagePath("kivospell"), true);
  ASSERT_TRUE(extras && spell);
  // Fill is called again each time a dialog is pointed at another package and must replace the old
  // rows. The empty result for kivospell, taken from a dialog that had just listed extras, depends
  // on that.
  const auto rows = [](TPackageContentsDialog &d) {
    d.Fill();
    QStringList texts;
    for (int i = 0; i < d.List()->count(); ++i)
      texts << d.List()->item(i)->text();
    return texts;
  };
  TPackageComponentsDialog components(Host->Main.get());
  components.PackageReg = extras;
  EXPECT_EQ(rows(components), (QStringList{QStringLiteral("TKxArrow (Extras)"), QStringLiteral("TKxCheckBox (Extras)"),
                                           QStringLiteral("TKxRoundRect (Extras)")}));
  EXPECT_EQ(components.List()->currentRow(), 0);
  EXPECT_EQ(components.windowTitle(), QStringLiteral("Components"));
  EXPECT_EQ(components.GroupBox()->title(), QStringLiteral("Installed Components"));
  components.PackageReg = spell;
  EXPECT_TRUE(rows(components).isEmpty());

  TPackageFunctionsDialog functions(Host->Main.get());
  functions.PackageReg = extras;
  EXPECT_EQ(rows(functions), (QStringList{QStringLiteral("KxClamp (KxMath)"), QStringLiteral("KxRoundTo (KxMath)")}));
  EXPECT_EQ(functions.OkButton()->text(), QStringLiteral("OK"));
  functions.PackageReg = spell;
  // The order is that of the character codes: "9" (0x39), "A" (0x41), "M" (0x4D), "_" (0x5F).
  // Sorting without regard to case by lower-case letters would put "_under" ahead of "Abcunit".
  EXPECT_EQ(rows(functions), (QStringList{QStringLiteral("9lives (Spell)"), QStringLiteral("Abcunit (Spell)"),
                                          QStringLiteral("Mycomps (Spell)"), QStringLiteral("_under (Spell)")}));
}

// ---------------------------------------------------------------------------------------
// Cut-off package files and packages still in use

namespace {

// Puts the bytes together lowest first: 02 01 gives 0x0102, that is 258. The cast to unsigned char
// keeps a byte of 0x80 or more from being sign-extended over the higher bits. The range must lie
// inside the array, and at most 8 bytes fit the result.
std::uint64_t Le(const QByteArray &b, qsizetype at, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= std::uint64_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

// The counterpart of Le: writes the lowest byte first over existing bytes and leaves the length as
// it is. Bits of v above the given number of bytes are dropped.
void PutLe(QByteArray &b, qsizetype at, int bytes, std::uint64_t v) {
  for (int i = 0; i < bytes; ++i)
    b[at + i] = static_cast<char>(v >> (8 * i));
}

// Where the file part of the last load segment of a 64-bit little-endian image ends,
// and the offset of the program header of that segment.
std::pair<std::uint64_t, qsizetype> LastLoadSegment(const QByteArray &image) {
  // These are the program header table's offset, entry size and entry count in a 64-bit ELF
  // header. They are used unchecked, so the image passed in has to be a whole one.
  const std::uint64_t phoff = Le(image, 0x20, 8), phentsize = Le(image, 0x36, 2), phnum = Le(image, 0x38, 2);
  std::pair<std::uint64_t, qsizetype> last{0, -1};
  for (std::uint64_t i = 0; i < phnum; ++i) {
    const auto at = static_cast<qsizetype>(phoff + i * phentsize);
    // Type 1 marks a loadable segment; other entries do not say what the loader maps.
    if (Le(image, at, 4) != 1)
      continue;
    // File offset plus size in the file, not the size in memory, which may be larger because of
    // zero-filled data. With no load segment the result stays at end 0 and header offset -1, which
    // callers rule out by asserting that the end is above 0.
    const std::uint64_t end = Le(image, at + 8, 8) + Le(image, at + 32, 8);
    if (end >= last.first)
      last = {end, at};
  }
  return last;
}

// Gives an empty array when the file cannot be opened, so a caller has to assert that it got
// something before computing offsets from it.
QByteArray ExtrasImage() {
  QFile file(PackagePath("kivoextras"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Components are made through the class registry by name, so the test needs none of the package's
// headers. The result is null when the class is not registered; otherwise the caller owns it, and
// it counts as a user of its package for as long as it lives.
std::unique_ptr<TKivoComponent> MakeNamed(const char *className, const QString &name) {
  const TKivoClassInfo *cls = FindKivoClass(QString::fromLatin1(className));
  if (!cls)
    return nullptr;
  std::unique_ptr<TKivoComponent> c = CreateKivoComponent(cls);
  c->SetNameQuiet(name);
  return c;
}

// An empty string means the package was unloaded and the pointer must not be used again; any text
// means the unload was refused and the package is still there.
QString UnloadError(TPackageReg *package) {
  try {
    PackageManager()->UnloadPackage(package);
  } catch (const EKivoError &e) {
    return e.Message();
  }
  return QString();
}

} // namespace

TEST(PackageFile, LoadSegmentsBeyondTheEndOfTheFileAreFoundWithoutLoading) {
  const QByteArray good = ExtrasImage();
  ASSERT_FALSE(good.isEmpty());
  EXPECT_NO_THROW(CheckPackageSegments(good));
  QFile core(QStringLiteral(KIVO_BINARY_DIR "/lib/libkvcore.so"));
  ASSERT_TRUE(core.open(QIODevice::ReadOnly));
  EXPECT_NO_THROW(CheckPackageSegments(core.readAll()));

  const auto [end, header] = LastLoadSegment(good);
  // The cuts below are computed from this end. It has to be above 0 and inside the file, or "one
  // byte less" would not be a cut into the last segment.
  ASSERT_GT(end, 0u);
  ASSERT_LE(end, static_cast<std::uint64_t>(good.size()));
  const auto damaged = [&](auto change) {
    QByteArray image = good;
    change(image);
    return image;
  };
  // The third row keeps the 64-byte file header and 56 bytes for each program header, so the table
  // can be read while the segments it describes are cut off. The row with 0xffff uses the ELF
  // convention that the true count then stands in the first section header, and moves the section
  // table to the very end of the file, where there is none.
  const struct {
    const char *what;
    QByteArray image;
  } cases[] = {
      {"cut one byte into the last segment", good.left(static_cast<qsizetype>(end) - 1)},
      {"cut in half of the last segment", good.left(static_cast<qsizetype>(end) / 2)},
      {"cut after the program headers", good.left(0x40 + 56 * static_cast<qsizetype>(Le(good, 0x38, 2)))},
      {"segment size past the end", damaged([&](QByteArray &b) { PutLe(b, header + 32, 8, b.size()); })},
      {"segment offset past the end", damaged([&](QByteArray &b) { PutLe(b, header + 8, 8, std::uint64_t(1) << 62); })},
      {"offset and size that wrap around", damaged([&](QByteArray &b) {
         // Offset 16 plus size 2^64 - 9 wraps around to 7 in 64 bits. A check that only compared
         // the sum with the file size would accept it, so the two values have to be tested without
         // relying on their sum.
         PutLe(b, header + 8, 8, 16);
         PutLe(b, header + 32, 8, ~std::uint64_t(0) - 8);
       })},
      {"program headers past the end", damaged([](QByteArray &b) { PutLe(b, 0x20, 8, b.size() - 8); })},
      {"program headers too small", damaged([](QByteArray &b) { PutLe(b, 0x36, 2, 8); })},
      {"a count in the first section that is not there", damaged([](QByteArray &b) { PutLe(b, 0x38, 2, 0xffff); PutLe(b, 0x28, 8, b.size()); })},
      {"headers cut off", good.left(20)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    try {
      CheckPackageSegments(c.image);
      // ADD_FAILURE records the failure and goes on, so one undetected case does not hide the
      // rest; the trace set above tells which one it was.
      ADD_FAILURE() << "not found";
    } catch (const EKivoError &e) {
      EXPECT_TRUE(e.Message().startsWith(QLatin1String("The package file is damaged: "))) << e.Message().toStdString();
    }
  }
  // The part past the last segment (sections, symbols) is not mapped; losing it is not
  // the loader's fault to find.
  EXPECT_NO_THROW(CheckPackageSegments(good.left(static_cast<qsizetype>(end))));
}

// Mapping a file that is too short can succeed, and the process is then killed by a signal when it
// touches a page past the file's end. No exception handler would see that, so the check has to
// come before the loader.
TEST_F(PackageTest, ACutOffPackageFileIsRefusedBeforeItIsMapped) {
  const QByteArray good = ExtrasImage();
  const std::uint64_t end = LastLoadSegment(good).first;
  ASSERT_GT(end, 0u);
  QTemporaryDir dir;
  // One size takes just the last byte a segment needs, the other leaves about a quarter of the
  // mapped part out, so both the edge and a plain cut are tried.
  for (qsizetype size : {static_cast<qsizetype>(end) - 1, static_cast<qsizetype>(end) * 3 / 4}) {
    SCOPED_TRACE(size);
    const QString path = dir.filePath(QStringLiteral("cut%1.so").arg(size));
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(good.left(size));
    }
    try {
      PackageManager()->LoadPackage(path, true);
      FAIL() << "a cut-off package was loaded";
    } catch (const EKivoError &e) {
      EXPECT_TRUE(e.Message().startsWith(path + QStringLiteral(": The package file is damaged: load segment")))
          << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(QLatin1String("lies beyond the end of the file"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(Mapped(path));
    EXPECT_EQ(PackageManager()->PackageCount(), 0);
  }
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(PackageTest, APackageWhoseComponentsLiveIsNotUnloadedAndSaysWhichOnes) {
  RegisterBuiltins();
  TPackageReg *extras = PackageManager()->LoadPackage(PackagePath("kivoextras"), true);
  ASSERT_NE(extras, nullptr);
  const QStringList records = Snapshot();
  TKivoProjectManager pm;
  TKivoPage *page = pm.NewReport()->NewPage();
  for (const QString &name : {QStringLiteral("Text1"), QStringLiteral("Text2")}) {
    std::unique_ptr<TKivoComponent> c = MakeNamed("TKxRoundRect", name);
    ASSERT_NE(c, nullptr);
    // The page is made the owner before it takes the component over, and the move hands the
    // pointer to the page. From then on the project manager's tree keeps the component, and with
    // it the package, in use.
    c->SetOwner(page);
    page->InsertChild(std::move(c));
  }
  EXPECT_EQ(UnloadError(extras), QStringLiteral("The package Kivo Extra Shapes cannot be unloaded: Text1, Text2 still use it"));
  // Nothing changed: the package is listed and mapped, its records are in place, and
  // its components still save.
  ASSERT_EQ(PackageManager()->PackageCount(), 1);
  EXPECT_EQ(Snapshot(), records);
  EXPECT_TRUE(Mapped(PackagePath("kivoextras")));
  EXPECT_NE(FindKivoClass(QStringLiteral("TKxRoundRect")), nullptr);
  // Writing the components runs through the package's classes, so a successful save shows that the
  // refused unload left their code and class records working.
  TMemoryStream saved;
  pm.SaveToStream(saved);
  EXPECT_GT(saved.Size(), 0);

  // Only one of the two users goes, so the refusal must now name the other one alone and change to
  // the singular "uses". The list is worked out anew at each attempt.
  pm.FindKivoComponent(QStringLiteral("Page1.Text2"))->Free();
  EXPECT_EQ(UnloadError(extras), QStringLiteral("The package Kivo Extra Shapes cannot be unloaded: Text1 still uses it"));
  // Unloading the project frees the remaining component, and with no user left the same call goes
  // through.
  pm.Unload();
  EXPECT_EQ(UnloadError(extras), QString());
  EXPECT_EQ(PackageManager()->PackageCount(), 0);
  EXPECT_FALSE(Mapped(PackagePath("kivoextras")));
}

TEST_F(PackageTest, ALongListOfUsersIsCutAndNamelessOnesShowTheirClass) {
  TPackageReg *extras = PackageManager()->LoadPackage(PackagePath("kivoextras"), true);
  ASSERT_NE(extras, nullptr);
  {
    std::vector<std::unique_ptr<TKivoComponent>> users;
    users.push_back(MakeNamed("TKxArrow", QString()));
    for (int i = 1; i <= 11; ++i)
      users.push_back(MakeNamed("TKxCheckBox", QStringLiteral("Check%1").arg(i)));
    // A component of a core class is no user, even next to the package's own.
    users.push_back(std::make_unique<TKivoText>());
    // Twelve users live here: the nameless arrow and eleven check boxes. The message names ten,
    // the arrow by its class in brackets and Check1 to Check9, and sums up the other two. The
    // block then ends and destroys them before the next attempt.
    EXPECT_EQ(UnloadError(extras), QStringLiteral("The package Kivo Extra Shapes cannot be unloaded: (TKxArrow), Check1, Check2, "
                                                  "Check3, Check4, Check5, Check6, Check7, Check8, Check9 and 2 more still use it"));
  }
  // The prototypes the classes keep for writing streams are no users either.
  ASSERT_NE(FindKivoClass(QStringLiteral("TKxArrow"))->Prototype(), nullptr);
  EXPECT_EQ(PackageManager()->ComponentsUsing(extras), QStringList());
  EXPECT_EQ(UnloadError(extras), QString());
  EXPECT_FALSE(Mapped(PackagePath("kivoextras")));
}

TEST_F(PackageTest, AtTheEndAPackageInUseStaysMappedSoItsComponentsCanStillGo) {
  const QString path = PackagePath("kivoextras");
  ASSERT_NE(PackageManager()->LoadPackage(path, true), nullptr);
  std::unique_ptr<TKivoComponent> survivor = MakeNamed("TKxArrow", QStringLiteral("Arrow1"));
  ASSERT_NE(survivor, nullptr);
  StopKideModules(*KideContext()); // unloads every package, and must not raise
  EXPECT_FALSE(PackageManagerExists());
  EXPECT_TRUE(Mapped(path));
  // The component has to go before the handles are closed below, because its destructor lies in
  // the package's image.
  survivor.reset(); // runs the package's destructor: its code is still there
  // Let go of the mapping the manager kept, so later tests see the file unmapped.
  void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  // Two closes are needed: opening with RTLD_NOLOAD loads nothing but adds one reference to the
  // image already mapped, and the manager left one of its own behind.
  dlclose(handle);
  dlclose(handle);
  EXPECT_FALSE(Mapped(path));
  StartKideModules(*KideContext());
}

// Run under the sanitizers this is the check that unloading leaves nothing behind.
TEST_F(PackageTest, LoadUseAndUnloadTheExtrasPackageAHundredTimes) {
  RegisterBuiltins();
  // Done before the snapshot so that the component toolbars are part of it. Each round's result
  // can then be compared with it directly, without stripping those lines first.
  KivoProjectToolbarList->RebuildComponentToolbars();
  const QStringList builtins = Snapshot();
  const size_t classes = RegisteredKivoClasses().size();
  // Only direct children are counted, since each toolbar brings child widgets of its own.
  // Comparing the number after the last round shows toolbars that were left in the dock.
  const int dockPanels = Host->Dock->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size();
  for (int round = 0; round < 100; ++round) {
    TPackageReg *extras = PackageManager()->LoadPackage(PackagePath("kivoextras"), true);
    ASSERT_NE(extras, nullptr) << round;
    KivoProjectToolbarList->RebuildComponentToolbars();
    KivoEventHandlerList->UpdateEventHandlers();
    ASSERT_EQ(KivoGroupList->Find(QStringLiteral("Extras"))->ContainerControl()->findChildren<QToolButton *>().size(), 3);
    UseExtras();
    // A failed ASSERT inside UseExtras ends only that function. Without this check the loop would
    // go on through the remaining rounds and bury the first failure.
    if (HasFatalFailure())
      return;
    PackageManager()->UnloadPackage(extras);
    ASSERT_FALSE(Mapped(PackagePath("kivoextras"))) << round;
    ASSERT_EQ(PackageManager()->PackageCount(), 0);
    ASSERT_EQ(RegisteredKivoClasses().size(), classes) << round;
    ASSERT_EQ(Snapshot(), builtins) << round;
  }
  EXPECT_EQ(Host->Dock->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), dockPanels);
  EXPECT_EQ(Host->Palette->findChildren<QToolButton *>().size(), 2);
  EXPECT_TRUE(Messages().isEmpty());
}

// A package whose editor derives from a core editor may be the first to touch that
// editor's class reference; unloading the package must leave the reference whole.
TEST_F(PackageTest, CoreEditorClassesSurviveAPackageThatUsedThemFirst) {
  // The load fails on purpose, but its second module has already registered an editor by then, so
  // the core's class reference has been used from code that is now unmapped.
  EXPECT_EQ(PackageManager()->LoadPackage(PackagePath("kivobroken"), true), nullptr);
  const TKivoPropertyEditorClass *cls = FindPropertyEditorClass(TypeInfoString(), TKivoText::StaticClass(), QStringLiteral("Name"));
  ASSERT_NE(cls, nullptr);
  // Both calls read the class reference itself, so they would go wrong if part of it still pointed
  // into the unloaded package.
  EXPECT_FALSE(cls->IsAbstract());
  EXPECT_EQ(cls->ClassName(), QStringLiteral("TKivoStringPropertyEditor"));
}

// ---------------------------------------------------------------------------------------
// Packages someone else could have changed

namespace {

enum class TOwner { You, OtherOwnsTheFile, OtherOwnsTheFolder };

// One row of the table below. The modes and the owner are applied to a fresh copy of the extras
// package, so the built file is left alone.
struct TPlaceCase {
  const char *What;
  QFileDevice::Permissions FileMode;
  QFileDevice::Permissions FolderMode;
  bool Linked;       // the folder holds a link to the file, which lies in a safe folder
  TOwner Owner;      // whose the file and its folder are
  const char *Told;  // a part of the refusal; nullptr when the package loads
};

// Read, write and execute for the owner, read and execute for the rest: 0755. The two constants
// after it each add one write permission, giving 0775 and 0777.
constexpr QFileDevice::Permissions Safe = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther;
constexpr QFileDevice::Permissions GroupWritable = Safe | QFileDevice::WriteGroup;
constexpr QFileDevice::Permissions WorldWritable = GroupWritable | QFileDevice::WriteOther;

class PackagePlaces : public PackageTest, public ::testing::WithParamInterface<TPlaceCase> {};

TEST_P(PackagePlaces, OnlyPackagesNobodyElseCanChangeAreLoaded) {
  const TPlaceCase &c = GetParam();
  // Changing a file's owner takes root, so without it these rows are reported as skipped and not
  // as passed.
  if (c.Owner != TOwner::You && ::geteuid() != 0)
    GTEST_SKIP() << "giving a file to another user takes root";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.filePath(QStringLiteral("packages"));
  const QString safeFolder = dir.filePath(QStringLiteral("safe"));
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QDir().mkpath(safeFolder));
  const QString real = (c.Linked ? safeFolder : folder) + QStringLiteral("/extras.so");
  ASSERT_TRUE(QFile::copy(PackagePath("kivoextras"), real));
  // Modes are set explicitly on the copy because those it inherits depend on how the package was
  // built. The same is done for the folder once its content is in place.
  ASSERT_TRUE(QFile::setPermissions(real, c.FileMode));
  QString path = real;
  if (c.Linked) {
    path = folder + QStringLiteral("/extras.so");
    ASSERT_TRUE(QFile::link(real, path));
  }
  ASSERT_TRUE(QFile::setPermissions(folder, c.FolderMode));
  if (c.Owner != TOwner::You) {
    // The ids only have to differ from those of the user running the test, which is root here. The
    // file or the folder is handed over, not both, so each check is tried on its own.
    ASSERT_EQ(::chown(QFile::encodeName(c.Owner == TOwner::OtherOwnsTheFile ? real : folder).constData(), 65534, 65534), 0);
  }

  QString message;
  TPackageReg *package = nullptr;
  try {
    package = PackageManager()->LoadPackage(path, true);
  } catch (const EKivoError &e) {
    message = e.Message();
  }
  if (!c.Told) {
    EXPECT_NE(package, nullptr) << message.toStdString();
    EXPECT_EQ(PackageManager()->PackageCount(), 1);
    // The package is unloaded while the temporary folder still exists; the folder is removed only
    // when the test returns.
    PackageManager()->UnloadPackages();
    return;
  }
  EXPECT_EQ(package, nullptr);
  EXPECT_TRUE(message.contains(QString::fromLatin1(c.Told))) << message.toStdString();
  // The refusal must name the place that has to be put right: the file when its own mode or owner
  // is the reason, otherwise the folder. For a link in a writable folder that is the folder
  // holding the link, not the one holding the file.
  const bool fileAtFault = c.Owner == TOwner::OtherOwnsTheFile || c.FileMode != Safe;
  const QString named = fileAtFault ? real : folder;
  EXPECT_TRUE(message.contains(named)) << "names " << named.toStdString() << ": " << message.toStdString();
  EXPECT_EQ(PackageManager()->PackageCount(), 0);
  EXPECT_FALSE(Mapped(real)) << "its code never ran";
  EXPECT_TRUE(Messages().isEmpty());
}

// Three things vary: modes, link and owner. Each refused row departs from an accepted one in a
// single respect, so its message can only come from that one condition.
const TPlaceCase PlaceCases[] = {
    {"a file of yours in a folder of yours", Safe, Safe, false, TOwner::You, nullptr},
    {"a link to a safe file from a safe folder", Safe, Safe, true, TOwner::You, nullptr},
    {"a file anybody can write", WorldWritable, Safe, false, TOwner::You, "can be written by others than its owner"},
    {"a file the group can write", GroupWritable, Safe, false, TOwner::You, "can be written by others than its owner"},
    {"a folder anybody can write", Safe, WorldWritable, false, TOwner::You, "can be written by others than its owner"},
    {"a folder the group can write", Safe, GroupWritable, false, TOwner::You, "can be written by others than its owner"},
    {"a link in a folder anybody can write", Safe, WorldWritable, true, TOwner::You,
     "can be written by others than its owner"},
    {"a file of another user", Safe, Safe, false, TOwner::OtherOwnsTheFile, "belongs to another user"},
    {"a folder of another user", Safe, Safe, false, TOwner::OtherOwnsTheFolder, "belongs to another user"},
};

INSTANTIATE_TEST_SUITE_P(Places, PackagePlaces, ::testing::ValuesIn(PlaceCases), KivoCaseNameOf<TPlaceCase>);

} // namespace
