/*
 * Moves the environment's settings between the settings store and global variables, and runs the
 * preference dialog. LoadPreferences sets the defaults and then reads section by section, with the
 * variables' present values as fallbacks; SavePreferences writes them back while the store's
 * update flag is raised. The look takes its own path, through Appearance and SetAppearance.
 * Problems met while loading are gathered in FStartProblems and told in one message after the main
 * window's show event. PreferencesStart makes the single shared object, which registers itself in
 * the context and works on the caller's recent-project list; PreferencesStop frees it.
 */
#include "preferences/kidepreferences.h"

#include "context/ikidemainwindow.h"
#include "context/ikideshortcuts.h"
#include "context/kidecontext.h"
#include "context/kidedesignerprefs.h"
#include "context/kideenvironmentprefs.h"
#include "context/kideguard.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvsettings.h"
#include "kvcore/kvtoolevents.h"
#include "kvcore/kvtrans.h"
#include "language/loadlanguage.h"
#include "language/transtables.h"
#include "preferences/formpreferences.h"
#include "registry/kidepackages.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <iterator>

namespace {

TKidePreferences *GPreferences = nullptr;

// The load and save functions share these names, so a section is read from where it was written.
// Changing one leaves settings already stored under the old name unread.
const QString EnvironmentSection = QStringLiteral("Environment");
const QString DesignerSection = QStringLiteral("Designer");
const QString DefaultsSection = QStringLiteral("Defaults");
const QString PrintingSection = QStringLiteral("Printing");
const QString DirectDataSection = QStringLiteral("DirectDataConnection");
const QString HistorySection = QStringLiteral("History");
const QString PackagesSection = QStringLiteral("Packages");
const QString ShortCutsSection = QStringLiteral("ShortCuts");
// The recent projects take the keys Project0 to Project9.
constexpr int HistoryCount = 10;

// The data events in the order of EventDelays and LargeTimeouts, from position 1.
const char *const DataEvents[] = {"First", "Next",    "EOF",     "GetCols", "GetRow",     "SetFilter",
                                  "GetSorts", "SetSort", "Open", "Restore", "Acknowledge"};
// The arrays have an unnamed position 0, hence the one added to the eleven names. A name added
// here without raising the count stops the build.
static_assert(std::size(DataEvents) + 1 == KivoDataEventCount);

// The settings store's helpers, with the variable's value as the default: the variables
// hold their defaults when a section is read.
void Read(const char *key, bool &v) { v = KivoSettings->ReadBool(QString::fromLatin1(key), v); }
// The overload is chosen by the variable's own type, since a non-const reference takes no
// converted value.
void Read(const char *key, int &v) { v = KivoSettings->ReadInteger(QString::fromLatin1(key), v); }
void Read(const char *key, double &v) { v = KivoSettings->ReadFloat(QString::fromLatin1(key), v); }
void Read(const char *key, QString &v) { v = KivoSettings->ReadString(QString::fromLatin1(key), v); }
void Write(const char *key, bool v) { KivoSettings->WriteBool(QString::fromLatin1(key), v); }
void Write(const char *key, int v) { KivoSettings->WriteInteger(QString::fromLatin1(key), v); }
void Write(const char *key, double v) { KivoSettings->WriteFloat(QString::fromLatin1(key), v); }
// Pass a QString here, not a plain literal: a character pointer converts to bool by a built-in
// conversion, which would choose the bool overload above.
void Write(const char *key, const QString &v) { KivoSettings->WriteString(QString::fromLatin1(key), v); }

// A number stored as a byte or a 16-bit value is kept to its range.
int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

void LoadEnvironment() {
  TKivoSettingsLock lock(EnvironmentSection);
  Read("UserLevel", UserLevel);
  // The range is enforced after reading, as the file may hold any number: a stored 7 becomes 2, a
  // stored -1 becomes 0.
  UserLevel = Clamp(UserLevel, 0, 2);
  Read("AdminMode", AdminMode);
  Read("AlwaysShowHeaders", AlwaysShowHeaders);
  Read("SaveEnvironmentOnly", SaveEnvOnly);
  Read("DisplayRulers", DisplayRulers);
  Read("DisplayWasteArea", DisplayWasteArea);
  Read("WasteMode", WasteMode);
  WasteMode = Clamp(WasteMode, 0, 255);
  Read("WasteLeft", WasteRect.Left);
  Read("WasteRight", WasteRect.Right);
  Read("WasteTop", WasteRect.Top);
  Read("WasteBottom", WasteRect.Bottom);
  // "LangFile" is the language step's, read when the environment is created.
  Read("UndoLimit", UndoLimit);
  // At least one step is kept, so a stored 0 becomes 1.
  UndoLimit = Clamp(UndoLimit, 1, 100000);
}

// The appearance comes in holding its defaults and goes back with what the store had. The other
// values go straight into their variables; the caller must pass the result to SetAppearance for
// the look to take effect.
TKideAppearanceState LoadDesigner(TKideAppearanceState appearance) {
  TKivoSettingsLock lock(DesignerSection);
  Read("GridColor", GridColor);
  Read("DrawGridOnTop", DrawGridOnTop);
  Read("SnapToGrid", SnapToGrid);
  Read("ShowGuides", ShowGuides);
  Read("GuideDistance", GuideDistance);
  GuideDistance = Clamp(GuideDistance, 1, 50);
  Read("GridStyle", GridStyle);
  Read("FloatPropPrecision", FloatPropPrecision);
  FloatPropPrecision = Clamp(FloatPropPrecision, 0, 15);
  Read("ZoomIncrement", ZoomIncrement);
  ZoomIncrement = Clamp(ZoomIncrement, 1, 1000);
  Read("PictureCacheMB", PictureCacheMB);
  PictureCacheMB = Clamp(PictureCacheMB, 0, 1 << 16);
  // Called after the clamp, so the picture cache limit is already between 0 and 65536 when it is
  // applied.
  KideApplyPictureCache();
  Read("TapDist", TapDist);
  Read("ShowTapButtons", ShowTapButtons);
  Read("ShowOrderButtons", ShowOrderButtons);
  Read("BGTopColor", BGTopColor);
  Read("BGMiddleColor", BGMiddleColor);
  Read("BGBottomColor", BGBottomColor);
  Read("ThemeName", appearance.ThemeName);
  Read("IconTheme", appearance.ThemeTags);
  Read("ToolbarHeight", appearance.ToolbarHeight);
  Read("ProjectTreeHeight", appearance.ProjectTreeHeight);
  Read("PropertyPanelHeight", appearance.PropertyPanelHeight);
  return appearance;
}

void LoadDefaultsAndPrinting() {
  {
    // The inner block releases the lock on this section before the one on the printing section is
    // taken.
    TKivoSettingsLock lock(DefaultsSection);
    Read("GridSpacing", GridSpacing);
    Read("GridLine", GridLines);
    Read("ProjectUnitsFactor", ProjectUnitsFactor);
    Read("PaperSize", PaperSize);
    Read("PaperWidth", PaperWidth);
    Read("PaperHeight", PaperHeight);
  }
  TKivoSettingsLock lock(PrintingSection);
  Read("PrintDestination", PrintDestination);
  Read("AllowSetup", AllowSetup);
  Read("PreviewShadowDepth", PreviewShadowDepth);
  Read("PreviewWindowState", PreviewWindowState);
  Read("PreviewGridHoriz", PreviewGridHoriz);
  Read("PreviewGridVert", PreviewGridVert);
  Read("PreviewZoomFactor", PreviewZoomFactor);
  Read("PreviewZoomInc", PreviewZoomInc);
  Read("PreviewMonochrome", PreviewMonochrome);
  Read("PreviewGridColor", PreviewGridColor);
  Read("PreviewGridPenStyle", PreviewGridPenStyle);
  Read("PreviewRulerType", PreviewRulerType);
}

// Each event has two keys, one per array: position 1 is read from "TimeoutFirst" into EventDelays
// and from "WarnFirst" into LargeTimeouts.
void LoadDirectDataConnection() {
  TKivoSettingsLock lock(DirectDataSection);
  for (size_t i = 0; i < std::size(DataEvents); ++i) {
    const QString name = QString::fromLatin1(DataEvents[i]);
    // Clamping comes before the cast to 16 bits: a stored 70000 becomes 65535, where the bare cast
    // would wrap it round to 4464.
    EventDelays[i + 1] = static_cast<std::uint16_t>(
        Clamp(KivoSettings->ReadInteger(QStringLiteral("Timeout") + name, EventDelays[i + 1]), 0, 0xFFFF));
    LargeTimeouts[i + 1] = static_cast<std::uint16_t>(
        Clamp(KivoSettings->ReadInteger(QStringLiteral("Warn") + name, LargeTimeouts[i + 1]), 0, 0xFFFF));
  }
}

// Replaces the list's contents, keeping the stored order. Empty slots close up: with Project0
// empty, a valid Project1 becomes the first entry.
void LoadHistory(QStringList *recent) {
  if (!recent)
    return;
  recent->clear();
  TKivoSettingsLock lock(HistorySection);
  for (int i = 0; i < HistoryCount; ++i) {
    const QString file = KivoSettings->ReadString(QStringLiteral("Project%1").arg(i), QString());
    // Projects whose file is gone are dropped, and so are repeats that differ only in case. As
    // saving writes the list as it stands, a project dropped here also leaves the store at the
    // next save.
    if (!file.isEmpty() && !recent->contains(file, Qt::CaseInsensitive) && QFileInfo(file).isFile())
      recent->append(file);
  }
}

void SaveEnvironment() {
  TKivoSettingsLock lock(EnvironmentSection);
  Write("UserLevel", UserLevel);
  Write("AdminMode", AdminMode);
  Write("AlwaysShowHeaders", AlwaysShowHeaders);
  Write("SaveEnvironmentOnly", SaveEnvOnly);
  Write("DisplayRulers", DisplayRulers);
  Write("DisplayWasteArea", DisplayWasteArea);
  Write("WasteMode", WasteMode);
  Write("WasteLeft", WasteRect.Left);
  Write("WasteRight", WasteRect.Right);
  Write("WasteTop", WasteRect.Top);
  Write("WasteBottom", WasteRect.Bottom);
  // Written here though LoadEnvironment does not read it. The language step must have filled
  // LangFile before a save, or the stored choice is overwritten.
  Write("LangFile", LangFile);
  Write("UndoLimit", UndoLimit);
}

// The look comes as a parameter because it has no global variables; the caller passes the current
// one.
void SaveDesigner(const TKideAppearanceState &appearance) {
  TKivoSettingsLock lock(DesignerSection);
  Write("GridColor", GridColor);
  Write("DrawGridOnTop", DrawGridOnTop);
  Write("SnapToGrid", SnapToGrid);
  Write("ShowGuides", ShowGuides);
  Write("GuideDistance", GuideDistance);
  Write("GridStyle", GridStyle);
  Write("FloatPropPrecision", FloatPropPrecision);
  Write("ZoomIncrement", ZoomIncrement);
  Write("PictureCacheMB", PictureCacheMB);
  Write("TapDist", TapDist);
  Write("ShowTapButtons", ShowTapButtons);
  Write("ShowOrderButtons", ShowOrderButtons);
  Write("BGTopColor", BGTopColor);
  Write("BGMiddleColor", BGMiddleColor);
  Write("BGBottomColor", BGBottomColor);
  Write("ThemeName", appearance.ThemeName);
  Write("IconTheme", appearance.ThemeTags);
  Write("ToolbarHeight", appearance.ToolbarHeight);
  Write("ProjectTreeHeight", appearance.ProjectTreeHeight);
  Write("PropertyPanelHeight", appearance.PropertyPanelHeight);
}

void SaveDefaultsAndPrinting() {
  {
    TKivoSettingsLock lock(DefaultsSection);
    Write("GridSpacing", GridSpacing);
    Write("GridLine", GridLines);
    Write("ProjectUnitsFactor", ProjectUnitsFactor);
    Write("PaperSize", PaperSize);
    Write("PaperWidth", PaperWidth);
    Write("PaperHeight", PaperHeight);
  }
  TKivoSettingsLock lock(PrintingSection);
  Write("PrintDestination", PrintDestination);
  Write("AllowSetup", AllowSetup);
  Write("PreviewShadowDepth", PreviewShadowDepth);
  Write("PreviewWindowState", PreviewWindowState);
  Write("PreviewGridHoriz", PreviewGridHoriz);
  Write("PreviewGridVert", PreviewGridVert);
  Write("PreviewZoomFactor", PreviewZoomFactor);
  Write("PreviewZoomInc", PreviewZoomInc);
  Write("PreviewMonochrome", PreviewMonochrome);
  Write("PreviewGridColor", PreviewGridColor);
  Write("PreviewGridPenStyle", PreviewGridPenStyle);
  Write("PreviewRulerType", PreviewRulerType);
}

void SaveShortCuts(TKideContext *context) {
  IKideMainWindow *window = context ? context->MainWindow() : nullptr;
  IKideShortCutList *list = window ? window->ShortCuts() : nullptr;
  // The section is emptied first, so that no entry of an earlier definition survives. Without a
  // main window or a shortcut list nothing is written after it.
  KivoSettings->EraseSection(ShortCutsSection);
  for (int i = 0; list && i < list->Count(); ++i)
    list->ShortCut(i)->WriteKeys();
}

// All ten slots are written. QStringList::value gives an empty string past the end, so with three
// projects Project3 to Project9 are blanked and older names do not come back.
void SaveHistory(const QStringList *recent) {
  TKivoSettingsLock lock(HistorySection);
  for (int i = 0; i < HistoryCount; ++i)
    KivoSettings->WriteString(QStringLiteral("Project%1").arg(i), recent ? recent->value(i) : QString());
}

void SavePackages() {
  // Emptying the section first makes a package that was removed in the dialog disappear from the
  // store too.
  KivoSettings->EraseSection(PackagesSection);
  TPackageManager *manager = PackageManager();
  if (!manager)
    return;
  TKivoSettingsLock lock(PackagesSection);
  // The description is the key and the file name the value, the same pairing LoadPackages reads.
  for (const auto &package : manager->PackageList())
    KivoSettings->WriteString(package->Description(), package->FileName());
}

} // namespace

