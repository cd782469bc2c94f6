/*
 * Builds and throws the core's exception, with UTF-8 text for what().
 */
#include "kvcore/kverror.h"

EKivoError::EKivoError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toStdString()) {}

void KivoError(const QString &message) { throw EKivoError(message); }
