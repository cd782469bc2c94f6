#pragma once
// The command line of kivo-designer, read before any Qt application object exists
// (whether one can be made depends on it).

#include <QString>

struct THostOptions {
  QString File;            // the project file; empty for a new project
  QString Screenshot;      // write the window to this PNG and quit
  bool Help = false;
  QString Error;           // set when the command line is wrong
};

THostOptions ParseHostOptions(int argc, char **argv);
QString HostUsage();

// Whether Qt can reach a display for the platform that QT_QPA_PLATFORM selects.
bool HostDisplayAvailable();
