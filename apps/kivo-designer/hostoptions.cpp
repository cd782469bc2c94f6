#include "hostoptions.h"

THostOptions ParseHostOptions(int argc, char **argv) {
  THostOptions o;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
      o.Help = true;
    } else if (arg == QLatin1String("--screenshot") || arg.startsWith(QLatin1String("--screenshot="))) {
      if (arg.contains(QLatin1Char('=')))
        o.Screenshot = arg.section(QLatin1Char('='), 1);
      else if (i + 1 < argc)
        o.Screenshot = QString::fromLocal8Bit(argv[++i]);
      if (o.Screenshot.isEmpty())
        o.Error = QStringLiteral("--screenshot needs the name of the PNG file to write");
    } else if (arg.startsWith(QLatin1String("--save-on-close="))) {
      const QString v = arg.section(QLatin1Char('='), 1);
      if (v == QLatin1String("ask"))
        o.OnClose = TCloseAction::caAsk;
      else if (v == QLatin1String("yes"))
        o.OnClose = TCloseAction::caSave;
      else if (v == QLatin1String("no"))
        o.OnClose = TCloseAction::caDiscard;
      else
        o.Error = QStringLiteral("--save-on-close takes ask, yes or no, not \"%1\"").arg(v);
    } else if (arg.startsWith(QLatin1String("--")) || (arg.startsWith(QLatin1Char('-')) && arg.size() > 1)) {
      o.Error = QStringLiteral("unknown option %1").arg(arg);
    } else if (o.File.isEmpty()) {
      o.File = arg;
    } else {
      o.Error = QStringLiteral("only one project file can be opened");
    }
  }
  return o;
}

QString HostUsage() {
  return QStringLiteral(
      "usage: kivo-designer [--save-on-close=ask|yes|no] [FILE]\n"
      "       kivo-designer --screenshot OUT.png [FILE]\n"
      "\n"
      "Opens the report project FILE in the designer (a new, empty project without FILE).\n"
      "Save writes FILE back; Save As asks for a new name. Files are replaced atomically.\n"
      "\n"
      "  --save-on-close=ask  ask whether to save unsaved changes on close (default)\n"
      "  --save-on-close=yes  save them without asking (FILE is needed for a new project)\n"
      "  --save-on-close=no   discard them without asking\n"
      "  --screenshot OUT.png render the designer window with FILE to a PNG and quit;\n"
      "                       works without a display server, with default settings\n");
}

bool HostDisplayAvailable() {
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0).trimmed();
  const bool x = platform.isEmpty() || platform == QLatin1String("xcb");
  const bool wayland = platform.isEmpty() || platform.startsWith(QLatin1String("wayland"));
  if (!x && !wayland)
    return true;
  return (x && !qEnvironmentVariableIsEmpty("DISPLAY")) || (wayland && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}
