#include "kivolang.h"

#include "languagewriter.h"

#include "kvcore/kverror.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

QByteArray ReadFile(const QString &name) {
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly))
    throw ELanguageBuildError({QStringLiteral("%1: %2").arg(name, f.errorString())});
  return f.readAll();
}

void WriteFile(const QString &name, const QByteArray &bytes) {
  QSaveFile f(name);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw ELanguageBuildError({QStringLiteral("%1: %2").arg(name, f.errorString())});
}

// The arguments of one command: positional ones and the values of its options.
struct TArgs {
  QStringList Positional;
  QString Output, Root, Template;
  QString Error;
};

TArgs Parse(const QStringList &args) {
  TArgs a;
  for (int i = 1; i < args.size(); ++i) {
    const QString &arg = args[i];
    auto value = [&](QString &into) {
      if (i + 1 >= args.size())
        a.Error = QStringLiteral("%1 needs a value").arg(arg);
      else
        into = args[++i];
    };
    if (arg == QLatin1String("-o") || arg == QLatin1String("--output"))
      value(a.Output);
    else if (arg == QLatin1String("--root"))
      value(a.Root);
    else if (arg == QLatin1String("--template"))
      value(a.Template);
    else if (arg.startsWith(QLatin1Char('-')))
      a.Error = QStringLiteral("unknown option %1").arg(arg);
    else
      a.Positional << arg;
  }
  return a;
}

const char Usage[] = "usage:\n"
                     "  kivo-lang extract [--root DIR] -o TEMPLATE.pot\n"
                     "  kivo-lang base TEMPLATE.pot -o BASE.RLF\n"
                     "  kivo-lang language LANG.po --template TEMPLATE.pot -o LANG.rlf\n"
                     "  kivo-lang po BASE.RLF [LANG.rlf] -o OUT.po\n";

} // namespace

QString PoHeader(const QString &language, const QString &languageName) {
  QString h = QStringLiteral("Project-Id-Version: Kivo\n"
                             "Report-Msgid-Bugs-To: \n"
                             "PO-Revision-Date: 2025-01-01 00:00+0000\n"
                             "Last-Translator: Kivo\n"
                             "Language-Team: Kivo\n");
  // The template's texts are English.
  h += QStringLiteral("Language: %1\n").arg(language.isEmpty() ? QStringLiteral("en") : language);
  h += QStringLiteral("MIME-Version: 1.0\n"
                      "Content-Type: text/plain; charset=UTF-8\n"
                      "Content-Transfer-Encoding: 8bit\n");
  if (!languageName.isEmpty())
    h += QStringLiteral("X-Kivo-Language-Name: %1\n").arg(languageName);
  return h;
}

TPoFile MakeTemplate(const TSourceTexts &texts) {
  TPoFile po;
  po.Header.TranslatorComments = {QStringLiteral("The texts of Kivo, for its translators: made by kivo-lang extract"),
                                  QStringLiteral("from the sources; do not edit by hand.")};
  po.Header.Str = PoHeader();
  for (const TSourceText &t : texts.Texts()) {
    TPoEntry e;
    e.Id = t.Text;
    e.References = t.Locations;
    e.Flags = FormatFlags(t.Text);
    po.Entries.push_back(e);
  }
  return po;
}

int KivoLangMain(const QStringList &args, QString &errors) {
  const QString command = args.value(0);
  const TArgs a = Parse(args);
  auto wrong = [&](const QString &why) {
    errors = QStringLiteral("kivo-lang: %1\n%2").arg(why, QLatin1String(Usage));
    return 2;
  };
  if (!a.Error.isEmpty())
    return wrong(a.Error);
  if (a.Output.isEmpty() && !command.isEmpty())
    return wrong(QStringLiteral("no output file (-o)"));
  try {
    if (command == QLatin1String("extract")) {
      if (!a.Positional.isEmpty())
        return wrong(QStringLiteral("extract takes no files"));
      const QString root = a.Root.isEmpty() ? QDir::currentPath() : a.Root;
      const QByteArray pot = WritePo(MakeTemplate(ExtractAllTexts(root)));
      // Left alone when the texts are the same, so that what is built from it is not.
      QFile old(a.Output);
      if (!old.open(QIODevice::ReadOnly) || old.readAll() != pot)
        WriteFile(a.Output, pot);
    } else if (command == QLatin1String("base")) {
      if (a.Positional.size() != 1)
        return wrong(QStringLiteral("base takes one template"));
      WriteFile(a.Output, WriteBaseTable(ReadPo(ReadFile(a.Positional[0]), a.Positional[0])));
    } else if (command == QLatin1String("language")) {
      if (a.Positional.size() != 1 || a.Template.isEmpty())
        return wrong(QStringLiteral("language takes one PO file and --template"));
      const TPoFile templ = ReadPo(ReadFile(a.Template), a.Template);
      const TPoFile po = ReadPo(ReadFile(a.Positional[0]), a.Positional[0]);
      WriteFile(a.Output, WriteLanguageFile(templ, po, a.Positional[0]));
    } else if (command == QLatin1String("po")) {
      if (a.Positional.size() < 1 || a.Positional.size() > 2)
        return wrong(QStringLiteral("po takes a base table and at most one language file"));
      const QByteArray language = a.Positional.size() == 2 ? ReadFile(a.Positional[1]) : QByteArray();
      TPoFile po = PoFromLanguageFiles(ReadFile(a.Positional[0]), language);
      WriteFile(a.Output, WritePo(po));
    } else {
      return wrong(command.isEmpty() ? QStringLiteral("no command") : QStringLiteral("unknown command %1").arg(command));
    }
  } catch (const ELanguageBuildError &e) {
    errors = e.Problems.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return 1;
  } catch (const EPoError &e) {
    errors = e.Message + QLatin1Char('\n');
    return 1;
  } catch (const EKivoError &e) {
    errors = QStringLiteral("kivo-lang: %1\n").arg(e.Message());
    return 1;
  }
  return 0;
}
