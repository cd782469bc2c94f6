/*
 * Builds the About box as one column of labels when the dialog is constructed; nothing in it is
 * updated afterwards. The version and build texts come from two free functions that work without a
 * dialog. A click on the web link is handed to KivoOpenUrl, and OK closes the dialog as accepted.
 */
#include "shell/aboutdialog.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvtrans.h"
#include "shell/helpviewer.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString KivoVersionText() { return Trans(QStringLiteral("Version %1")).arg(QStringLiteral("0.1")); }

QString KivoBuildText() {
  // __DATE__ is the day this source file was last compiled, so a build that leaves the file alone
  // keeps the older date. qVersion() reports the Qt library loaded at run time.
  return Trans(QStringLiteral("Build %1, Qt %2")).arg(QStringLiteral(__DATE__), QString::fromLatin1(qVersion()));
}

TAboutDialog::TAboutDialog(QWidget *owner) : QDialog(owner) {
  setObjectName(QStringLiteral("AboutDialog"));
  setWindowTitle(Trans(QStringLiteral("About %1")).arg(KivoTitle));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 16);
  layout->setSpacing(6);
  ProductLabel = new QLabel(KivoTitle, this);
  QFont big = ProductLabel->font();
  big.setPixelSize(22);
  big.setBold(true);
  ProductLabel->setFont(big);
  ProductLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(ProductLabel);
  auto *subtitle = new QLabel(Trans(QStringLiteral("Report design environment")), this);
  subtitle->setAlignment(Qt::AlignCenter);
  layout->addWidget(subtitle);
  layout->addSpacing(8);
  VersionLabel = new QLabel(KivoVersionText(), this);
  VersionLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(VersionLabel);
  BuildLabel = new QLabel(KivoBuildText(), this);
  BuildLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(BuildLabel);
  layout->addSpacing(8);
  // Both %1 marks take the same address, as target and as visible text; it is escaped because it
  // lands in markup.
  WebLabel = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(KivoWebSiteUrl.toHtmlEscaped()), this);
  WebLabel->setAlignment(Qt::AlignCenter);
  WebLabel->setTextFormat(Qt::RichText);
  // QLabel emits linkActivated only while it does not open links itself, so the handler below
  // depends on this.
  WebLabel->setOpenExternalLinks(false);
  connect(WebLabel, &QLabel::linkActivated, this, [](const QString &link) { KivoOpenUrl(QUrl(link)); });
  layout->addWidget(WebLabel);
  layout->addSpacing(12);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setText(Trans(QStringLiteral("OK")));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  setMinimumWidth(320);
}
