#include "shell/helpviewer.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvregularfile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

const QString KivoWebSiteUrl = QStringLiteral("https://kivo.example.org/");
const QString KivoTipsUrl = QStringLiteral("https://kivo.example.org/tips.html");

TKivoOpenUrlHook KivoOpenUrlHook;

QString KivoHelpFolder() { return QDir(KivoPath()).filePath(QStringLiteral("help")); }

QString KivoHelpTopicFile(const QString &topic) {
  const QString introduction = QDir(KivoHelpFolder()).filePath(QStringLiteral("introduction.htm"));
  // Topics are file names; anything that could leave the help folder is no topic.
  if (topic.isEmpty() || topic.contains(QLatin1Char('/')) || topic.contains(QLatin1Char('\\')) ||
      topic.startsWith(QLatin1Char('.')))
    return introduction;
  const QString file = QDir(KivoHelpFolder()).filePath(topic);
  // A topic that is no regular file (a folder, a FIFO) would only hang the viewer.
  return KivoIsRegularFile(file) ? file : introduction;
}

QString KivoHelpContentsFile() { return QDir(KivoHelpFolder()).filePath(QStringLiteral("index.htm")); }

bool KivoOpenUrl(const QUrl &url) {
  // A set hook takes the place of the desktop, and its result is returned as the outcome.
  if (KivoOpenUrlHook)
    return KivoOpenUrlHook(url);
  return QDesktopServices::openUrl(url);
}
