#pragma once
// What the export tests and the cycle program share: the library loaded the way a host
// loads it (dlopen by absolute path, the seven names looked up), the sample project,
// and a way to close the designer window from inside its modal loop.

#include "kivo/kivo.h"

#include <QByteArray>
#include <QString>

class QMainWindow;

struct TKivoExports {
  void (*KivoCreate)(void *);
  void (*KivoFree)();
  void (*DesignerCreate)(void *, TDesignerSaveProc, TDesignerSaveProc);
  void (*DesignerLoad)(const void *, int32_t);
  void (*DesignerShow)();
  uint8_t (*DesignerSave)(void **, int32_t *);
  void (*DesignerFree)();
};

// build/lib/libkivo.so, loaded on first use; ends the process when it cannot be.
const TKivoExports &Kivo();

// The bytes of build/examples/sample.kvp; ends the process when it cannot be read.
const QByteArray &SampleProject();

// The designer's main window while it exists (a top-level QMainWindow), or nil.
QMainWindow *DesignerWindow();

// Closes the designer window once its modal loop runs, so DesignerShow returns; then
// runs whileShown (if given) just before the close. Needs the application object.
void PostCloseDesigner(void (*whileShown)() = nullptr);

// The process's resident memory in bytes.
long long ResidentBytes();
