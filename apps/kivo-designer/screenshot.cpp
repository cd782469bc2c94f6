/*
 * Polls from a 25 ms timer until a visible QMainWindow turns up, then grabs it into an image and
 * closes it. The scheduling call returns at once and the work is done by an event loop that runs
 * later, so the target of ok has to live until then.
 */
#include "screenshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

QMainWindow *ShownMainWindow() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *main = qobject_cast<QMainWindow *>(w); main && main->isVisible())
      return main;
  return nullptr;
}

// Lets layouts and the first paints settle before the window is grabbed.
void Settle() {
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

void ScheduleScreenshot(const QString &path, QSize size, bool *ok) {
  *ok = false;
  auto *timer = new QTimer(qApp);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  timer->setInterval(25);
  QObject::connect(timer, &QTimer::timeout, timer, [=] {
    QMainWindow *window = ShownMainWindow();
    if (!window) {
      if (clock->elapsed() > 10000) {
        std::fprintf(stderr, "kivo-designer: the designer window did not show; no screenshot\n");
        timer->deleteLater();
      }
      return;
    }
    // Settle processes events, so a timer still running could enter this lambda again.
    timer->stop();
    // Leaves the maximized state first, so that the size asked for can take effect.
    if (window->isMaximized())
      window->showNormal();
    window->resize(size);
    Settle();
    const QImage image = window->grab().toImage();
    *ok = !image.isNull() && image.save(path, "PNG");
    if (!*ok)
      std::fprintf(stderr, "kivo-designer: cannot write %s\n", qUtf8Printable(path));
    window->close();
    timer->deleteLater();
  });
  timer->start();
}
