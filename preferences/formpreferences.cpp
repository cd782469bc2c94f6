/*
 * Builds the preferences dialog page by page and moves its values between the widgets and the
 * global settings. The constructor creates the pages, has them translated and calls LoadValues;
 * closing with OK goes through done to SaveValues, which copies the widgets back and asks
 * TKidePreferences to save. Theme choices and added or removed packages do not wait for OK but act
 * as soon as they are made. Pages are identified by their untranslated captions, so code that asks
 * for a page works in any language. An event filter on the whole application passes keys to the
 * shortcut page while that page is shown.
 */
#include "preferences/formpreferences.h"

#include "context/ikidemainwindow.h"
#include "context/kidecontext.h"
#include "context/kidedesignerprefs.h"
#include "context/kideenvironmentprefs.h"
#include "context/kideguard.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvkeys.h"
#include "kvcore/kvpaper.h"
#include "kvcore/kvtoolevents.h"
#include "kvcore/kvtoolutil.h"
#include "kvcore/kvtrans.h"
#include "preferences/kidecolorswatch.h"
#include "preferences/kidenumberedit.h"
#include "preferences/kidepreferences.h"
#include "preferences/kideshortcutspage.h"
#include "registry/formpackagecontents.h"
#include "registry/kidepackages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Factor is the number of units in one inch, and Decimals is how many places UnitsChanged asks for
// when it writes that factor into the edit.
struct TUnit {
  const char *Name;
  double Factor;
  int Decimals;
};
// The row order is tied to the items of UnitsCB in CreateDefaultsPage, because a combo index is
// used directly as an index here. "User" has no row: it is the item after the last one, index 4,
// so a new unit must go before it in both places.
const TUnit Units[] = {{"Inch", 1, 1}, {"mm", 25.4, 1}, {"cm", 2.54, 2}, {"Point", 72, 1}};
const char *const UserUnit = Translatable("User");

// Finds the combo index for a factor: 25.4 gives 1 (mm) and 2.54 gives 2 (cm). A factor that
// equals none of them, such as 10 or 0, gives 4, the position of "User". FEQ is used instead of ==
// because the factor may come from typed text or stored settings.
int UnitIndexOf(double factor) {
  for (int i = 0; i < static_cast<int>(std::size(Units)); ++i)
    if (FEQ(factor, Units[i].Factor))
      return i;
  return static_cast<int>(std::size(Units)); // User
}

// The caption is set as plain source text here, unlike the items in List, which are translated at
// once. The constructor calls FormTrans on the finished form for the rest.
QCheckBox *Check(QWidget *parent, const char *name, const char *caption) {
  auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// QSpinBox clamps to its range, so a setting outside it is changed merely by being shown: with the
// range 1 to 100000 an UndoLimit of 0 appears as 1, and OK stores 1. The range must therefore
// cover each value that has to survive a visit to the dialog.
QSpinBox *UpDown(QWidget *parent, const char *name, int lo, int hi, int step = 1) {
  auto *spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(lo, hi);
  spin->setSingleStep(step);
  return spin;
}

TKideNumberEdit *Number(QWidget *parent, const char *name) {
  auto *edit = new TKideNumberEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

TKideColorSwatch *Swatch(QWidget *parent, const char *name) {
  auto *sw = new TKideColorSwatch(parent);
  sw->setObjectName(QString::fromLatin1(name));
  return sw;
}

// Items are translated as they are added, so code that looks one up by text has to search for the
// translated text. Where the index itself is the stored setting, the order of the items is part of
// the settings format.
QComboBox *List(QWidget *parent, const char *name, std::initializer_list<const char *> items) {
  auto *combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  for (const char *item : items)
    combo->addItem(Trans(QString::fromLatin1(item)));
  return combo;
}

// Button ids count up from 0 in caption order and are what gets stored: for the user level,
// "Beginner" is 0, "Intermediate" 1 and "Advanced" 2. Reordering captions would change the meaning
// of saved settings.
QButtonGroup *Radios(QWidget *parent, QLayout *layout, std::initializer_list<const char *> captions) {
  auto *group = new QButtonGroup(parent);
  int id = 0;
  for (const char *caption : captions) {
    auto *rb = new QRadioButton(QString::fromLatin1(caption), parent);
    group->addButton(rb, id++);
    layout->addWidget(rb);
  }
  return group;
}

// Gives the shortest text that reads back as the same double, so 0.1 shows as 0.1 and not with a
// tail of rounding digits. The decimal separator is the one of the default locale, which
// FactorTyped also uses when it parses.
QString Plain(double v) { return QLocale().toString(v, 'g', QLocale::FloatingPointShortest); }

// Asks a question in a box run like every dialog of the environment; the answer's button.
int Ask(QWidget *parent, QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, KivoTitle, text, buttons, parent);
  box.setObjectName(QStringLiteral("PreferencesQuestion"));
  return KivoExecDialog(&box);
}

} // namespace

