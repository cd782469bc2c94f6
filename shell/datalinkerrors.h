#pragma once
// The data system's two ways of reaching the user: errors of data links, reported as a
// message, and the timeout notification of a data connection that does not answer,
// shown by the main window's timeout dialog.

#include <QString>
#include <cstdint>
#include <functional>

// Receives the two texts of a data-link error: where it happened and what went wrong.
using TLogDataLinkErrorProc = void (*)(const QString &source, const QString &message);
extern TLogDataLinkErrorProc LogDataLinkError;
// The environment's reporter: shows "DataLink Error: " + source + ": " + message.
void KideLogDataLinkError(const QString &source, const QString &message);

// The data system's timeout notification: progress and limit in tenths of a second, the
// operation number (1 First ... 11 Acknowledge), the connection's name, whether this is
// the first call for the wait, and the result the handler may set (1 abort, 2 pause).
using TDataConTimeoutHandler = std::function<void(int progress, int limit, int operation, const QString &connection,
                                                  bool firstCall, std::uint8_t &result)>;
// The handler the data system calls; the main window installs its own while it is open.
extern TDataConTimeoutHandler DataConTimeoutHandler;
