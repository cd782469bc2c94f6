/*
 * Finds the current host through the environment context and supplies small widget and string
 * helpers.
 */
#include "registry/kideregistryhost.h"

#include "context/kidecontext.h"

#include <QWidget>

void TKideRegistryHost::AddToolbarItem(QWidget *panel, QWidget *item) {
  if (!panel || !item)
    return;
  item->setParent(panel);
  // setParent hides a widget, so it has to be shown again.
  item->show();
}

TKideRegistryHost *KideRegistryHost() {
  TKideContext *context = KideContext();
  return context ? context->RegistryHost() : nullptr;
}

QString KideClassDisplayName(const QString &className) {
  QString name = className;
  if (name.startsWith(QLatin1Char('T')))
    name.remove(0, 1);
  // The T test is not repeated: "KivoTable" gives "Table".
  if (name.startsWith(QLatin1String("KIVO"), Qt::CaseInsensitive))
    name.remove(0, 4);
  return name;
}

QString KideOwnString(const QString &text) {
  if (text.isEmpty())
    return QString();
  return QString(text.constData(), text.size());
}
