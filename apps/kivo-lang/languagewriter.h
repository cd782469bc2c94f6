#pragma once
// Writes the base table and language files the environment reads (language/transtables.h),
// stored with the core's coder, and reads them back into PO form.

#include "pofile.h"

#include <QByteArray>
#include <QStringList>

// Thrown for input that cannot become a language file; the messages name file and line.
class ELanguageBuildError : public std::runtime_error {
public:
  explicit ELanguageBuildError(const QStringList &problems);
  QStringList Problems;
};

// The base table of a template: its texts in template order, with the sort order the
// lookup searches, the references and the format flags kept as details.
QByteArray WriteBaseTable(const TPoFile &templ);
// A language file for the base table of templ: one translation per template text, by
// position (empty where po has none or only a fuzzy one). Refuses, naming each line, a
// translation whose placeholders or accelerator differ from its source.
QByteArray WriteLanguageFile(const TPoFile &templ, const TPoFile &po, const QString &poName);
// The PO text of a base table, with the translations of a language file when one is given.
TPoFile PoFromLanguageFiles(const QByteArray &baseTable, const QByteArray &languageFile);
