#include "language/loadlanguage.h"

#include "context/kideenvironmentprefs.h"
#include "kvcore/kverror.h"
#include "kvcore/kvsettings.h"
#include "kvcore/kvtrans.h"
#include "language/transtables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <exception>
#include <utility>

namespace {

const QString EnvironmentSection = QStringLiteral("Environment");
const QString LangFileKey = QStringLiteral("LangFile");
const QString BaseTableName = QStringLiteral("BASE.RLF");

QString GLanguageFolder;
QString GLoadProblem;

// Only a file of the language folder may be named: a value that reaches elsewhere is
// taken for a file that is not there.
bool IsPlainFileName(const QString &name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         name != QLatin1String(".") && name != QLatin1String("..");
}

// The language file of the first of the user's languages that has one, or empty. The
// default locale is the system's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) unless the host
// program chose another.
QString SystemLanguageFile(const QString &folder) {
  for (const QString &language : QLocale().uiLanguages()) {
    const QString code = language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
    if (code.isEmpty() || code == QLatin1String("c"))
      continue;
    const QString file = code + QStringLiteral(".rlf");
    if (QFileInfo(folder + file).isFile())
      return file;
  }
  return QString();
}

QString Reason(const std::exception &e) {
  if (const auto *k = dynamic_cast<const EKivoError *>(&e))
    return k->Message();
  return QString::fromLocal8Bit(e.what());
}

} // namespace

QString KideLanguageFolder() {
  const QString folder = GLanguageFolder.isEmpty() ? QCoreApplication::applicationDirPath() : GLanguageFolder;
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void SetKideLanguageFolder(const QString &folder) { GLanguageFolder = folder; }

QString TakeLanguageLoadProblem() { return std::exchange(GLoadProblem, QString()); }

void LoadLanguage() {
  GLoadProblem.clear();
  TKivoSettingsLock lock(EnvironmentSection);
  const bool stored = KivoSettings->ValueExists(LangFileKey);
  LangFile = KivoSettings->ReadString(LangFileKey, QString());
  const QString folder = KideLanguageFolder();
  const QString base = folder + BaseTableName;
  if (!stored)
    LangFile = SystemLanguageFile(folder);
  if (!IsPlainFileName(LangFile) || !QFileInfo(base).isFile() || !QFileInfo(folder + LangFile).isFile()) {
    // English: also after an environment of this process showed another language.
    LangFile.clear();
    Trans = &TransIdentity;
    return;
  }
  QString reading = base;
  try {
    TTransTables tables;
    tables.LoadBaseTable(base);
    reading = folder + LangFile;
    tables.LoadLanguageTable(reading);
    TransCharset = tables.Header().Charset;
    InstallTransTables(std::move(tables));
    Trans = &TransLookup;
  } catch (const std::exception &e) {
    // The environment comes up all the same, in English, as without a language.
    LangFile.clear();
    Trans = &TransIdentity;
    GLoadProblem = Trans(QStringLiteral("The language file \"%1\" could not be read, so Kivo is shown in English: %2"))
                       .arg(QDir::toNativeSeparators(reading), Reason(e));
  }
}
