// Every text the designer shows passes through Trans once, and is a text of the base
// table: the whole environment runs under a language whose every translation is the
// English text in brackets ("⟦Cu&t⟧"), built from the texts kivo-lang extracts from the
// sources; the main window, its menus, its tool windows and every dialog are walked. A
// text without brackets was missed by the extraction, shown untranslated, or translated
// before the language was loaded; a text handed to Trans with brackets already was
// translated twice.
//
// In each shipped language the same windows are walked again for their accelerators: no
// two entries of one menu, and no two controls a dialog shows together, may share one.

#include "environment_fixture.h"
#include "shown_texts.h"

#include "kivolang.h"
#include "languagewriter.h"
#include "language/transtables.h"

#include "kvcore/kvdata.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtrans.h"
#include "preferences/kidepreferences.h"
#include "projecttree/formgetdataview.h"
#include "registry/formpackagecontents.h"
#include "shell/aboutdialog.h"
#include "shell/colorpicker.h"
#include "shell/dataconerrorform.h"

#include <QFile>
#include <QFontDatabase>
#include <QMessageBox>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStackedWidget>
#include <map>
#include <set>

namespace {

const QChar Open(0x27E6), Close(0x27E7);

// What the checking lookup saw: texts handed in already translated.
QStringList GTwice;

QString CheckingLookup(const QString &text) {
  if (text.contains(Open))
    GTwice << text;
  return TransLookup(text);
}

// The text without its bracketed translations; what is left was not translated.
QString Untranslated(const QString &text) {
  QString out;
  int depth = 0;
  for (QChar c : text) {
    if (c == Open)
      ++depth;
    else if (c == Close)
      depth = std::max(0, depth - 1);
    else if (depth == 0)
      out += c;
  }
  return out;
}

bool HasLetter(const QString &s) {
  return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); });
}

bool WriteFile(const QString &path, const QByteArray &bytes) {
  QSaveFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

class TranslatedWindowsTest : public EnvironmentTest {
protected:
  void SetUp() override {
    GTwice.clear();
    EnvironmentTest::SetUp();
    Load(Sample());
    ShowWindow();
  }
  void BeforeEnvironment() override {
    // The bracket language, from the texts the build extracted.
    QFile pot(QStringLiteral(KIVO_BINARY_DIR "/lang/kivo.pot"));
    ASSERT_TRUE(pot.open(QIODevice::ReadOnly));
    const TPoFile templ = ReadPo(pot.readAll(), pot.fileName());
    TPoFile brackets = templ;
    brackets.Header.Str = PoHeader(QStringLiteral("x-brackets"), QStringLiteral("Brackets"));
    for (TPoEntry &e : brackets.Entries)
      e.Str = Open + e.Id + Close;
    ASSERT_TRUE(WriteFile(ConfigDir() + QStringLiteral("/BASE.RLF"), WriteBaseTable(templ)));
    ASSERT_TRUE(WriteFile(ConfigDir() + QStringLiteral("/brackets.rlf"),
                          WriteLanguageFile(templ, brackets, QStringLiteral("brackets.po"))));
    {
      TKivoSettingsLock lock(QStringLiteral("Environment"));
      KivoSettings->WriteString(QStringLiteral("LangFile"), QStringLiteral("brackets.rlf"));
    }
  }
  void BeforeDesigner() override {
    ASSERT_EQ(Trans, &TransLookup) << "the bracket language is loaded";
    Trans = &CheckingLookup;
  }
  void TearDown() override {
    EnvironmentTest::TearDown();
    Trans = &TransIdentity;
  }

  // Names the project gives its reports, pages, components and data views: data, shown
  // as they are.
  static std::set<QString> ProjectNames() {
    std::set<QString> names;
    std::function<void(TKivoComponent *)> walk = [&](TKivoComponent *c) {
      names.insert(c->Name());
      for (int i = 0; i < c->ChildCount(); ++i)
        walk(c->Child(i));
    };
    walk(ProjectManager);
    return names;
  }

  // Collects the problems of one window's texts.
  void Check(QWidget *window) {
    std::vector<TShownText> texts;
    KivoCollectShownTexts(window, texts);
    const std::set<QString> names = ProjectNames();
    const QStringList fonts = QFontDatabase::families();
    for (const TShownText &t : texts) {
      QString rest = Untranslated(t.Text).trimmed();
      // An action known by its name only has that for its text; nobody reads it.
      if (rest == t.Name || fonts.contains(rest) || DataLists.contains(t.Name))
        continue;
      rest.remove(QRegularExpression(QStringLiteral("<[^>]*>|https?://\\S*")));
      for (auto it = names.rbegin(); it != names.rend(); ++it)
        if (!it->isEmpty())
          rest.replace(*it, QString());
      if (!HasLetter(rest) || Allowed(rest.trimmed()))
        continue;
      Problems << QStringLiteral("%1: \"%2\"").arg(t.Where, t.Text);
    }
    ++Windows;
  }
  // What is shown as it is in every language: the product's name and the names of the
  // window styles and fonts the platform has.
  static bool Allowed(const QString &rest) {
    static const QRegularExpression allowed(QStringLiteral("^(Kivo|Kivo Designer( -)?|Windows10.*|Fusion|.*\\.kvp)$"));
    return allowed.match(rest).hasMatch() || ThemeNames().contains(rest) || PropertyNames().contains(rest);
  }

  // The window styles are named as they are everywhere.
  static QStringList ThemeNames() { return KidePreferences() ? KidePreferences()->ThemeNames() : QStringList(); }
  // Properties are named by their published names in every language.
  static QStringList PropertyNames() {
    QStringList names;
    for (int i = 0; i < Panel()->PropCount(); ++i)
      if (const TKivoPropertyEditor *ed = Panel()->GetEditor(i))
        names << ed->Name();
    return names;
  }

  // Lists of what the user has, shown by its own names: the languages and the data
  // connections.
  const QStringList DataLists = {QStringLiteral("LanguageCB"), QStringLiteral("ConnectionLB")};
  QStringList Problems;
  int Windows = 0;
};

TEST_F(TranslatedWindowsTest, EveryTextShownIsTranslatedOnce) {
  // A component selected, so that the property panel shows rows and a description.
  TKivoPage *page = Page();
  ASSERT_NE(page, nullptr);
  for (int i = 0; i < page->ChildCount(); ++i)
    if (auto *c = dynamic_cast<TKivoControl *>(page->Child(i))) {
      SelectOnly(c);
      break;
    }
  QApplication::processEvents();
  Check(Form());
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w != Form())
      Check(w);

  // Every dialog, as it is when it opens.
  AnswerDialog = [this](QDialog *d) {
    Check(d);
    return static_cast<int>(QDialog::Rejected);
  };
  Form()->findChild<QAction *>(QStringLiteral("PreferencesMI"))->trigger();
  Form()->findChild<QAction *>(QStringLiteral("HelpAboutMI"))->trigger();
  {
    TColorPickerDialog picker(Form());
    Check(&picker);
    TDataConErrorForm timeout(Form());
    Check(&timeout);
    TPackageComponentsDialog components(Form());
    Check(&components);
    TPackageFunctionsDialog functions(Form());
    Check(&functions);
    TGetDataConnectionForm data(*KivoDataSystem, *ProjectManager, Form());
    Check(&data);
  }
  EXPECT_GE(Dialogs.size(), 2) << Dialogs.join(QStringLiteral(", ")).toStdString();
  EXPECT_GE(Windows, 10);
  EXPECT_TRUE(Problems.isEmpty()) << Problems.size() << " texts not translated:\n"
                                  << Problems.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(GTwice.isEmpty()) << GTwice.size() << " texts translated twice:\n"
                                << GTwice.join(QLatin1Char('\n')).toStdString();
}

