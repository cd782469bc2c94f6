#include "shell/datalinkerrors.h"

#include "kvcore/kvtrans.h"
#include "shell/mainform.h"
#include "context/kideguard.h"

TLogDataLinkErrorProc LogDataLinkError = nullptr;
TDataConTimeoutHandler DataConTimeoutHandler;

void KideLogDataLinkError(const QString &source, const QString &message) {
  KivoShowMessage(MainForm(), Trans(QStringLiteral("DataLink Error: ")) + source + QStringLiteral(": ") + message);
}
