/*
 * Puts the environment's messages, questions and pickers on screen as modal Qt dialogs, so each of
 * those calls returns only once the user has answered.
 */
#include "host/kidedialogs.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvtrans.h"
#include "propertypanel/kidepropeditors.h"
#include "shell/colorpicker.h"

#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QUrl>

void TKideDialogs::ShowMessage(QWidget *parent, const QString &message) {
  QMessageBox::warning(parent, KivoTitle, message);
}

int TKideDialogs::ExecDialog(QDialog *dialog) { return dialog->exec(); }

bool TKideDialogs::Confirm(QWidget *parent, const QString &question) {
  // Only Yes gives true; dismissing the box with Escape counts as No.
  return QMessageBox::question(parent, Trans(QStringLiteral("Confirm")), question, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool TKideDialogs::PickColor(QWidget *parent, TColor &color) {
  TColorPickerDialog picker(parent);
  picker.UserColor = color;
  if (!picker.Execute())
    return false;
  // Reached only on acceptance, so a cancelled picker leaves the caller's colour as it was.
  color = picker.UserColor;
  return true;
}

bool TKideDialogs::PickFont(QWidget *parent, TKivoFont &font) { return KideFontDialog(parent, font); }

// True means the desktop took the request, not that the page opened.
bool TKideDialogs::OpenUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }
