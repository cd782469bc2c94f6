#pragma once
// The preference dialog: a navigation list on the left and one page per group of
// settings on the right (Environment, Designer, Defaults, Printing, Shortcuts, Theme,
// Packages). The pages show the variables when the dialog opens (LoadValues) and put them
// back when it closes with OK (SaveValues), which then saves the preferences. Shortcuts,
// the theme and packages change at once, and a Cancel does not undo them.

#include "kvcore/kvglobal.h"

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TKideColorSwatch;
class TKideNumberEdit;
class TKidePreferences;
class TKideShortCutsPage;

class TPreferencesForm : public QDialog {
  Q_OBJECT
public:
  TPreferencesForm(TKidePreferences *preferences, QWidget *parent = nullptr);
  ~TPreferencesForm() override;

  void LoadValues();
  void SaveValues();
  // Shows the page of that caption ("Designer"), as choosing it in the navigation does.
  void ShowPage(const QString &caption);
  QString CurrentPage() const;

  // Closing (OK, Cancel, the close box) waits while a shortcut definition is in progress.
  void done(int result) override;

  // Dialog state.
  bool ResetPropertyPanel = false;
  bool WarnDefaults = true;
  bool WarnLangChange = true;

  // The controls, by page.
  QListWidget *PageList = nullptr;
  QStackedWidget *Pages = nullptr;
  // Environment
  QButtonGroup *UserLevelRG = nullptr;
  QCheckBox *AdminModeCB = nullptr, *AlwaysShowHeadersCB = nullptr, *SaveEnvOnlyCB = nullptr,
            *DisplayRulersCB = nullptr;
  QSpinBox *FloatPrecisionUD = nullptr;
  QSpinBox *UndoLimitUD = nullptr; // how many steps Undo goes back
  QComboBox *LanguageCB = nullptr;
  // Designer
  QCheckBox *ShowWasteCB = nullptr;
  QGroupBox *WasteGB = nullptr;
  QRadioButton *WastePrinterRB = nullptr, *WasteValuesRB = nullptr;
  TKideNumberEdit *WasteLeftE = nullptr, *WasteTopE = nullptr, *WasteRightE = nullptr, *WasteBottomE = nullptr;
  TKideColorSwatch *GridColorSW = nullptr, *BGTopSW = nullptr, *BGMiddleSW = nullptr, *BGBottomSW = nullptr;
  QCheckBox *GridOnTopCB = nullptr, *SnapToGridCB = nullptr, *ShowGridCB = nullptr, *ShowTapCB = nullptr,
            *ShowOrderCB = nullptr, *ShowGuidesCB = nullptr;
  QSpinBox *ZoomIncUD = nullptr, *GuideDistUD = nullptr;
  TKideNumberEdit *TapDistE = nullptr;
  // Defaults
  TKideNumberEdit *GridSpacingE = nullptr, *UnitsFactorE = nullptr, *PageWidthE = nullptr, *PageHeightE = nullptr;
  QSpinBox *GridLineUD = nullptr;
  QComboBox *UnitsCB = nullptr, *PaperSizeCB = nullptr;
  // Printing
  QButtonGroup *DestinationRG = nullptr;
  QCheckBox *AllowSetupCB = nullptr, *MonochromeCB = nullptr;
  QSpinBox *ShadowDepthUD = nullptr, *PreviewZoomIncUD = nullptr;
  QComboBox *WindowStateCB = nullptr, *PenStyleCB = nullptr, *RulerTypeCB = nullptr;
  TKideNumberEdit *PreviewGridHorizE = nullptr, *PreviewGridVertE = nullptr, *PreviewZoomE = nullptr;
  TKideColorSwatch *PreviewGridColorSW = nullptr;
  // Shortcuts
  TKideShortCutsPage *ShortCutsPage = nullptr;
  // Theme
  QListWidget *ThemeList = nullptr;
  QRadioButton *DarkModeRB = nullptr, *LightModeRB = nullptr;
  // Packages
  QListWidget *PackageList = nullptr;
  QLabel *PackagePathL = nullptr;
  QAbstractButton *AddPackageBtn = nullptr, *RemovePackageBtn = nullptr, *ComponentsBtn = nullptr,
                  *FunctionsBtn = nullptr;

  void AddPackageClick();
  void RemovePackageClick();
  void ComponentsClick();
  void FunctionsClick();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  QWidget *AddPage(const QString &caption, QWidget *page);
  QWidget *CreateEnvironmentPage();
  QWidget *CreateDesignerPage();
  QWidget *CreateDefaultsPage();
  QWidget *CreatePrintingPage();
  QWidget *CreateThemePage();
  QWidget *CreatePackagesPage();
  void PageChanged();
  void UnitsChanged();
  void FactorTyped(const QString &after);
  void PaperSizeChanged();
  void MonochromeClicked(bool checked);
  void LanguageChanged();
  void ThemeChosen();
  void IconThemeChosen();
  void ShowPackage();
  void LoadPackages();
  void FillLanguages();

  TKidePreferences *FPreferences;
  bool FLoading = false;
};
