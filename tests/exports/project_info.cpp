// kivo_project_info FILE: reads a project file through the core package, as the designer
// would load it, and lists what it holds, one item a line:
//   report NAME / page REPORT.NAME CHILDREN / global NAME CHILDREN / data NAME
// Exit status 0 when it loads, 2 (with the reason on standard error) when it does not.
// The scripts that drive the hosts check with it that what a save wrote loads back.
#include "kivolib.h"

#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QFile>
#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kivo_project_info FILE\n");
    return 1;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "kivo_project_info: cannot read %s: %s\n", argv[1], qUtf8Printable(file.errorString()));
    return 2;
  }
  const QByteArray bytes = file.readAll();
  // The environment brings the stream decompression the core reads compressed projects with.
  Kivo().KivoCreate(nullptr);
  int status = 0;
  try {
    TKivoProjectManager project;
    TReadOnlyMemoryStream stream(bytes.constData(), bytes.size());
    project.LoadFromStream(stream);
    for (int i = 0; i < project.ReportCount(); ++i) {
      TKivoReport *report = project.GetReport(i);
      std::printf("report %s\n", qUtf8Printable(report->Name()));
      for (int j = 0; j < report->PageCount(); ++j)
        std::printf("page %s.%s %d\n", qUtf8Printable(report->Name()), qUtf8Printable(report->GetPage(j)->Name()),
                    report->GetPage(j)->ChildCount());
    }
    for (int i = 0; i < project.GlobalPageCount(); ++i)
      std::printf("global %s %d\n", qUtf8Printable(project.GetGlobalPage(i)->Name()), project.GetGlobalPage(i)->ChildCount());
    for (int i = 0; i < project.DataObjectCount(); ++i)
      std::printf("data %s\n", qUtf8Printable(project.GetDataObject(i)->Name()));
  } catch (const EKivoError &e) {
    std::fprintf(stderr, "kivo_project_info: %s does not load: %s\n", argv[1], qUtf8Printable(e.Message()));
    status = 2;
  }
  Kivo().KivoFree();
  return status;
}
