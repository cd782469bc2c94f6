#pragma once
// The environment's own preference of section "Environment" that is not the core's: the
// language file, which the translation reads when the environment is created and the
// preferences read and write.

#include <QString>

// The chosen language file's name; empty for the base language.
extern QString LangFile;
