#pragma once
// The environment's side of the data system's two ways of reaching the user: errors of
// data links, reported as a message, and the timeout notification of a data connection
// that does not answer, shown by the main window's timeout dialog. The core holds the two
// procedure variables (kvcore/kvdata.h); the main window installs these.

#include "kvcore/kvdata.h"

// The environment's reporter: shows "DataLink Error: " + source + ": " + message.
void KideLogDataLinkError(const QString &source, const QString &message);
