// Feeds arbitrary bytes to the designer as a host hands over a project: the whole
// environment is up, its window shown off screen, and every input that loads is painted
// (the window with the page designer, the rulers and the property panel) and saved
// again. Whatever the bytes, a load either succeeds or raises the core's error, and a
// failed load leaves the project on screen exactly as it was.
#include "host/kidedesigner.h"
#include "host/kideenvironment.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"
#include "shell/mainform.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

namespace {

// The designer's project as DesignerSave would hand it over, whether or not it changed.
QByteArray Saved() {
  if (!ProjectManager)
    std::abort();
  TMemoryStream out;
  ProjectManager->SaveToStream(out);
  return out.ToByteArray();
}

// Renders the window into an image, as a paint of the screen would.
void Paint() {
  TMainForm *form = MainForm();
  if (!form)
    std::abort();
  QApplication::processEvents();
  QImage image(form->size(), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  form->render(&painter);
}

// The project every failed load must leave in place: the designer's own new project.
const QByteArray &Reference() {
  static const QByteArray reference = Saved();
  return reference;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings the environment writes go to a folder of their own, not the user's.
  static const QString settings = QDir::tempPath() + QStringLiteral("/kivo-fuzz-designer-load");
  QDir().mkpath(settings);
  qputenv("XDG_CONFIG_HOME", settings.toLocal8Bit());
  KideEnvironmentCreate();
  KideDesignerCreate(nullptr, nullptr, nullptr);
  MainForm()->resize(1200, 800);
  MainForm()->show();
  Paint();
  (void)Reference();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
  if (size > static_cast<size_t>(INT32_MAX))
    return 0;
  try {
    KideDesignerLoad(data, static_cast<std::int32_t>(size));
  } catch (const EKivoError &) {
    if (Saved() != Reference())
      std::abort(); // a failed load changed the project
    return 0;
  }
  Paint();
  // What loaded saves, and what it saves loads again.
  const QByteArray again = Saved();
  try {
    KideDesignerLoad(again.constData(), static_cast<std::int32_t>(again.size()));
  } catch (const EKivoError &) {
    std::abort();
  }
  // Back to the reference for the next input.
  KideDesignerLoad(Reference().constData(), static_cast<std::int32_t>(Reference().size()));
  return 0;
}