// The order of the steps matters: pages first, then translation, then values, and the event filter
// last, since the filter reads Pages and ShortCutsPage and would run for events arriving in
// between.
TPreferencesForm::TPreferencesForm(TKidePreferences *preferences, QWidget *parent)
    : QDialog(parent), FPreferences(preferences) {
  setObjectName(QStringLiteral("PreferencesForm"));
  setWindowTitle(QStringLiteral("Preferences"));
  auto *layout = new QVBoxLayout(this);
  auto *body = new QHBoxLayout;
  PageList = new QListWidget(this);
  PageList->setObjectName(QStringLiteral("PageList"));
  PageList->setFixedWidth(130);
  Pages = new QStackedWidget(this);
  body->addWidget(PageList);
  body->addWidget(Pages, 1);
  layout->addLayout(body, 1);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
  // Both buttons end in done, because QDialog::accept and QDialog::reject call it, so the checks
  // there cover OK and Cancel alike.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  AddPage(QStringLiteral("Environment"), CreateEnvironmentPage());
  AddPage(QStringLiteral("Designer"), CreateDesignerPage());
  AddPage(QStringLiteral("Defaults"), CreateDefaultsPage());
  AddPage(QStringLiteral("Printing"), CreatePrintingPage());
  // A context or a main window may be missing; the shortcut page is still created then, with a
  // null shortcut list, so ShortCutsPage can be used elsewhere without a null test.
  IKideMainWindow *window = preferences->Context() ? preferences->Context()->MainWindow() : nullptr;
  ShortCutsPage = new TKideShortCutsPage(window ? window->ShortCuts() : nullptr, this);
  AddPage(QStringLiteral("Shortcuts"), ShortCutsPage);
  AddPage(QStringLiteral("Theme"), CreateThemePage());
  // Packages are loaded from nowhere else, so their page is listed with the others.
  AddPage(QStringLiteral("Packages"), CreatePackagesPage());
  // Connected only after the pages are in place, so that PageChanged finds a stack page for the
  // row it is told about.
  connect(PageList, &QListWidget::currentRowChanged, this, [this] { KivoGuard(this, [this] { PageChanged(); }); });

  // Has to follow the creation of the pages, as their captions are still plain source text, and
  // comes before LoadValues so that data filled in there, such as language and package names, is
  // not yet present.
  FormTrans(this);
  LoadValues();
  // The leading space is added after FormTrans, so the title handed over for translation is the
  // bare "Waste Area".
  WasteGB->setTitle(QLatin1Char(' ') + WasteGB->title());
  // Moves the list from no row to the first and so runs PageChanged. The form is not visible yet,
  // which keeps the note about defaults from appearing during construction.
  PageList->setCurrentRow(0);
  resize(620, 470);
  PrepareToolWin(this);
  // Installed on the application, not on the form, because key events go to whichever child has
  // the focus and a filter on the form alone would not see them.
  qApp->installEventFilter(this);
}

// The filter is taken off first, while the form and the members eventFilter reads are still whole.
// The window's placement is saved here and restored in showEvent.
TPreferencesForm::~TPreferencesForm() {
  qApp->removeEventFilter(this);
  SaveToolWin(this);
}

// Adds the page to the stack and its line to the list in one go, so that row n is always page n;
// PageChanged relies on this, and the list must stay unsorted. The untranslated caption is kept
// twice, as a property of the page for CurrentPage and as item data for ShowPage, while only the
// visible text is translated.
QWidget *TPreferencesForm::AddPage(const QString &caption, QWidget *page) {
  page->setProperty("kivoPage", caption);
  Pages->addWidget(page);
  auto *item = new QListWidgetItem(Trans(caption), PageList);
  item->setData(Qt::UserRole, caption);
  return page;
}

// Takes the untranslated caption, for example "Shortcuts", and compares it exactly. A caption that
// matches no page leaves the current page as it is.
void TPreferencesForm::ShowPage(const QString &caption) {
  for (int i = 0; i < PageList->count(); ++i)
    if (PageList->item(i)->data(Qt::UserRole).toString() == caption)
      PageList->setCurrentRow(i);
}

QString TPreferencesForm::CurrentPage() const {
  QWidget *page = Pages->currentWidget();
  return page ? page->property("kivoPage").toString() : QString();
}

// ---------------------------------------------------------------------------------------
// Pages

QWidget *TPreferencesForm::CreateEnvironmentPage() {
  auto *page = new QWidget(this);
  auto *layout = new QVBoxLayout(page);
  auto *levels = new QGroupBox(QStringLiteral("User Level"), page);
  auto *levelLayout = new QHBoxLayout(levels);
  UserLevelRG = Radios(levels, levelLayout, {Translatable("Beginner"), Translatable("Intermediate"), Translatable("Advanced")});
  // idClicked is sent for clicks by the user only, so checking the stored level in LoadValues does
  // not set the flag. The flag is read in done.
  connect(UserLevelRG, &QButtonGroup::idClicked, this, [this] { ResetPropertyPanel = true; });
  layout->addWidget(levels);
  AdminModeCB = Check(page, "AdminModeCB", Translatable("&Administrator Mode"));
  AlwaysShowHeadersCB = Check(page, "AlwaysShowHeadersCB", Translatable("Always Show Band &Headers"));
  SaveEnvOnlyCB = Check(page, "SaveEnvOnlyCB", Translatable("&Save Environment Only Changes On Exit"));
  DisplayRulersCB = Check(page, "DisplayRulersCB", Translatable("Display &Rulers"));
  for (QCheckBox *b : {AdminModeCB, AlwaysShowHeadersCB, SaveEnvOnlyCB, DisplayRulersCB})
    layout->addWidget(b);
  auto *form = new QFormLayout;
  FloatPrecisionUD = UpDown(page, "FloatPrecisionUD", 1, 15);
  form->addRow(QStringLiteral("Decimal Places"), FloatPrecisionUD);
  UndoLimitUD = UpDown(page, "UndoLimitUD", 1, 100000, 50);
  form->addRow(QStringLiteral("Undo Steps"), UndoLimitUD);
  LanguageCB = new QComboBox(page);
  LanguageCB->setObjectName(QStringLiteral("LanguageCB"));
  // activated reports a choice by the user and stays silent when FillLanguages sets the index, so
  // loading does not bring up the restart note.
  connect(LanguageCB, &QComboBox::activated, this, [this] { KivoGuard(this, [this] { LanguageChanged(); }); });
  form->addRow(QStringLiteral("Language"), LanguageCB);
  layout->addLayout(form);
  layout->addStretch(1);
  return page;
}