TKidePreferences::TKidePreferences(TKideContext *context, QStringList *recentProjects, QObject *parent)
    : QObject(parent), FContext(context), FRecentProjects(recentProjects) {
  // These values stand until LoadPreferences runs, so that Appearance has a theme to give even
  // without an image manager.
  FAppearance.ThemeName = QStringLiteral("Windows10 Charcoal");
  FAppearance.ThemeTags = QStringLiteral("DM");
  if (FContext)
    FContext->SetPreferences(this, this);
}

TKidePreferences::~TKidePreferences() {
  // The context is cleared only when it still holds this object; preferences registered since then
  // stay in place.
  if (FContext && FContext->Preferences() == this)
    FContext->SetPreferences(nullptr, nullptr);
}

// The live look is asked for at each call, so a theme changed directly in the image manager is
// also what gets saved. FAppearance is the fallback and changes only through SetAppearance.
TKideAppearanceState TKidePreferences::Appearance() const {
  IKideAppearance *appearance = FContext ? FContext->Appearance() : nullptr;
  return appearance ? appearance->Appearance() : FAppearance;
}

void TKidePreferences::SetAppearance(const TKideAppearanceState &state) {
  FAppearance = state;
  if (IKideAppearance *appearance = FContext ? FContext->Appearance() : nullptr)
    appearance->SetAppearance(state);
}

