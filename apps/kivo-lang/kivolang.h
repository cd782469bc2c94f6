#pragma once
// The commands of kivo-lang, the translators' tool:
//
//   kivo-lang extract [--root DIR] -o kivo.pot          every text of the system, from its sources
//   kivo-lang base kivo.pot -o BASE.RLF                  the base table of a template
//   kivo-lang language de.po --template kivo.pot -o de.rlf
//                                                        a language file for that base table
//   kivo-lang po BASE.RLF [de.rlf] -o out.po             the PO text of built files
//
// Each returns the program's exit status: 0 done, 1 refused (the reasons, with file and
// line, go to the error text), 2 wrong use. Output files are written whole or not at all.

#include "pofile.h"
#include "sourcetexts.h"

#include <QString>
#include <QStringList>

// The template of a set of texts: one entry per text, references and format flags set.
TPoFile MakeTemplate(const TSourceTexts &texts);
// The header every PO text the tool writes carries; language and name when given.
QString PoHeader(const QString &language = QString(), const QString &languageName = QString());

int KivoLangMain(const QStringList &args, QString &errors);
