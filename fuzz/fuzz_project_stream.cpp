// Feeds arbitrary bytes to the project stream reader. Whatever the bytes, loading
// either succeeds or raises the core's error, and a failure leaves the project that
// was loaded before exactly as it was.
#include "core/kideinterface_compression.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

namespace {
TKivoProjectManager *Project() {
  static TKivoProjectManager *pm = [] {
    InstallCompressionCallbacks();
    auto *p = new TKivoProjectManager();
    p->SetNameQuiet(QStringLiteral("KivoProject"));
    TKivoReport *r = p->NewReport();
    r->NewPage();
    p->NewGlobalPage();
    return p;
  }();
  return pm;
}

QByteArray Saved(TKivoProjectManager &pm) {
  TMemoryStream out;
  pm.SaveToStream(out);
  return out.ToByteArray();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
  TKivoProjectManager &pm = *Project();
  static const QByteArray before = Saved(pm);
  TReadOnlyMemoryStream in(data, static_cast<std::int64_t>(size));
  try {
    pm.LoadFromStream(in);
    // Whatever loaded must save again; then put the reference project back.
    Saved(pm);
    TReadOnlyMemoryStream back(before.constData(), before.size());
    pm.LoadFromStream(back);
  } catch (const EKivoError &) {
    if (Saved(pm) != before)
      std::abort();
  }
  return 0;
}
