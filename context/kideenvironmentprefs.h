#pragma once
// The environment's own preferences of section "Environment" that are not the core's: the
// language file, which the translation reads when the environment is created, and how many
// steps the edit stack keeps. The preferences read and write them.

#include <QString>

// The chosen language file's name; empty for the base language.
extern QString LangFile;

// How many steps Undo can go back ("UndoLimit"); the oldest go first.
constexpr int DefaultUndoLimit = 500;
extern int UndoLimit;
