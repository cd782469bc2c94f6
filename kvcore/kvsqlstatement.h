#pragma once
// The one door through which SQL text from outside (a connection's Query, a data view's
// SQL read from a project) reaches a database: it must be exactly one statement, and one
// that reads.
//
//   const QString sql = KivoSingleStatement(connection.SQL(), connection.Driver(), connection.Name());
//   // sql is the statement alone; otherwise the call raised the core's error, naming the
//   // connection and saying in words why the text was refused
//
// The text is read the way the database's own tokenizer reads it, so that nothing can hide
// a second statement from the check: quoted strings and quoted names, PostgreSQL's escape
// strings (E'...') and dollar quotes ($$...$$, $tag$...$tag$), line comments (to the end of
// the line) and block comments (nested in PostgreSQL, not in SQLite), SQLite's [names] and
// `names`. Whatever the two could read differently is refused rather than guessed.
//
// What comes back runs from the first word to the last, without the comments, blanks and
// semicolons around it; its parentheses match, so it can stand inside "( ... )" of a
// statement of the caller's own without reaching out of it. The first word is SELECT or
// WITH. That the statement only reads is the database session's business (a read-only
// session): a WITH that deletes is one statement, and the session refuses it.

#include "kvcore/kvdata.h"

#include <QString>

KVCORE_API QString KivoSingleStatement(const QString &sql, TKivoDataDriver driver, const QString &connectionName);
