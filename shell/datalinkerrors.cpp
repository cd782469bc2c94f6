/*
 * Shows a data link's error as a message box, translating the prefix but not the source or
 * message.
 */
#include "shell/datalinkerrors.h"

#include "context/kideguard.h"
#include "kvcore/kvtrans.h"
#include "shell/mainform.h"

void KideLogDataLinkError(const QString &source, const QString &message) {
  KivoShowMessage(MainForm(), Trans(QStringLiteral("DataLink Error: ")) + source + QStringLiteral(": ") + message);
}
