// Every text the designer shows passes through Trans once, and is a text of the base
// table: the whole environment runs under a language whose every translation is the
// English text in brackets ("⟦Cu&t⟧"), built from the texts kivo-lang extracts from the
// sources; the main window, its menus, its tool windows and every dialog are walked. A
// text without brackets was missed by the extraction, shown untranslated, or translated
// before the language was loaded; a text handed to Trans with brackets already was
// translated twice.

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
#include <QRegularExpression>
#include <QSaveFile>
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

} // namespace
