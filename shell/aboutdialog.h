#pragma once
// The About dialog: the product's name, version and build, and a link to its web site.

#include <QDialog>

class QLabel;

class TAboutDialog : public QDialog {
  Q_OBJECT
public:
  explicit TAboutDialog(QWidget *owner);
  QLabel *ProductLabel = nullptr;
  QLabel *VersionLabel = nullptr;
  QLabel *BuildLabel = nullptr;
  QLabel *WebLabel = nullptr;
};

// The version and build texts the dialog shows.
QString KivoVersionText();
QString KivoBuildText();