QStringList TKidePreferences::ThemeNames() const {
  IKideAppearance *appearance = FContext ? FContext->Appearance() : nullptr;
  return appearance ? appearance->ThemeNames() : QStringList();
}

void TKidePreferences::LoadPreferences() {
  // The resets must come before the reading, because a key missing from the store leaves its
  // variable as it is. Without them a second load would keep the previous values instead of the
  // defaults.
  ResetPreferenceDefaults();
  ResetDesignerPreferenceDefaults();
  UndoLimit = DefaultUndoLimit;
  LoadEnvironment();
  TKideAppearanceState appearance;
  appearance.ThemeName = QStringLiteral("Windows10 Charcoal");
  appearance.ThemeTags = QStringLiteral("DM");
  // The look is applied once, after the whole section has been read.
  SetAppearance(LoadDesigner(appearance));
  LoadDefaultsAndPrinting();
  LoadDirectDataConnection();
  // The project editors' own state is loaded by the main window right after this.
  LoadHistory(FRecentProjects);
  LoadPackages();
  // The language problem goes in front of the package problems that LoadPackages has just added.
  const QString languageProblem = TakeLanguageLoadProblem();
  if (!languageProblem.isEmpty())
    FStartProblems.prepend(languageProblem);
  // The main window is watched only when there is something to tell: a store problem not yet told,
  // or a problem gathered during this start.
  if ((!KivoSettings->LoadProblem().isEmpty() && !KivoSettings->ProblemWasTold()) || !FStartProblems.isEmpty())
    TellLoadProblemOnShow();
}

