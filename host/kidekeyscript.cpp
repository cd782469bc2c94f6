#include "host/kidekeyscript.h"

#include "kvcore/kvregularfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr qint64 MaxScriptBytes = 64 * 1024;
constexpr int MaxLineLength = 1024;
constexpr int WaitLimit = 20000; // milliseconds a wait step may take
constexpr int StepPause = 30;    // between steps, so what a key started can settle
constexpr int KeyScriptFailed = 3; // the exit status of a script that failed

struct TStep {
  int Line = 0;
  QString Command;
  QString Argument;
};

// Ends the process: a script stands in for a user, and without it nobody would ever
// answer the window it stopped in.
[[noreturn]] void Report(int line, const QString &what) {
  std::fprintf(stderr, "kivo key script, line %d: %s\n", line, qUtf8Printable(what));
  std::fflush(stderr);
  std::_Exit(KeyScriptFailed);
}

// The script's steps; a script that cannot be read ends the process.
std::vector<TStep> ReadScript(const QString &path) {
  QFile file(path);
  QString why;
  if (!KivoOpenRegularFile(file, why))
    Report(0, QStringLiteral("cannot read %1: %2").arg(path, why));
  if (file.size() > MaxScriptBytes)
    Report(0, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(MaxScriptBytes));
  std::vector<TStep> steps;
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (lines[i].size() > MaxLineLength)
      Report(number, QStringLiteral("the line is longer than %1 bytes").arg(MaxLineLength));
    const QString line = QString::fromUtf8(lines[i]).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
      continue;
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    TStep step{number, line.left(space).toLower(), space < 0 ? QString() : line.mid(space + 1)};
    static const QStringList known = {QStringLiteral("wait"), QStringLiteral("key"), QStringLiteral("type"),
                                      QStringLiteral("sleep"), QStringLiteral("close")};
    if (!known.contains(step.Command))
      Report(number, QStringLiteral("unknown step \"%1\"").arg(step.Command));
    steps.push_back(step);
  }
  return steps;
}

// The text a key event carries, as the window system gives it for that key.
QString KeyText(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
    return QString();
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return QStringLiteral("\r");
  case Qt::Key_Tab:
    return QStringLiteral("\t");
  case Qt::Key_Escape:
    return QStringLiteral("\x1b");
  case Qt::Key_Backspace:
    return QStringLiteral("\b");
  default:
    break;
  }
  if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis) {
    const QChar c(key);
    return QString(modifiers & Qt::ShiftModifier ? c.toUpper() : c.toLower());
  }
  return QString();
}

// Whether the window's title, or a message's text, holds the text.
bool Shows(const QWidget *window, const QString &text) {
  if (window->windowTitle().contains(text))
    return true;
  auto *box = qobject_cast<const QMessageBox *>(window);
  return box && (box->text().contains(text) || box->informativeText().contains(text));
}

class TKeyScriptPlayer : public QObject {
public:
  explicit TKeyScriptPlayer(std::vector<TStep> steps) : QObject(qApp), FSteps(std::move(steps)) {}

  void Start() { Next(0); }

private:
  void Next(int delay) {
    QTimer::singleShot(delay, this, [this] { Run(); });
  }

  [[noreturn]] void Fail(const QString &what) { Report(FSteps[std::min(FIndex, FSteps.size() - 1)].Line, what); }

  void Run() {
    if (FIndex >= FSteps.size()) {
      deleteLater();
      return;
    }
    const TStep &step = FSteps[FIndex];
    if (step.Command == QLatin1String("wait")) {
      if (!Waited(step.Argument))
        return;
    } else if (step.Command == QLatin1String("sleep")) {
      bool ok = false;
      const int ms = step.Argument.toInt(&ok);
      if (!ok || ms < 0)
        Fail(QStringLiteral("sleep needs a number of milliseconds"));
      ++FIndex;
      return Next(ms);
    } else if (!FWindow) {
      Fail(QStringLiteral("no window to send keys to: wait for one first"));
    }
    // A key may open a modal window whose loop runs until a later step answers it, so the
    // next step is due before this one acts.
    ++FIndex;
    Next(StepPause);
    if (step.Command == QLatin1String("key")) {
      const QKeySequence sequence = QKeySequence::fromString(step.Argument, QKeySequence::PortableText);
      if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown) {
        --FIndex;
        Fail(QStringLiteral("\"%1\" names no key").arg(step.Argument));
      }
      const QKeyCombination combination = sequence[0];
      SendKey(FWindow, combination.key(), combination.keyboardModifiers());
    } else if (step.Command == QLatin1String("type")) {
      const QPointer<QWidget> window = FWindow;
      for (QChar c : step.Argument) {
        const bool upper = c.isUpper();
        SendKey(window, static_cast<int>(c.toUpper().unicode()), upper ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
      }
    } else if (step.Command == QLatin1String("close")) {
      FWindow->close();
    }
  }

  // Whether the window has come; otherwise looks again shortly, or fails at the limit.
  // Whether the modal window leaves the window to the user: it is that window, or the
  // window belongs to it (a window of the designer's own beside its modal main window).
  static bool Reachable(const QWidget *window, const QWidget *modal) {
    for (const QWidget *w = window; w; w = w->parentWidget())
      if (w == modal)
        return true;
    return !modal;
  }

  bool Waited(const QString &title) {
    if (!FClock.isValid())
      FClock.start();
    QWidget *modal = QApplication::activeModalWidget();
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w->isVisible() && Shows(w, title) && Reachable(w, modal)) {
        FWindow = w;
        if (!w->isActiveWindow())
          w->activateWindow();
        FClock.invalidate();
        return true;
      }
    if (FClock.elapsed() > WaitLimit)
      Fail(QStringLiteral("no window showing \"%1\" came within %2 seconds").arg(title).arg(WaitLimit / 1000));
    Next(50);
    return false;
  }

  static void SendKey(const QPointer<QWidget> &window, int key, Qt::KeyboardModifiers modifiers,
                      QString text = QString()) {
    if (text.isNull())
      text = KeyText(key, modifiers);
    QWidget *focus = window ? window->focusWidget() : nullptr;
    QPointer<QWidget> target = focus ? focus : window.data();
    if (!target)
      return;
    // A key press that does not come from the window system is offered to the focused
    // control's override and to the shortcuts first by Qt itself, as a typed key is.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    if (!target)
      return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
  }

  std::vector<TStep> FSteps;
  size_t FIndex = 0;
  QPointer<QWidget> FWindow;
  QElapsedTimer FClock;
};

} // namespace

void KideStartKeyScript() {
  const QString path = qEnvironmentVariable("KIVO_KEY_SCRIPT");
  if (path.isEmpty() || !qApp)
    return;
  std::vector<TStep> steps = ReadScript(path);
  if (steps.empty())
    return;
  (new TKeyScriptPlayer(std::move(steps)))->Start();
}
