#pragma once
// The preferences: every environment setting of the sections "Environment", "Designer",
// "Defaults", "Printing", "DirectDataConnection" and "History" read from the settings
// store into the variables the rooms read (kvcore/kvdefine.h, context/kidedesignerprefs.h,
// context/kideenvironmentprefs.h, the image manager's theme through IKideAppearance) and
// written back, and the preference dialog. Shortcuts and packages are written only when
// the dialog changed them, as they are changed in place and take effect at once.
//
// A settings file that could not be read, or only in part, leaves the defaults for what
// was lost; the user is told once, when the main window has come up.

#include "context/ikideappearance.h"
#include "context/ikidepreferences.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <vector>

class TKideContext;

// A language file the user may choose, with the name it shows.
struct TKideLanguage {
  QString Name;
  QString FileName; // empty for the base language
};

class TKidePreferences : public QObject, public IKidePreferences {
  Q_OBJECT
public:
  // recentProjects is the shell's recent-project list, kept in section "History".
  TKidePreferences(TKideContext *context, QStringList *recentProjects, QObject *parent = nullptr);
  ~TKidePreferences() override;

  void LoadPreferences() override;
  void SavePreferences() override;
  void ShowDialog(QWidget *owner) override;

  // Set by the dialog when packages were loaded or unloaded, or shortcuts redefined;
  // cleared by the next SavePreferences, which then writes those sections anew.
  bool PackagesChanged = false;
  bool ShortCutsChanged = false;

  // The look: the image manager's when it is there, else the values read from the store,
  // so that they are written back as they were.
  TKideAppearanceState Appearance() const;
  void SetAppearance(const TKideAppearanceState &state);
  QStringList ThemeNames() const;

  // The language files beside the host program (KideLanguageFolder), each by the name it
  // stores, "Base (English)" first; built on first use.
  const std::vector<TKideLanguage> &Languages();

  TKideContext *Context() const { return FContext; }
  QStringList *RecentProjects() const { return FRecentProjects; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void LoadPackages();
  void TellLoadProblemOnShow();

  TKideContext *FContext;
  QStringList *FRecentProjects;
  TKideAppearanceState FAppearance;
  std::vector<TKideLanguage> FLanguages;
  bool FLanguagesBuilt = false;
  QPointer<QWidget> FWatchedWindow;
  // What went wrong at start, told once the main window shows.
  QStringList FStartProblems;
};

// The preferences while the environment lives; nil otherwise.
TKidePreferences *KidePreferences();

// The preferences module: made at its row of the start table and registered in the
// context; freed at its stop.
void PreferencesStart(TKideContext &context, QStringList *recentProjects);
void PreferencesStop(TKideContext &context);
