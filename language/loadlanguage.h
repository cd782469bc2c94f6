#pragma once
// The language step of environment creation: reads the base table "BASE.RLF" and the
// language file the user chose (setting "LangFile" of section "Environment") from the
// folder of the host program, and installs their lookup as the core's Trans.
//
// A missing file clears the setting and leaves the texts as they are. A file that is there
// but cannot be read (damaged, cut short, badly ordered, too large) clears it too, puts
// the texts back to English and leaves one note for the user naming the file; creating
// the environment goes on.
//
// When the setting was never stored, the first language of the default locale (the
// system's, unless the host set one) that has a file ("de" of de_DE finds "de.rlf") is
// chosen; a setting stored empty keeps English.

#include <QString>

// Runs once for each environment creation, after the modules have started and before the
// core's global objects are made.
void LoadLanguage();

// The folder language files are read from, with its trailing separator: the host
// program's folder, unless a test named another.
QString KideLanguageFolder();
void SetKideLanguageFolder(const QString &folder);

// What went wrong at the last LoadLanguage, for the user (translated); empty when nothing
// did. Taking it clears it, so it is told once.
QString TakeLanguageLoadProblem();
