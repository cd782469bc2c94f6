/*
 * Defines the language file setting, which starts out empty.
 */
#include "context/kideenvironmentprefs.h"

QString LangFile;
