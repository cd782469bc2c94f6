/*
 * Turns the argument vector into a THostOptions and judges from environment variables alone
 * whether a display can be reached. The parser prints nothing and doesn't stop at a mistake: it
 * runs to the last argument, and main then looks at Help before Error.
 */
#include "hostoptions.h"

THostOptions ParseHostOptions(int argc, char **argv) {
  THostOptions o;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
      o.Help = true;
    } else if (arg == QLatin1String("--screenshot") || arg.startsWith(QLatin1String("--screenshot="))) {
      // Everything after the first '=' is the name, so --screenshot=a=b.png gives a=b.png. The
      // separate form takes the next argument whatever it looks like, even --help.
      if (arg.contains(QLatin1Char('=')))
        o.Screenshot = arg.section(QLatin1Char('='), 1);
      else if (i + 1 < argc)
        o.Screenshot = QString::fromLocal8Bit(argv[++i]);
      if (o.Screenshot.isEmpty())
        o.Error = QStringLiteral("--screenshot needs the name of the PNG file to write");
    } else if (arg.startsWith(QLatin1String("--")) || (arg.startsWith(QLatin1Char('-')) && arg.size() > 1)) {
      // A lone "-" is not an option and falls through to the file name.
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
      "usage: kivo-designer [FILE]\n"
      "       kivo-designer --screenshot OUT.png [FILE]\n"
      "\n"
      "Opens the report project FILE in the designer (a new project of one report with one\n"
      "page without FILE, or in place of a FILE that is not a project, which is left as it\n"
      "is). Save (Ctrl+S) writes FILE, replacing it atomically; Save As asks for a new name,\n"
      "and so does the first Save of a new project, in the documents folder. A save that\n"
      "fails says why and offers another place. Closing with unsaved changes asks Save,\n"
      "Discard or Cancel while the window is still open.\n"
      "\n"
      "  --screenshot OUT.png render the designer window with FILE to a PNG and quit;\n"
      "                       works without a display server, with default settings\n");
}

bool HostDisplayAvailable() {
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0).trimmed();
  // An unset platform leaves both kinds possible, so either display variable is then enough.
  const bool x = platform.isEmpty() || platform == QLatin1String("xcb");
  const bool wayland = platform.isEmpty() || platform.startsWith(QLatin1String("wayland"));
  // Platforms such as offscreen need no server; main's second check passes this way once it has
  // set that platform.
  if (!x && !wayland)
    return true;
  return (x && !qEnvironmentVariableIsEmpty("DISPLAY")) || (wayland && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}