QWidget *TPreferencesForm::CreateDesignerPage() {
  auto *page = new QWidget(this);
  auto *layout = new QGridLayout(page);
  ShowWasteCB = Check(page, "ShowWasteCB", Translatable("Show &Waste Area"));
  layout->addWidget(ShowWasteCB, 0, 0, 1, 2);
  WasteGB = new QGroupBox(QStringLiteral("Waste Area"), page);
  auto *waste = new QGridLayout(WasteGB);
  // The two radio buttons exclude each other because they share the parent WasteGB; Qt makes
  // siblings auto-exclusive, so no button group is needed.
  WastePrinterRB = new QRadioButton(QStringLiteral("Use waste area of default printer"), WasteGB);
  WastePrinterRB->setObjectName(QStringLiteral("WastePrinterRB"));
  WasteValuesRB = new QRadioButton(QStringLiteral("Use these values (inches)"), WasteGB);
  WasteValuesRB->setObjectName(QStringLiteral("WasteValuesRB"));
  waste->addWidget(WastePrinterRB, 0, 0, 1, 4);
  waste->addWidget(WasteValuesRB, 1, 0, 1, 4);
  WasteLeftE = Number(WasteGB, "WasteLeftE");
  WasteTopE = Number(WasteGB, "WasteTopE");
  WasteRightE = Number(WasteGB, "WasteRightE");
  WasteBottomE = Number(WasteGB, "WasteBottomE");
  int col = 0;
  for (auto [caption, edit] : {std::pair{Translatable("Left"), WasteLeftE}, {Translatable("Top"), WasteTopE},
                               {Translatable("Right"), WasteRightE}, {Translatable("Bottom"), WasteBottomE}}) {
    edit->Filtered = false;
    // Lays four label and edit pairs out two to a row below the radio buttons: Left (0) is at row
    // 2, columns 0 and 1; Top (1) at row 2, columns 2 and 3; Right (2) at row 3, columns 0 and 1;
    // Bottom (3) at row 3, columns 2 and 3.
    waste->addWidget(new QLabel(QString::fromLatin1(caption), WasteGB), 2 + col / 2, (col % 2) * 2);
    waste->addWidget(edit, 2 + col / 2, (col % 2) * 2 + 1);
    ++col;
  }
  layout->addWidget(WasteGB, 1, 0, 1, 2);

  auto *colors = new QGroupBox(QStringLiteral("Colors"), page);
  auto *colorForm = new QFormLayout(colors);
  GridColorSW = Swatch(colors, "GridColorSW");
  BGTopSW = Swatch(colors, "BGTopSW");
  BGMiddleSW = Swatch(colors, "BGMiddleSW");
  BGBottomSW = Swatch(colors, "BGBottomSW");
  colorForm->addRow(QStringLiteral("Grid"), GridColorSW);
  colorForm->addRow(QStringLiteral("Background Top"), BGTopSW);
  colorForm->addRow(QStringLiteral("Background Middle"), BGMiddleSW);
  colorForm->addRow(QStringLiteral("Background Bottom"), BGBottomSW);
  layout->addWidget(colors, 2, 0);

  auto *grid = new QGroupBox(QStringLiteral("Grid and Buttons"), page);
  auto *gridLayout = new QVBoxLayout(grid);
  ShowGridCB = Check(grid, "ShowGridCB", Translatable("Show &Grid"));
  SnapToGridCB = Check(grid, "SnapToGridCB", Translatable("S&nap To Grid"));
  GridOnTopCB = Check(grid, "GridOnTopCB", Translatable("Draw Grid On &Top"));
  ShowTapCB = Check(grid, "ShowTapCB", Translatable("Show Ta&p Buttons"));
  ShowOrderCB = Check(grid, "ShowOrderCB", Translatable("Show &Order Buttons"));
  ShowGuidesCB = Check(grid, "ShowGuidesCB", Translatable("Show Alignment G&uides"));
  for (QCheckBox *b : {ShowGridCB, SnapToGridCB, GridOnTopCB, ShowTapCB, ShowOrderCB, ShowGuidesCB})
    gridLayout->addWidget(b);
  layout->addWidget(grid, 2, 1);

  auto *form = new QFormLayout;
  ZoomIncUD = UpDown(page, "ZoomIncUD", 1, 75, 5);
  TapDistE = Number(page, "TapDistE");
  form->addRow(QStringLiteral("Zoom Increment (%)"), ZoomIncUD);
  form->addRow(QStringLiteral("Tap Distance (inches)"), TapDistE);
  GuideDistUD = UpDown(page, "GuideDistUD", 1, 50);
  form->addRow(QStringLiteral("Guide Distance (pixels)"), GuideDistUD);
  layout->addLayout(form, 3, 0, 1, 2);
  layout->setRowStretch(4, 1);
  return page;
}

QWidget *TPreferencesForm::CreateDefaultsPage() {
  auto *page = new QWidget(this);
  auto *layout = new QVBoxLayout(page);
  auto *gridBox = new QGroupBox(QStringLiteral("Grid"), page);
  auto *gridForm = new QFormLayout(gridBox);
  GridSpacingE = Number(gridBox, "GridSpacingE");
  GridLineUD = UpDown(gridBox, "GridLineUD", 1, 100);
  gridForm->addRow(QStringLiteral("Grid Spacing"), GridSpacingE);
  gridForm->addRow(QStringLiteral("Grid Line Every"), GridLineUD);
  layout->addWidget(gridBox);

  auto *units = new QGroupBox(QStringLiteral("Project Units"), page);
  auto *unitsForm = new QFormLayout(units);
  // Must list the units in the order of the Units table, with "User" last.
  UnitsCB = List(units, "UnitsCB", {Translatable("Inch"), Translatable("mm"), Translatable("cm"), Translatable("Point"), UserUnit});
  UnitsFactorE = Number(units, "UnitsFactorE");
  // The unit list and the factor follow each other: a typed factor selects the matching unit
  // through FactorTyped, and a chosen unit writes its factor through UnitsChanged.
  UnitsFactorE->OnAccepted = [this](const QString &after) { FactorTyped(after); };
  connect(UnitsCB, &QComboBox::activated, this, [this] { KivoGuard(this, [this] { UnitsChanged(); }); });
  unitsForm->addRow(QStringLiteral("Units"), UnitsCB);
  unitsForm->addRow(QStringLiteral("Units Factor"), UnitsFactorE);
  layout->addWidget(units);

  auto *paper = new QGroupBox(QStringLiteral("Page"), page);
  auto *paperForm = new QFormLayout(paper);
  PaperSizeCB = new QComboBox(paper);
  PaperSizeCB->setObjectName(QStringLiteral("PaperSizeCB"));
  // Filled in table order, so a combo index is also an index for PaperSizeAt. LoadValues and
  // PaperSizeChanged depend on that; sorting this list would break them.
  for (int i = 0; i < PaperSizeCount; ++i)
    PaperSizeCB->addItem(PaperSizeText(PaperSizeAt(i)));
  connect(PaperSizeCB, &QComboBox::activated, this, [this] { KivoGuard(this, [this] { PaperSizeChanged(); }); });
  PageWidthE = Number(paper, "PageWidthE");
  PageHeightE = Number(paper, "PageHeightE");
  // A typed size is no standard size.
  const auto custom = [this](const QString &) { PaperSizeCB->setCurrentIndex(PaperSizeCB->findText(Trans(QStringLiteral("Custom")))); };
  // Both edits drop the selection to "Custom", since changing either measure alone already departs
  // from the chosen standard size.
  PageWidthE->OnAccepted = custom;
  PageHeightE->OnAccepted = custom;
  paperForm->addRow(QStringLiteral("Paper Size"), PaperSizeCB);
  paperForm->addRow(QStringLiteral("Page Width (inches)"), PageWidthE);
  paperForm->addRow(QStringLiteral("Page Height (inches)"), PageHeightE);
  layout->addWidget(paper);
  layout->addStretch(1);
  return page;
}

