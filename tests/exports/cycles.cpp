// Opens and closes the designer many times in one process, the way a host that keeps
// the library loaded does, and prints the resident size after cycle 10 and after the
// last one. Exits with 1 when it grew by more than 5 MB in between.
//
//   kivo_export_cycles [CYCLES] [--environment]
//
// A cycle is DesignerCreate, DesignerLoad of the sample project, DesignerShow closed by
// a posted close, DesignerFree, inside one KivoCreate ... KivoFree. With --environment
// each cycle also runs KivoCreate and KivoFree (and so makes and deletes the Qt
// application object). Run under LeakSanitizer to check that nothing stays behind.
#include "kivolib.h"

#include <QTemporaryDir>
#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Cycle() {
  const QByteArray &sample = SampleProject();
  Kivo().DesignerCreate(nullptr, nullptr, nullptr);
  Kivo().DesignerLoad(sample.constData(), static_cast<int32_t>(sample.size()));
  PostCloseDesigner();
  Kivo().DesignerShow();
  void *buffer = nullptr;
  int32_t size = 0;
  Kivo().DesignerSave(&buffer, &size);
  Kivo().DesignerFree();
}

} // namespace

int main(int argc, char **argv) {
  int cycles = 200;
  bool environment = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--environment") == 0)
      environment = true;
    else
      cycles = std::atoi(argv[i]);
  }
  if (cycles < 10) {
    std::fprintf(stderr, "usage: kivo_export_cycles [CYCLES>=10] [--environment]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window saves its state on every close; keep that away from the user's settings.
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());

  long long at10 = 0;
  if (!environment)
    Kivo().KivoCreate(nullptr);
  for (int i = 1; i <= cycles; ++i) {
    if (environment)
      Kivo().KivoCreate(nullptr);
    Cycle();
    if (environment)
      Kivo().KivoFree();
    if (i == 10)
      at10 = ResidentBytes();
  }
  const long long atEnd = ResidentBytes();
  if (!environment)
    Kivo().KivoFree();

  const double mb = 1024.0 * 1024.0;
  std::printf("resident after cycle 10: %.1f MB\n", at10 / mb);
  std::printf("resident after cycle %d: %.1f MB\n", cycles, atEnd / mb);
  std::printf("growth: %+.2f MB (limit 5 MB)\n", (atEnd - at10) / mb);
  return atEnd - at10 > 5 * 1024 * 1024 ? 1 : 0;
}
