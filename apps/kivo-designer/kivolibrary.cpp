#include "kivolibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <dlfcn.h>

QString KivoLibraryPath() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/libkivo.so"));
}

namespace {
template <class F> bool Resolve(void *handle, const char *name, F &slot, QString &error) {
  slot = reinterpret_cast<F>(dlsym(handle, name));
  if (!slot)
    error = QStringLiteral("%1 does not export %2").arg(KivoLibraryPath(), QLatin1String(name));
  return slot != nullptr;
}
} // namespace

bool LoadKivoLibrary(const QString &path, TKivoLibrary &library, QString &error) {
  // An absolute path, so no search path can substitute another library.
  if (!QDir::isAbsolutePath(path)) {
    error = QStringLiteral("not an absolute path: %1").arg(path);
    return false;
  }
  // Kept loaded until the process ends: the library's Qt objects and statics may be
  // referred to by Qt until then.
  void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = QString::fromLocal8Bit(dlerror());
    return false;
  }
  return Resolve(handle, "KivoCreate", library.KivoCreate, error) &&
         Resolve(handle, "KivoFree", library.KivoFree, error) &&
         Resolve(handle, "DesignerCreate", library.DesignerCreate, error) &&
         Resolve(handle, "DesignerLoad", library.DesignerLoad, error) &&
         Resolve(handle, "DesignerShow", library.DesignerShow, error) &&
         Resolve(handle, "DesignerSave", library.DesignerSave, error) &&
         Resolve(handle, "DesignerFree", library.DesignerFree, error);
}