QWidget *TPreferencesForm::CreatePrintingPage() {
  auto *page = new QWidget(this);
  auto *layout = new QVBoxLayout(page);
  auto *dest = new QGroupBox(QStringLiteral("Print Destination"), page);
  auto *destLayout = new QHBoxLayout(dest);
  DestinationRG = Radios(dest, destLayout, {Translatable("Preview"), Translatable("Printer")});
  layout->addWidget(dest);
  AllowSetupCB = Check(page, "AllowSetupCB", Translatable("Show Output &Options Dialog"));
  layout->addWidget(AllowSetupCB);
  auto *preview = new QGroupBox(QStringLiteral("Preview"), page);
  auto *form = new QFormLayout(preview);
  ShadowDepthUD = UpDown(preview, "ShadowDepthUD", 0, 20);
  // The index is stored as PreviewWindowState, so "Normal" is 0, "Minimized" 1 and "Maximized" 2.
  // PenStyleCB and RulerTypeCB below are stored by index in the same way.
  WindowStateCB = List(preview, "WindowStateCB", {Translatable("Normal"), Translatable("Minimized"), Translatable("Maximized")});
  PreviewGridHorizE = Number(preview, "PreviewGridHorizE");
  PreviewGridVertE = Number(preview, "PreviewGridVertE");
  PreviewZoomE = Number(preview, "PreviewZoomE");
  PreviewZoomIncUD = UpDown(preview, "PreviewZoomIncUD", 1, 100);
  MonochromeCB = Check(preview, "MonochromeCB", Translatable("&Monochrome Preview Display"));
  // clicked is used instead of toggled because it is not sent by setChecked. Neither LoadValues
  // nor the unticking in MonochromeClicked can therefore raise the question again.
  connect(MonochromeCB, &QCheckBox::clicked, this,
          [this](bool checked) { KivoGuard(this, [this, checked] { MonochromeClicked(checked); }); });
  PreviewGridColorSW = Swatch(preview, "PreviewGridColorSW");
  PenStyleCB = List(preview, "PenStyleCB", {Translatable("Solid"), Translatable("Dash"), Translatable("Dot"), Translatable("DashDot"), Translatable("DashDotDot"), Translatable("Clear")});
  RulerTypeCB = List(preview, "RulerTypeCB", {Translatable("None"), Translatable("HorizCm"), Translatable("VertCm"), Translatable("BothCm"), Translatable("HorizIn"), Translatable("VertIn"), Translatable("BothIn")});
  form->addRow(QStringLiteral("Shadow Depth"), ShadowDepthUD);
  form->addRow(QStringLiteral("Initial Window State"), WindowStateCB);
  form->addRow(QStringLiteral("Horizontal Grid Spacing"), PreviewGridHorizE);
  form->addRow(QStringLiteral("Vertical Grid Spacing"), PreviewGridVertE);
  form->addRow(QStringLiteral("Zoom Factor (%)"), PreviewZoomE);
  form->addRow(QStringLiteral("Zoom Increment (%)"), PreviewZoomIncUD);
  form->addRow(QString(), MonochromeCB);
  form->addRow(QStringLiteral("Grid Color"), PreviewGridColorSW);
  form->addRow(QStringLiteral("Grid Pen Style"), PenStyleCB);
  form->addRow(QStringLiteral("Ruler Type"), RulerTypeCB);
  layout->addWidget(preview);
  layout->addStretch(1);
  return page;
}

QWidget *TPreferencesForm::CreateThemePage() {
  auto *page = new QWidget(this);
  auto *layout = new QVBoxLayout(page);
  ThemeList = new QListWidget(page);
  ThemeList->setObjectName(QStringLiteral("ThemeList"));
  // With sorting on, a row says nothing about the position in ThemeNames, so the rest of the code
  // finds and reads themes by their text.
  ThemeList->setSortingEnabled(true);
  connect(ThemeList, &QListWidget::currentRowChanged, this, [this] { KivoGuard(this, [this] { ThemeChosen(); }); });
  layout->addWidget(new QLabel(QStringLiteral("Window Style"), page));
  layout->addWidget(ThemeList, 1);
  auto *icons = new QGroupBox(QStringLiteral("Icon Theme"), page);
  auto *iconLayout = new QHBoxLayout(icons);
  DarkModeRB = new QRadioButton(QStringLiteral("Dark Mode"), icons);
  DarkModeRB->setObjectName(QStringLiteral("DarkModeRB"));
  LightModeRB = new QRadioButton(QStringLiteral("Light Mode"), icons);
  LightModeRB->setObjectName(QStringLiteral("LightModeRB"));
  iconLayout->addWidget(DarkModeRB);
  iconLayout->addWidget(LightModeRB);
  // clicked again limits this to the user's own choice; LoadValues may check one of the buttons
  // without applying a theme.
  for (QRadioButton *rb : {DarkModeRB, LightModeRB})
    connect(rb, &QRadioButton::clicked, this, [this] { KivoGuard(this, [this] { IconThemeChosen(); }); });
  layout->addWidget(icons);
  // Without the image manager there is no theme to change.
  page->setEnabled(!FPreferences->ThemeNames().isEmpty());
  return page;
}

