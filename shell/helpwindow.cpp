/*
 * Shows help pages in a text browser with back, forward and contents buttons, and decides where
 * each clicked link leads. ShowPage sets the page directly, while links pass through LinkClicked,
 * which keeps pages of the help folder in the window and gives outside addresses to
 * KivoOpenWebPage. The browser keeps the history, and its signals switch the back and forward
 * buttons.
 */
#include "shell/helpwindow.h"

#include "context/kideguard.h"
#include "shell/helpviewer.h"

#include "kvcore/kvtrans.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Whether the address is a page of the help folder; nothing else is shown in the window.
bool IsHelpPage(const QUrl &url) {
  if (!url.isLocalFile())
    return false;
  // Canonical paths have links and ".." resolved, so a path that only looks as if it were in the
  // folder is judged by where it really ends. A missing file gives an empty path and so is no help
  // page.
  const QString folder = QFileInfo(KivoHelpFolder()).canonicalFilePath();
  const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
  // The added slash makes the match end at a folder name: without it "/x/help2/a.htm" would count
  // as lying in "/x/help".
  return !folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}
} // namespace

TKideHelpWindow::TKideHelpWindow(QWidget *parent) : QDialog(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(Trans(QStringLiteral("Kivo Help")));
  resize(640, 520);
  auto button = [this](const char *name, const char *caption) {
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(Trans(QString::fromLatin1(caption)));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
  };
  BackBtn = button("BackBtn", Translatable("&Back"));
  ForwardBtn = button("ForwardBtn", Translatable("&Forward"));
  ContentsBtn = button("ContentsBtn", Translatable("&Contents"));
  Browser = new QTextBrowser(this);
  Browser->setObjectName(QStringLiteral("HelpBrowser"));
  // Every link passes LinkClicked, which keeps the window on the help folder's pages.
  Browser->setOpenLinks(false);
  // The pages are written for paper, dark text on white, whatever the window's theme.
  QPalette paper = Browser->palette();
  // All three groups are set, or the colours would change when the window loses the focus or is
  // disabled.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    paper.setColor(group, QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
    paper.setColor(group, QPalette::Text, QColor(0x22, 0x22, 0x22));
  }
  Browser->setPalette(paper);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(BackBtn);
  buttons->addWidget(ForwardBtn);
  buttons->addWidget(ContentsBtn);
  buttons->addStretch(1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(Browser, 1);

  BackBtn->setEnabled(false);
  ForwardBtn->setEnabled(false);
  connect(BackBtn, &QToolButton::clicked, Browser, &QTextBrowser::backward);
  connect(ForwardBtn, &QToolButton::clicked, Browser, &QTextBrowser::forward);
  connect(ContentsBtn, &QToolButton::clicked, this, [this] { ShowPage(KivoHelpContentsFile()); });
  connect(Browser, &QTextBrowser::backwardAvailable, BackBtn, &QToolButton::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, ForwardBtn, &QToolButton::setEnabled);
  connect(Browser, &QTextBrowser::anchorClicked, this,
          [this](const QUrl &url) { KivoGuard(this, [this, url] { LinkClicked(url); }); });
}

void TKideHelpWindow::ShowPage(const QString &file) {
  Browser->setSource(QUrl::fromLocalFile(file));
  // show alone does not bring forward a window that is already open behind others.
  show();
  raise();
  activateWindow();
}

QUrl TKideHelpWindow::Source() const { return Browser->source(); }

void TKideHelpWindow::LinkClicked(const QUrl &url) {
  // A relative link is taken from the page shown, so "Width.htm" is looked for beside it; an
  // absolute address comes out unchanged.
  const QUrl target = Browser->source().resolved(url);
  // A link to a local file outside the help folder meets neither condition and does nothing.
  if (IsHelpPage(target))
    Browser->setSource(target);
  else if (!url.isRelative() && !url.isLocalFile())
    KivoOpenWebPage(this, url);
}

void KivoOpenWebPage(QWidget *parent, const QUrl &url) {
  // The busy cursor while the browser starts, and back before a message.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool opened = KivoOpenUrl(url);
  // Override cursors are stacked, so each one set needs exactly one restore; a return placed
  // before this line would leave the application with the busy cursor.
  QApplication::restoreOverrideCursor();
  if (opened)
    return;
  KivoShowMessage(parent, KivoFormat(Trans(QStringLiteral("No web browser could open %s. Open it in a browser of your "
                                                           "own, or set one up for this desktop.")),
                                     {url.toString()}));
}