// ---------------------------------------------------------------------------------------
// Accelerators in the shipped languages

// The letter after a text's accelerator '&' ("&&" is a plain ampersand), in lower case;
// null when it has none.
QChar AcceleratorOf(const QString &text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text[i] == QLatin1Char('&')) {
      if (text[i + 1] != QLatin1Char('&'))
        return text[i + 1].toLower();
      ++i;
    }
  return QChar();
}

// The texts whose accelerators a user presses in one place: the entries a menu shows.
QStringList MenuTexts(const QList<QAction *> &actions) {
  QStringList texts;
  for (const QAction *a : actions)
    if (a->isVisible() && !a->isSeparator())
      texts << a->text();
  return texts;
}

// ... and the controls a window shows together, hidden pages left out.
QStringList ControlTexts(QWidget *window) {
  QStringList texts;
  for (QWidget *w : window->findChildren<QWidget *>()) {
    if (w->isWindow() || !w->isVisibleTo(window))
      continue;
    if (auto *b = qobject_cast<QAbstractButton *>(w))
      texts << b->text();
    else if (auto *g = qobject_cast<QGroupBox *>(w))
      texts << g->title();
    else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
      texts << l->text();
    else if (auto *t = qobject_cast<QTabBar *>(w))
      for (int i = 0; i < t->count(); ++i)
        texts << t->tabText(i);
    else if (auto *bar = qobject_cast<QMenuBar *>(w))
      texts << MenuTexts(bar->actions());
  }
  return texts;
}