QWidget *TPreferencesForm::CreatePackagesPage() {
  auto *page = new QWidget(this);
  auto *layout = new QVBoxLayout(page);
  PackageList = new QListWidget(page);
  PackageList->setObjectName(QStringLiteral("PackageList"));
  // New lines land where sorting puts them, so code that adds a package selects it by item and not
  // by row. Each item carries its package pointer as data, which keeps the two together when rows
  // move.
  PackageList->setSortingEnabled(true);
  connect(PackageList, &QListWidget::currentRowChanged, this, [this] { ShowPackage(); });
  layout->addWidget(PackageList, 1);
  PackagePathL = new QLabel(page);
  PackagePathL->setObjectName(QStringLiteral("PackagePathL"));
  PackagePathL->setFrameShape(QFrame::StyledPanel);
  PackagePathL->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(PackagePathL);
  auto *buttons = new QHBoxLayout;
  // Creates one button and wires it to a member function. The outer lambda captures by reference,
  // which is fine while this method runs, but the slot outlives the method and so takes its own
  // copy of handler.
  auto button = [&](const char *name, const char *caption, void (TPreferencesForm::*handler)()) {
    auto *b = new QPushButton(QString::fromLatin1(caption), page);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, [this, handler] { KivoGuard(this, [this, handler] { (this->*handler)(); }); });
    buttons->addWidget(b);
    return b;
  };
  AddPackageBtn = button("AddPackageBtn", Translatable("&Add"), &TPreferencesForm::AddPackageClick);
  RemovePackageBtn = button("RemovePackageBtn", Translatable("&Remove"), &TPreferencesForm::RemovePackageClick);
  ComponentsBtn = button("ComponentsBtn", Translatable("&Components"), &TPreferencesForm::ComponentsClick);
  FunctionsBtn = button("FunctionsBtn", Translatable("&Functions"), &TPreferencesForm::FunctionsClick);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  return page;
}

// ---------------------------------------------------------------------------------------
// Values

void TPreferencesForm::FillLanguages() {
  // Each item shows the language's name and carries its file name as data, which SaveValues writes
  // back to LangFile. The comparison ignores case. If no file name matches, the first language is
  // selected; with no languages at all the index is -1 and the box is disabled.
  LanguageCB->clear();
  const std::vector<TKideLanguage> &languages = FPreferences->Languages();
  int selected = 0;
  for (size_t i = 0; i < languages.size(); ++i) {
    LanguageCB->addItem(languages[i].Name, languages[i].FileName);
    if (languages[i].FileName.compare(LangFile, Qt::CaseInsensitive) == 0)
      selected = static_cast<int>(i);
  }
  LanguageCB->setCurrentIndex(languages.empty() ? -1 : selected);
  LanguageCB->setEnabled(!languages.empty());
}

// Lists the packages the manager holds. The items keep plain pointers and own nothing, so an item
// must not outlast its package. Without a manager the list stays empty.
void TPreferencesForm::LoadPackages() {
  PackageList->clear();
  if (TPackageManager *manager = PackageManager())
    for (const auto &package : manager->PackageList()) {
      auto *item = new QListWidgetItem(package->Description(), PackageList);
      item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(package.get())));
    }
  PackageList->setCurrentRow(PackageList->count() > 0 ? 0 : -1);
  // Called directly as well, because setting row -1 in a list that has no current row changes
  // nothing and sends no signal, and the path label would keep its old text.
  ShowPackage();
}