// The packages the user added on the Packages page come back at the next start. Only
// files named by an absolute path are loaded, never one found along a search path.
void TKidePreferences::LoadPackages() {
  TPackageManager *manager = PackageManager();
  if (!manager)
    return;
  TKivoSettingsValues packages;
  {
    // The entries are copied out and the lock released before any package is loaded.
    TKivoSettingsLock lock(PackagesSection);
    packages = KivoSettings->ReadSectionValues();
  }
  for (const auto &[description, entry] : packages) {
    const QString &file = entry; // a lambda may not capture a structured binding in C++17 terms
    // A package already loaded is passed over, so loading the preferences again does not load it
    // twice. The file names are compared exactly, case included.
    const bool loaded = std::any_of(manager->PackageList().begin(), manager->PackageList().end(),
                                    [&file](const auto &p) { return p->FileName() == file; });
    if (loaded)
      continue;
    if (!QDir::isAbsolutePath(file) || !QFileInfo(file).isFile()) {
      FStartProblems << Trans(QStringLiteral("The package \"%1\" was not loaded: its file \"%2\" is not there."))
                            .arg(description, file);
      continue;
    }
    // One package that fails with an EKivoError is noted for the start message and the loop goes
    // on to the next. Other exceptions leave the loop.
    try {
      manager->LoadPackage(file, true);
    } catch (const EKivoError &e) {
      FStartProblems << Trans(QStringLiteral("The package \"%1\" was not loaded: %2")).arg(description, e.Message());
    }
  }
}