class AcceleratorTest : public EnvironmentTest, public ::testing::WithParamInterface<const char *> {
protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    Load(Sample());
    ShowWindow();
  }
  void BeforeEnvironment() override {
    const QString file = QLatin1String(GetParam()) + QStringLiteral(".rlf");
    for (const QString &name : {QStringLiteral("BASE.RLF"), file})
      ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_BINARY_DIR "/bin/") + name, ConfigDir() + QLatin1Char('/') + name));
    TKivoSettingsLock lock(QStringLiteral("Environment"));
    KivoSettings->WriteString(QStringLiteral("LangFile"), file);
  }
  void TearDown() override {
    EnvironmentTest::TearDown();
    Trans = &TransIdentity;
  }
  // A host that saves, so that the File menu shows Save and Save As.
  static void HostSave(const void *, std::int32_t, void *) {}
  TDesignerSaveProc SaveProc() const override { return &HostSave; }
  TDesignerSaveProc SaveAsProc() const override { return &HostSave; }

  // Notes every accelerator that more than one of the texts has.
  void Check(const QString &where, const QStringList &texts) {
    std::map<char16_t, QStringList> byKey;
    for (const QString &t : texts)
      if (const QChar key = AcceleratorOf(t); !key.isNull())
        byKey[key.unicode()] << t;
    for (const auto &[key, same] : byKey)
      if (same.size() > 1)
        Clashes << QStringLiteral("%1: &%2 in \"%3\"").arg(where, QChar(key), same.join(QStringLiteral("\", \"")));
    ++Places;
  }
  // A menu as it opens, after it has filled itself in.
  void CheckMenu(QMenu *menu) {
    const bool wasOpen = menu->isVisible();
    if (!wasOpen)
      menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    Check(KivoDescribe(menu) + QStringLiteral(" \"") + menu->title() + QLatin1Char('"'), MenuTexts(menu->actions()));
    menu->hide();
    QApplication::processEvents();
  }
  // A window as it opens, then with each page of each of its page stacks shown.
  void CheckPages(QWidget *window) {
    const QString where = KivoDescribe(window);
    Check(where, ControlTexts(window));
    for (QStackedWidget *stack : window->findChildren<QStackedWidget *>()) {
      const int was = stack->currentIndex();
      for (int i = 0; i < stack->count(); ++i) {
        ShowPage(window, stack->widget(i));
        Check(where + QStringLiteral(", page %1 of %2").arg(i + 1).arg(KivoDescribe(stack)), ControlTexts(window));
      }
      stack->setCurrentIndex(was);
    }
  }
  // Makes the page current in its stack, and the pages holding that stack in theirs.
  static void ShowPage(QWidget *window, QWidget *page) {
    for (QWidget *child = page, *p = page->parentWidget(); p && child != window; child = p, p = p->parentWidget())
      if (auto *stack = qobject_cast<QStackedWidget *>(p))
        stack->setCurrentWidget(child);
  }

  QStringList Clashes;
  int Places = 0;
};

TEST_P(AcceleratorTest, AreUniqueInEachMenuAndDialogPage) {
  ASSERT_EQ(Trans, &TransLookup);
  CheckPages(Form());
  // The component menu, as a right click on each component of the page opens it.
  TKivoPage *page = Page();
  ASSERT_NE(page, nullptr);
  for (int i = 0; i < page->ChildCount(); ++i)
    if (auto *c = dynamic_cast<TKivoControl *>(page->Child(i))) {
      SelectOnly(c);
      QTest::mouseClick(Designer(), Qt::RightButton, {}, Centre(c));
      ASSERT_TRUE(Form()->ControlPopup->isVisible()) << c->Name().toStdString();
      CheckMenu(Form()->ControlPopup);
    }
  // Every other menu: the main menus, their submenus and the tool windows' popups.
  for (QWidget *w : QApplication::allWidgets())
    if (auto *menu = qobject_cast<QMenu *>(w); menu && menu != Form()->HiddenActions)
      CheckMenu(menu);

  AnswerDialog = [this](QDialog *d) {
    CheckPages(d);
    return static_cast<int>(QDialog::Rejected);
  };
  Form()->findChild<QAction *>(QStringLiteral("PreferencesMI"))->trigger();
  Form()->findChild<QAction *>(QStringLiteral("HelpAboutMI"))->trigger();
  {
    TColorPickerDialog picker(Form());
    CheckPages(&picker);
    TDataConErrorForm timeout(Form());
    CheckPages(&timeout);
    TPackageComponentsDialog components(Form());
    CheckPages(&components);
    TPackageFunctionsDialog functions(Form());
    CheckPages(&functions);
    TGetDataConnectionForm data(*KivoDataSystem, *ProjectManager, Form());
    CheckPages(&data);
  }
  EXPECT_GE(Dialogs.size(), 2) << Dialogs.join(QStringLiteral(", ")).toStdString();
  EXPECT_GE(Places, 30);
  EXPECT_TRUE(Clashes.isEmpty()) << Clashes.size() << " accelerators shared in po/" << GetParam() << ".po:\n"
                                 << Clashes.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, AcceleratorTest, ::testing::Values("de", "fr"));

} // namespace
