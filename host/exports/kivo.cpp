// The library's seven entry points. Each runs its whole body under a guard: a host
// written in any language must never see an exception, and gets no message either.
//
// A host may call them from inside its save procedure, or from its own events while
// DesignerShow runs: the window's event handling is then on the stack. What would free
// it waits until the window has closed; what would make or show another window, or
// replace the project under the save, does nothing (kivo/kivo.h says what each does).
#define KIVO_BUILDING_LIBRARY
#include "kivo/kivo.h"

#include "host/kidedesigner.h"
#include "host/kideenvironment.h"
#include "kvcore/kverror.h"

#include <QLoggingCategory>

namespace {

// Off unless enabled, e.g. QT_LOGGING_RULES="kivo.exports.info=true".
Q_LOGGING_CATEGORY(lcExports, "kivo.exports", QtWarningMsg)

template <class F> void Guarded(const char *name, F &&body) noexcept {
  try {
    body();
  } catch (const EKivoError &e) {
    qCInfo(lcExports, "%s: %s", name, qUtf8Printable(e.Message()));
  } catch (const std::exception &e) {
    qCInfo(lcExports, "%s: %s", name, e.what());
  } catch (...) {
    qCInfo(lcExports, "%s: unknown failure", name);
  }
}

} // namespace

extern "C" {

KIVO_EXPORT void KivoCreate(void *Reserved) {
  (void)Reserved;
  Guarded("KivoCreate", [] { KideEnvironmentCreate(); });
}

KIVO_EXPORT void KivoFree(void) {
  Guarded("KivoFree", [] {
    if (KideDesignerBusy())
      KideFreeWhenClosed(true);
    else
      KideEnvironmentFree();
  });
}

KIVO_EXPORT void DesignerCreate(void *UserData, TDesignerSaveProc SaveProc, TDesignerSaveProc SaveAsProc) {
  Guarded("DesignerCreate", [&] {
    if (!KideDesignerBusy())
      KideDesignerCreate(UserData, SaveProc, SaveAsProc);
  });
}

KIVO_EXPORT void DesignerLoad(const void *Buffer, int32_t Size) {
  Guarded("DesignerLoad", [&] {
    if (!KideInSaveProc())
      KideDesignerLoad(Buffer, Size);
  });
}

KIVO_EXPORT void DesignerShow(void) {
  Guarded("DesignerShow", [] { KideDesignerShow(); });
}

KIVO_EXPORT uint8_t DesignerSave(void **Buffer, int32_t *Size) {
  bool saved = false;
  Guarded("DesignerSave", [&] { saved = KideDesignerSave(Buffer, Size); });
  return saved ? 1 : 0;
}

KIVO_EXPORT void DesignerFree(void) {
  Guarded("DesignerFree", [] {
    if (KideDesignerBusy())
      KideFreeWhenClosed(false);
    else
      KideDesignerFree();
  });
}

} // extern "C"
