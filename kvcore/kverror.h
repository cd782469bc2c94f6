#pragma once
// The one exception class of the core; every failure the core reports is one of these.

#include "kvcore/kvglobal.h"

#include <QString>
#include <exception>
#include <string>

class KVCORE_API EKivoError : public std::exception {
public:
  explicit EKivoError(QString message);
  const QString &Message() const noexcept { return FMessage; }
  const char *what() const noexcept override { return FUtf8.c_str(); }

private:
  QString FMessage;
  std::string FUtf8;
};

// Raises the core's error with the given (already translated) message.
[[noreturn]] KVCORE_API void KivoError(const QString &message);