void TKidePreferences::SavePreferences() {
  // The store is saved, and its update flag lowered, whichever step fails.
  // An update the caller raised (the main window saving its state) stays raised.
  struct TUpdating {
    // This member is initialised before the constructor's body raises the flag, so it holds the
    // caller's state. If that was already raised, the destructor leaves it raised.
    bool Outer = KivoSettings->Updating();
    TUpdating() { KivoSettings->SetUpdating(true); }
    ~TUpdating() {
      // A destructor is noexcept by default, so an exception leaving it would end the program,
      // even with no other failure under way.
      try {
        KivoSettings->SetUpdating(Outer);
      } catch (const std::exception &) {
        // The step's own failure is the one passed on; the save is tried again below.
      }
    }
  };
  {
    // The guard lives for this block alone; its end puts the caller's flag back before the last
    // Save.
    TUpdating updating;
    SaveEnvironment();
    SaveDesigner(Appearance());
    SaveDefaultsAndPrinting();
    // This section and the packages are erased and rebuilt when written, so both are left alone
    // unless their change flag is set.
    if (ShortCutsChanged) {
      ShortCutsChanged = false;
      SaveShortCuts(FContext);
    }
    SaveHistory(FRecentProjects);
    if (PackagesChanged) {
      PackagesChanged = false;
      SavePackages();
    }
    KivoSettings->Save();
  }
  // Lowering the flag performed the save that was held; a failure of it is passed on here.
  KivoSettings->Save();
}

void TKidePreferences::ShowDialog(QWidget *owner) {
  TPreferencesForm form(this, owner);
  KivoExecDialog(&form);
}