// Copies the global settings into the widgets. FLoading is true meanwhile, so that filling the
// theme list, which can send currentRowChanged, does not make ThemeChosen apply a theme.
void TPreferencesForm::LoadValues() {
  FLoading = true;
  // Environment
  if (QAbstractButton *b = UserLevelRG->button(UserLevel))
    b->setChecked(true);
  AdminModeCB->setChecked(AdminMode);
  AlwaysShowHeadersCB->setChecked(AlwaysShowHeaders);
  SaveEnvOnlyCB->setChecked(SaveEnvOnly);
  DisplayRulersCB->setChecked(DisplayRulers);
  FloatPrecisionUD->setValue(FloatPropPrecision);
  UndoLimitUD->setValue(UndoLimit);
  FillLanguages();
  // Designer
  ShowWasteCB->setChecked(DisplayWasteArea);
  (WasteMode == 1 ? WastePrinterRB : WasteValuesRB)->setChecked(true);
  WasteLeftE->setText(Plain(WasteRect.Left));
  WasteTopE->setText(Plain(WasteRect.Top));
  WasteRightE->setText(Plain(WasteRect.Right));
  WasteBottomE->setText(Plain(WasteRect.Bottom));
  GridColorSW->SetColor(GridColor);
  BGTopSW->SetColor(BGTopColor);
  BGMiddleSW->SetColor(BGMiddleColor);
  BGBottomSW->SetColor(BGBottomColor);
  GridOnTopCB->setChecked(DrawGridOnTop);
  SnapToGridCB->setChecked(SnapToGrid);
  ShowGuidesCB->setChecked(ShowGuides);
  GuideDistUD->setValue(GuideDistance);
  ShowGridCB->setChecked(GridStyle == 0);
  ZoomIncUD->setValue(ZoomIncrement);
  ShowTapCB->setChecked(ShowTapButtons);
  ShowOrderCB->setChecked(ShowOrderButtons);
  TapDistE->setText(Plain(TapDist));
  // Theme
  const TKideAppearanceState appearance = FPreferences->Appearance();
  ThemeList->clear();
  ThemeList->addItems(FPreferences->ThemeNames());
  // The stored theme may no longer be among the names offered. No line is selected then, and
  // SaveValues leaves the stored name alone. For the icon theme, the tag "LM" checks light mode
  // and any other tag dark mode.
  const QList<QListWidgetItem *> current = ThemeList->findItems(appearance.ThemeName, Qt::MatchExactly);
  if (!current.isEmpty())
    ThemeList->setCurrentItem(current.first());
  (appearance.ThemeTags == QLatin1String("LM") ? LightModeRB : DarkModeRB)->setChecked(true);
  // Packages
  LoadPackages();
  // Defaults
  GridSpacingE->setText(Plain(GridSpacing));
  GridLineUD->setValue(GridLines);
  UnitsFactorE->setText(Plain(ProjectUnitsFactor));
  // The unit is not stored separately but worked out from the factor: 72 selects "Point", while 10
  // selects "User".
  UnitsCB->setCurrentIndex(UnitIndexOf(ProjectUnitsFactor));
  PaperSizeCB->setCurrentIndex(PaperSizeIndexOfId(PaperSize));
  PageWidthE->SetValue(PaperWidth, 3);
  PageHeightE->SetValue(PaperHeight, 3);
  // Printing
  if (QAbstractButton *b = DestinationRG->button(PrintDestination))
    b->setChecked(true);
  AllowSetupCB->setChecked(AllowSetup);
  ShadowDepthUD->setValue(PreviewShadowDepth);
  WindowStateCB->setCurrentIndex(PreviewWindowState);
  PreviewGridHorizE->SetValue(PreviewGridHoriz, 1);
  PreviewGridVertE->SetValue(PreviewGridVert, 1);
  PreviewZoomE->SetValue(PreviewZoomFactor, 1);
  PreviewZoomIncUD->setValue(PreviewZoomInc);
  MonochromeCB->setChecked(PreviewMonochrome);
  PreviewGridColorSW->SetColor(PreviewGridColor);
  PenStyleCB->setCurrentIndex(PreviewGridPenStyle);
  RulerTypeCB->setCurrentIndex(PreviewRulerType);
  FLoading = false;
}

// The counterpart of LoadValues: a setting added to one needs its line in the other. It runs under
// KivoGuard in done, and the dialog closes only if that reports success.
void TPreferencesForm::SaveValues() {
  // Environment
  UserLevel = std::max(0, UserLevelRG->checkedId());
  AdminMode = AdminModeCB->isChecked();
  AlwaysShowHeaders = AlwaysShowHeadersCB->isChecked();
  SaveEnvOnly = SaveEnvOnlyCB->isChecked();
  DisplayRulers = DisplayRulersCB->isChecked();
  FloatPropPrecision = FloatPrecisionUD->value();
  UndoLimit = UndoLimitUD->value();
  // With an empty language list there is no current data, so LangFile becomes an empty string.
  LangFile = LanguageCB->count() > 0 ? LanguageCB->currentData().toString() : QString();
  // Designer
  DisplayWasteArea = ShowWasteCB->isChecked();
  // Stores 1 for the printer's waste area and 2 for typed values; LoadValues treats whatever is
  // not 1 as typed values.
  WasteMode = WastePrinterRB->isChecked() ? 1 : 2;
  WasteRect = {WasteLeftE->Value(0.5), WasteTopE->Value(0.5), WasteRightE->Value(0.5), WasteBottomE->Value(0.5)};
  GridColor = GridColorSW->Color();
  BGTopColor = BGTopSW->Color();
  BGMiddleColor = BGMiddleSW->Color();
  BGBottomColor = BGBottomSW->Color();
  DrawGridOnTop = GridOnTopCB->isChecked();
  SnapToGrid = SnapToGridCB->isChecked();
  ShowGuides = ShowGuidesCB->isChecked();
  GuideDistance = GuideDistUD->value();
  // The tick box carries two styles, 0 when ticked and 3 when not. LoadValues reads it the same
  // way round: 0 is ticked, everything else is not.
  GridStyle = ShowGridCB->isChecked() ? 0 : 3;
  ZoomIncrement = ZoomIncUD->value();
  ShowTapButtons = ShowTapCB->isChecked();
  ShowOrderButtons = ShowOrderCB->isChecked();
  TapDist = TapDistE->Value(0.01);
  // Theme
  TKideAppearanceState appearance = FPreferences->Appearance();
  appearance.ThemeTags = LightModeRB->isChecked() ? QStringLiteral("LM") : QStringLiteral("DM");
  // Without a selected line the name that came with the current appearance is kept, so an unlisted
  // theme is not overwritten with an empty name.
  if (ThemeList->currentItem())
    appearance.ThemeName = ThemeList->currentItem()->text();
  FPreferences->SetAppearance(appearance);
  // Defaults
  GridSpacing = GridSpacingE->Value(0.1);
  GridLines = GridLineUD->value();
  ProjectUnitsFactor = UnitsFactorE->Value(1);
  PaperWidth = PageWidthE->Value(8.5);
  PaperHeight = PageHeightE->Value(11);
  // Looks the size up by its displayed text and stores its Id, not its position, so the setting
  // does not depend on the order of the table. Text that is not found stores -1.
  const int paper = PaperSizeIndexOfName(PaperSizeCB->currentText());
  PaperSize = paper >= 0 ? PaperSizeAt(paper).Id : -1;
  // Printing
  PrintDestination = std::max(0, DestinationRG->checkedId());
  AllowSetup = AllowSetupCB->isChecked();
  PreviewShadowDepth = ShadowDepthUD->value();
  PreviewWindowState = WindowStateCB->currentIndex();
  PreviewGridHoriz = PreviewGridHorizE->Value(0.5);
  PreviewGridVert = PreviewGridVertE->Value(0.5);
  PreviewZoomFactor = PreviewZoomE->Value(100);
  PreviewZoomInc = PreviewZoomIncUD->value();
  PreviewMonochrome = MonochromeCB->isChecked();
  PreviewGridColor = PreviewGridColorSW->Color();
  PreviewGridPenStyle = PenStyleCB->currentIndex();
  PreviewRulerType = RulerTypeCB->currentIndex();

  if (ApplicationEventHandler)
    ApplicationEventHandler->SaveState();
  if (FPreferences->PackagesChanged)
    KivoShowMessage(this, Trans(QStringLiteral("Please restart Kivo for the package changes to take effect.")));
  // Comes last, when all the settings above have been assigned.
  FPreferences->SavePreferences();
}

