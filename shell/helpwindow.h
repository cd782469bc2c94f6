#pragma once
// The designer's own help window: the HTML help pages shipped beside the library, shown in
// a page browser of the window's own, so that help works on a desktop without a web
// browser. Links between the pages stay in the window; a link out of the help folder
// (the product's web pages, mail) goes to the desktop's browser (KivoOpenWebPage).
//
//   window->ShowPage(KivoHelpTopicFile(QStringLiteral("Width.htm")));

#include <QDialog>
#include <QUrl>

class QTextBrowser;
class QToolButton;

class TKideHelpWindow : public QDialog {
  Q_OBJECT
public:
  // Parented to the designer's main window, so that its modal loop does not block it.
  explicit TKideHelpWindow(QWidget *parent);

  // Shows a page of the help folder and brings the window to the front.
  void ShowPage(const QString &file);
  QUrl Source() const;

  QTextBrowser *Browser = nullptr;
  QToolButton *BackBtn = nullptr;
  QToolButton *ForwardBtn = nullptr;
  QToolButton *ContentsBtn = nullptr;

private:
  void LinkClicked(const QUrl &url);
};

// Opens a web page in the desktop's browser, with the busy cursor while it starts; when
// there is none (or it fails), a message says so and names the address, so that the user
// can open it elsewhere.
void KivoOpenWebPage(QWidget *parent, const QUrl &url);
