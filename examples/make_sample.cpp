// Writes the sample project: a report with two pages, and a global page.
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kivo-make-sample OUTPUT.kvp\n");
    return 2;
  }
  try {
    TKivoProjectManager pm;
    pm.SetNameQuiet(QStringLiteral("KivoProject"));
    TKivoReport *report = pm.NewReport();
    report->SetDescription(QStringLiteral("Customer list with an address label page"));
    report->NewPage();
    report->NewPage();
    pm.NewGlobalPage();

    TMemoryStream out;
    pm.SaveToStream(out);
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out.Memory(), out.Size()) != out.Size() || !file.commit()) {
      std::fprintf(stderr, "kivo-make-sample: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const EKivoError &e) {
    std::fprintf(stderr, "kivo-make-sample: %s\n", e.what());
    return 1;
  }
  return 0;
}