// Each way of closing a QDialog passes here: OK, Cancel, Escape and the title bar. Returning
// without calling QDialog::done keeps the dialog open, which is what happens while a shortcut is
// being captured and after a failed save. Cancel skips SaveValues, so saved stays true and the
// dialog closes.
void TPreferencesForm::done(int result) {
  if (ShortCutsPage->Defining())
    return;
  // Set before SaveValues, because that ends in SavePreferences on the same object.
  if (ShortCutsPage->Changed())
    FPreferences->ShortCutsChanged = true;
  bool saved = true;
  if (result != QDialog::Rejected)
    saved = KivoGuard(this, [this] { SaveValues(); });
  if (ResetPropertyPanel && FPreferences->Context())
    FPreferences->Context()->Modified(true);
  if (saved)
    QDialog::done(result);
}

// ---------------------------------------------------------------------------------------
// Reactions

void TPreferencesForm::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  RestoreToolWin(this);
  WarnDefaults = true;
  WarnLangChange = true;
}

void TPreferencesForm::PageChanged() {
  Pages->setCurrentIndex(PageList->currentRow());
  // If the Defaults page is selected before the form is visible, for example through ShowPage, no
  // note appears and the flag stays armed for a later switch to that page.
  if (CurrentPage() == QLatin1String("Defaults") && WarnDefaults && isVisible()) {
    // Cleared before the note opens, so that another page change while it is up cannot open a
    // second one.
    WarnDefaults = false;
    ShowOptionalDialog(Trans(QStringLiteral("Note")),
                       Trans(QStringLiteral("Changing the project or page defaults will only effect new projects or "
                                            "pages.  Use the Property Panel to modify these settings for an existing "
                                            "project or page.")),
                       QStringLiteral("DefaultsChange"), this);
    activateWindow();
  }
}

void TPreferencesForm::LanguageChanged() {
  if (!WarnLangChange)
    return;
  WarnLangChange = false;
  ShowOptionalDialog(Trans(QStringLiteral("Note")),
                     Trans(QStringLiteral("The new language setting will not take effect until the next time Kivo "
                                          "is started.")),
                     QStringLiteral("LanguageChange"), this);
  activateWindow();
}

void TPreferencesForm::UnitsChanged() {
  // Index 4, "User", lies just past the table and is caught by the range test. Choosing "cm" (2)
  // writes 2.54 with two decimals.
  const int i = UnitsCB->currentIndex();
  if (i < 0 || i >= static_cast<int>(std::size(Units)))
    return; // User keeps the factor as it is
  UnitsFactorE->SetValue(Units[i].Factor, Units[i].Decimals);
}

// Text that is not a number counts as 0, which matches no unit and so selects "User".
// setCurrentIndex does not send activated, so this does not come back through UnitsChanged and
// overwrite what was typed.
void TPreferencesForm::FactorTyped(const QString &after) {
  bool ok = false;
  const double factor = QLocale().toDouble(after, &ok);
  UnitsCB->setCurrentIndex(UnitIndexOf(ok ? factor : 0));
}

void TPreferencesForm::PaperSizeChanged() {
  const int i = PaperSizeCB->currentIndex();
  if (i < 0)
    return;
  const TKivoPaperSize &paper = PaperSizeAt(i);
  // A zero in the table means that the size does not fix this measure, and the typed width or
  // height is then left standing. The two are tested separately, so one may be fixed without the
  // other.
  if (paper.Width != 0)
    PageWidthE->SetValue(paper.Width, 3);
  if (paper.Height != 0)
    PageHeightE->SetValue(paper.Height, 3);
}

// Asks only when the box has just been ticked and a shadow is set. Yes sets the depth to 0; any
// other answer unticks the box, so after the question the two settings never contradict each
// other.
void TPreferencesForm::MonochromeClicked(bool checked) {
  if (!checked || ShadowDepthUD->value() == 0)
    return;
  const int answer = Ask(this, QMessageBox::Question,
                         Trans(QStringLiteral("In order to preview in monochrome mode, ShadowDepthmust be set to zero.  "
                                              "Do you want to set it to zero now?")),
                         QMessageBox::Yes | QMessageBox::No);
  if (answer == QMessageBox::Yes)
    ShadowDepthUD->setValue(0);
  else
    MonochromeCB->setChecked(false);
}

// Shows the chosen theme at once. The current appearance is fetched and only the name replaced, so
// the icon tags stay as they are; IconThemeChosen does the reverse.
void TPreferencesForm::ThemeChosen() {
  if (FLoading || !ThemeList->currentItem())
    return;
  TKideAppearanceState appearance = FPreferences->Appearance();
  appearance.ThemeName = ThemeList->currentItem()->text();
  FPreferences->SetAppearance(appearance);
}

void TPreferencesForm::IconThemeChosen() {
  if (FLoading)
    return;
  TKideAppearanceState appearance = FPreferences->Appearance();
  appearance.ThemeTags = LightModeRB->isChecked() ? QStringLiteral("LM") : QStringLiteral("DM");
  FPreferences->SetAppearance(appearance);
}

// ---------------------------------------------------------------------------------------
// Packages