// The main window is made and initialised before it shows; the note waits for it.
void TKidePreferences::TellLoadProblemOnShow() {
  // Without a main window the problems stay in FStartProblems, and a later load can still tell
  // them.
  IKideMainWindow *window = FContext ? FContext->MainWindow() : nullptr;
  QWidget *w = window ? window->Window() : nullptr;
  if (!w)
    return;
  // A repeated load may find a different window, so the filter is taken off the earlier one first.
  if (FWatchedWindow)
    FWatchedWindow->removeEventFilter(this);
  FWatchedWindow = w;
  w->installEventFilter(this);
}

bool TKidePreferences::eventFilter(QObject *watched, QEvent *event) {
  // Works once: the filter comes off at the first show, so hiding and showing the window again
  // brings no second message.
  if (watched == FWatchedWindow && event->type() == QEvent::Show) {
    FWatchedWindow->removeEventFilter(this);
    // A guarded pointer is captured because the window may be destroyed before the timer fires; it
    // is then null. With this object as the timer's context, the call is dropped if the
    // preferences are gone by then.
    QPointer<QWidget> window = FWatchedWindow;
    FWatchedWindow.clear();
    // After the show has finished, so the message sits over a window that is there.
    QTimer::singleShot(0, this, [this, window] {
      // Taking the list empties the member, so that the same problems are not told again after
      // another load.
      QStringList problems = std::exchange(FStartProblems, {});
      // Tested again here, as the store's problem may have been told elsewhere between the load
      // and the show.
      if (!KivoSettings->LoadProblem().isEmpty() && !KivoSettings->ProblemWasTold()) {
        problems.prepend(KivoSettings->LoadProblem());
        KivoSettings->ProblemTold();
      }
      if (!problems.isEmpty())
        KivoShowMessage(window, problems.join(QStringLiteral("\n\n")));
    });
  }
  // The event is not consumed, so the window still handles its own show.
  return QObject::eventFilter(watched, event);
}

const std::vector<TKideLanguage> &TKidePreferences::Languages() {
  // A flag is tested and not the list, so that a folder without language files is not searched
  // again at each call. Files added later do not appear while this object lives.
  if (FLanguagesBuilt)
    return FLanguages;
  FLanguagesBuilt = true;
  const QDir dir(KideLanguageFolder());
  const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.rlf"), QStringLiteral("*.RLF")}, QDir::Files);
  for (const QFileInfo &f : files) {
    const QString upper = f.fileName().toUpper();
    // These two are not offered as choices, whatever the case of their names; the base language
    // gets its own entry below.
    if (upper == QLatin1String("BASE.RLF") || upper == QLatin1String("BLANK.RLF"))
      continue;
    if (std::any_of(FLanguages.begin(), FLanguages.end(),
                    [&](const TKideLanguage &l) { return l.FileName == f.fileName(); }))
      continue;
    // A file that cannot be read still shows, by its name; choosing it brings the reason
    // at the next start.
    QString name;
    try {
      name = ReadLanguageName(f.filePath());
    } catch (const std::exception &) {
    }
    // A blank or unreadable name gives way to the file's name without its last suffix:
    // "french.v2.rlf" shows as "french.v2".
    FLanguages.push_back({name.trimmed().isEmpty() ? f.completeBaseName() : KivoPrintable(name), f.fileName()});
  }
  // With no language files the list stays empty, without even the base entry. Otherwise that entry
  // goes in after the sort, which keeps it first whatever the other names are.
  if (!FLanguages.empty()) {
    std::sort(FLanguages.begin(), FLanguages.end(),
              [](const TKideLanguage &a, const TKideLanguage &b) { return a.Name.localeAwareCompare(b.Name) < 0; });
    FLanguages.insert(FLanguages.begin(), TKideLanguage{Trans(QStringLiteral("Base (English)")), QString()});
  }
  return FLanguages;
}

TKidePreferences *KidePreferences() { return GPreferences; }

void PreferencesStart(QStringList *recentProjects) {
  // A second start keeps the existing object, along with the list it was given first.
  if (!GPreferences)
    GPreferences = new TKidePreferences(KideContext(), recentProjects);
}

// The pointer is cleared before the object is deleted, so KidePreferences gives null during the
// destructor. Stopping twice does nothing more.
void PreferencesStop() { delete std::exchange(GPreferences, nullptr); }
