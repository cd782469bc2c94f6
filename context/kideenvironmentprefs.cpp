/*
 * Defines the language file name and the undo limit, which starts at its default.
 */
#include "context/kideenvironmentprefs.h"

QString LangFile;
int UndoLimit = DefaultUndoLimit;