namespace {
// Reads back the pointer stored under Qt::UserRole. It must be stored as void * exactly, as
// LoadPackages and AddPackageClick do, because the variant is read as that type. Gives null for a
// null item, so callers can pass currentItem() of an empty list.
TPackageReg *PackageOf(const QListWidgetItem *item) {
  return item ? static_cast<TPackageReg *>(item->data(Qt::UserRole).value<void *>()) : nullptr;
}
} // namespace

void TPreferencesForm::ShowPackage() {
  TPackageReg *package = PackageOf(PackageList->currentItem());
  PackagePathL->setText(package ? QLatin1Char(' ') + package->FileName() : QString());
}

void TPreferencesForm::AddPackageClick() {
  TPackageManager *manager = PackageManager();
  if (!manager)
    return;
  QFileDialog dialog(this, Trans(QStringLiteral("Open")));
  dialog.setObjectName(QStringLiteral("OpenPackageDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(Trans(QStringLiteral("Package File")) + QStringLiteral(" (*.so)"));
  dialog.setDefaultSuffix(QStringLiteral("so"));
  if (KivoExecDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return;
  // Packages are loaded by absolute path only, never found along a search path.
  const QFileInfo file(dialog.selectedFiles().first());
  // Needed before the comparison below: canonicalFilePath is empty for a file that does not exist,
  // so a missing file would match a listed package whose own file is gone.
  if (!file.isFile())
    return;
  // A listed package is not loaded a second time beside itself: its line is shown instead.
  for (int i = 0; i < PackageList->count(); ++i)
    if (TPackageReg *listed = PackageOf(PackageList->item(i));
        listed && QFileInfo(listed->FileName()).canonicalFilePath() == file.canonicalFilePath()) {
      PackageList->setCurrentRow(i);
      KivoShowMessage(this, KivoFormat(Trans(QStringLiteral("The package %s is listed already.")), {listed->Description()}));
      return;
    }
  // Makes SaveValues show the restart message later on.
  FPreferences->PackagesChanged = true;
  if (TPackageReg *package = manager->LoadPackage(file.absoluteFilePath(), true)) {
    auto *item = new QListWidgetItem(package->Description(), PackageList);
    // The pointer has to be in place before the item becomes current, since that runs ShowPackage,
    // which reads it. If LoadPackage returns null, no line is added.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(package)));
    PackageList->setCurrentItem(item);
  }
}

// Asks first, then unloads, and drops the line last. Only Yes goes on; No, Cancel and closing the
// box leave everything unchanged.
void TPreferencesForm::RemovePackageClick() {
  QListWidgetItem *item = PackageList->currentItem();
  TPackageReg *package = PackageOf(item);
  TPackageManager *manager = PackageManager();
  if (!package || !manager)
    return;
  const int answer = Ask(this, QMessageBox::Warning,
                         Trans(QStringLiteral("You are about to remove a package. If you continue, you will invalidate "
                                              "any reports using a component or function contained in this package.  "
                                              "Do you want to continue?")),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer != QMessageBox::Yes)
    return;
  // A package still in use is refused with the components that use it, and stays listed.
  manager->UnloadPackage(package);
  FPreferences->PackagesChanged = true;
  // Reached only when UnloadPackage has returned normally. Deleting the item also takes it out of
  // the list, and with it goes the pointer to the unloaded package, which must not be used from
  // here on.
  delete item;
  PackageList->setCurrentRow(PackageList->count() > 0 ? 0 : -1);
  ShowPackage();
}

void TPreferencesForm::ComponentsClick() {
  TPackageReg *package = PackageOf(PackageList->currentItem());
  if (!package)
    return;
  TPackageComponentsDialog dialog(this);
  // Set before the dialog is run, as it is the only link between the dialog and the selected
  // package. FunctionsClick follows the same pattern.
  dialog.PackageReg = package;
  KivoExecDialog(&dialog);
  activateWindow();
}

void TPreferencesForm::FunctionsClick() {
  TPackageReg *package = PackageOf(PackageList->currentItem());
  if (!package)
    return;
  TPackageFunctionsDialog dialog(this);
  dialog.PackageReg = package;
  KivoExecDialog(&dialog);
  activateWindow();
}

// ---------------------------------------------------------------------------------------
// Keys: the shortcut capture sees every key of the dialog first.

bool TPreferencesForm::eventFilter(QObject *watched, QEvent *event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
    return false;
  auto *widget = qobject_cast<QWidget *>(watched);
  if (!widget || widget->window() != this || CurrentPage() != QLatin1String("Shortcuts"))
    return false;
  auto *key = static_cast<QKeyEvent *>(event);
  const int vk = KivoVirtualKey(key->key(), key->modifiers().testFlag(Qt::KeypadModifier));
  // A key without a virtual key code cannot be part of a shortcut here and goes on to the focused
  // widget.
  if (vk == 0)
    return false;
  TKivoShortCut16 shift = KivoShiftFlags(key->modifiers());
  // Qt reports Shift+Tab as a key of its own, Key_Backtab, so the shift flag is added here to make
  // sure it counts as Tab with Shift.
  if (key->key() == Qt::Key_Backtab)
    shift |= scKivoShift;
  bool consumed = false;
  if (type == QEvent::ShortcutOverride) {
    // While a key is awaited no shortcut and no accelerator may take it.
    const bool accelerator = shift == scKivoAlt && (vk == '1' || vk == '2');
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes the
    // key arrive as an ordinary KeyPress, which then reaches KeyDown below. The comparison with
    // Alt is exact, so Ctrl+Alt+1 is not treated as an accelerator.
    if (ShortCutsPage->Defining() || accelerator) {
      event->accept();
      return true;
    }
    return false;
  }
  // A held key produces repeated presses and releases; the repeated releases are skipped, so KeyUp
  // hears only of the real one. Releases are passed on to the widget in any case, since consumed
  // is set by KeyDown alone.
  KivoGuard(this, [&] {
    if (type == QEvent::KeyPress)
      consumed = ShortCutsPage->KeyDown(vk, shift);
    else if (!key->isAutoRepeat())
      ShortCutsPage->KeyUp(vk, shift);
  });
  return consumed;
}
