// kivo-lang: the translators' tool. See kivolang.h for its commands.
#include "kivolang.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  QString errors;
  const int status = KivoLangMain(args, errors);
  if (!errors.isEmpty())
    std::fputs(qUtf8Printable(errors), stderr);
  return status;
}
