#pragma once
// Renders the designer window to a PNG for documentation and checks.

#include <QSize>
#include <QString>

// Waits (within the modal loop the designer runs) for its main window to show, brings it
// to size, writes it to path and closes it. ok tells afterwards whether the PNG was
// written; a window that never shows leaves it false after a few seconds.
void ScheduleScreenshot(const QString &path, QSize size, bool *ok);
