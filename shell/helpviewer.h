#pragma once
// Where the HTML help lies below the installation folder (shown by the help window,
// shell/helpwindow.h), and the web pages of the product, opened in the desktop's browser.

#include <QString>
#include <QUrl>
#include <functional>

// The folder of the help pages: "help" under KivoPath().
QString KivoHelpFolder();
// The full path of a help topic ("introduction.htm"). A topic without a page of its own
// leads to the introduction, so asking for help never ends on a missing page.
QString KivoHelpTopicFile(const QString &topic);
// The first page of the help, with its table of contents.
QString KivoHelpContentsFile();

// Where the Web site and Tips and Tricks entries lead.
extern const QString KivoWebSiteUrl;
extern const QString KivoTipsUrl;

// Opens a page with the desktop; false when it cannot. Replaced by tests to see what
// would be opened.
using TKivoOpenUrlHook = std::function<bool(const QUrl &url)>;
extern TKivoOpenUrlHook KivoOpenUrlHook;
bool KivoOpenUrl(const QUrl &url);
