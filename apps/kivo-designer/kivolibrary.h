#pragma once
// The designer library, loaded at run time by absolute path.

#include "kivo/kivo.h"

#include <QString>

struct TKivoLibrary {
  void (*KivoCreate)(void *) = nullptr;
  void (*KivoFree)() = nullptr;
  void (*DesignerCreate)(void *, TDesignerSaveProc, TDesignerSaveProc) = nullptr;
  void (*DesignerLoad)(const void *, int32_t) = nullptr;
  void (*DesignerShow)() = nullptr;
  uint8_t (*DesignerSave)(void **, int32_t *) = nullptr;
  void (*DesignerFree)() = nullptr;
};

// The library next to the program: ../lib/libkivo.so from the program's folder.
QString KivoLibraryPath();

// Loads the library at path and looks up all seven functions. Returns false with a
// message in error when the library or one of the functions is missing.
bool LoadKivoLibrary(const QString &path, TKivoLibrary &library, QString &error);
