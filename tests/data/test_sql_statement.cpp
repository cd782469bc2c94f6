// The one door for SQL from outside: exactly one statement, read the way each database's
// own tokenizer reads it, so that nothing can hide a second statement from the check.
#include "kivo_test.h"

#include "kvcore/kverror.h"
#include "kvcore/kvsqlstatement.h"

namespace {

constexpr auto SQLite = TKivoDataDriver::ddSQLite;
constexpr auto PG = TKivoDataDriver::ddPostgreSQL;

// Each row takes one of two shapes: Statement set and Reason null for a text that passes, or
// Statement null and Reason set for a refusal. A refusal row needs its Reason, since a null one
// becomes an empty string, which every message contains.
struct TStatementCase {
  const char *What;
  TKivoDataDriver Driver;
  const char *Sql;
  const char *Statement; // what the door passes on; nullptr when it refuses
  const char *Reason;    // a part of the refusal's message
};

// TEST_P needs both bases: KivoTest for the set-up, and the parameter interface for GetParam.
class SqlStatement : public KivoTest, public ::testing::WithParamInterface<TStatementCase> {};

// The call either returns the text or throws, so one of the two strings stays empty. The checks
// wait until after the try block, where both outcomes can be compared.
TEST_P(SqlStatement, PassesExactlyOneStatementOrSaysWhyNot) {
  const TStatementCase &c = GetParam();
  QString passed, message;
  try {
    passed = KivoSingleStatement(QString::fromUtf8(c.Sql), c.Driver, QStringLiteral("Sales"));
  } catch (const EKivoError &e) {
    message = e.Message();
  }
  if (c.Statement) {
    // Comes first so that a wrongly refused statement shows its reason in the failure output, not
    // just an empty result.
    EXPECT_EQ(message, QString());
    EXPECT_EQ(passed, QString::fromUtf8(c.Statement));
  } else {
    // Also catches a text that should have been refused but passed: nothing was thrown, so the
    // message is empty and lacks this prefix.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Data connection \"Sales\": "))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.Reason))) << message.toStdString();
  }
}

// Rows with this reason also pin which problem is reported first. "SELECT (1; DROP TABLE t)" must
// fail on the semicolon although a parenthesis is still open there, while "SELECT 1) AS x; COMMIT"
// fails on the parenthesis, which comes earlier.
const char *const Second = "a second statement after \";\"";

// Backslashes are doubled for C++, so '\\'' reaches the check as '\''. In the row continued on the
// next line, PostgreSQL joins E'a' and the literal after the newline and keeps the escape rules:
// \' is a quote inside the string, the next quote closes it, and "; DELETE" stands outside. Read
// as a standard string, '\' would close at once and the rest would look like one more harmless
// string.
const TStatementCase StatementCases[] = {
    // What passes, and what is taken off around it.
    {"a plain select", PG, "SELECT 1", "SELECT 1", nullptr},
    {"closing semicolons and comments are taken off", PG, "  -- why\n SELECT a FROM t ; ; /* end */ -- done",
     "SELECT a FROM t", nullptr},
    {"a trailing line comment never reaches the caller", SQLite, "select x from t -- note", "select x from t", nullptr},
    {"a with query", SQLite, "WITH s AS (SELECT 1 AS n) SELECT n FROM s", "WITH s AS (SELECT 1 AS n) SELECT n FROM s",
     nullptr},
    {"a select in parentheses", PG, "(SELECT 1) UNION (SELECT 2)", "(SELECT 1) UNION (SELECT 2)", nullptr},
    {"semicolons inside strings names and comments", PG,
     "SELECT ';', \";\" FROM t /* ; */ WHERE a = 'it''s;' -- ;\n", "SELECT ';', \";\" FROM t /* ; */ WHERE a = 'it''s;'",
     nullptr},
    {"a dollar quote holds a semicolon", PG, "SELECT $$a;b$$, $x$ $$; $x$", "SELECT $$a;b$$, $x$ $$; $x$", nullptr},
    {"an escape string holds an escaped quote", PG, "SELECT E'it\\'s; fine'", "SELECT E'it\\'s; fine'", nullptr},
    {"a nested block comment", PG, "SELECT 1 /* a /* b; */ c; */", "SELECT 1", nullptr},
    {"sqlite brackets and backquotes", SQLite, "SELECT [a;b], `c;``d` FROM t", "SELECT [a;b], `c;``d` FROM t", nullptr},
    {"a dollar inside a name", PG, "SELECT a$b$ FROM t", "SELECT a$b$ FROM t", nullptr},
    {"a parameter and a cast", PG, "SELECT $1::int, 1.5e-3, .5", "SELECT $1::int, 1.5e-3, .5", nullptr},

    // Second statements, however they are dressed.
    {"the probe of the old prepare", PG,
     "SELECT 1) AS x; COMMIT; BEGIN READ WRITE; INSERT INTO canary VALUES (1); COMMIT; SELECT (1", nullptr,
     "parentheses of the query do not match"},
    {"a plain second statement", SQLite, "SELECT 1; DELETE FROM t", nullptr, Second},
    {"a second select", PG, "SELECT 1; SELECT 2", nullptr, Second},
    {"a semicolon in parentheses", PG, "SELECT (1; DROP TABLE t)", nullptr, Second},
    {"a comment ended by a carriage return in postgresql", PG, "SELECT 1 -- x\r; DROP TABLE t", nullptr, Second},
    {"a block comment that sqlite does not nest", SQLite, "SELECT 1 /* /* */ ; DROP TABLE t; */", nullptr, Second},
    {"an escape string continued on the next line", PG, "SELECT E'a'\n'\\''; DELETE FROM t; --'", nullptr, Second},
    {"an escape string continued after a comment", PG, "SELECT E'a' -- c\n  '\\''; DELETE FROM t; --'", nullptr,
     Second},
    {"a backslash ends no standard string", PG, "SELECT '\\'; DELETE FROM t; --'", nullptr, Second},
    {"a dollar quote closed by its own tag only", PG, "SELECT $a$ $b$ $a$; DROP TABLE t; $b$", nullptr, Second},

    // Readings two tokenizers could disagree on are refused.
    {"a number run into an escape string", PG, "SELECT 1E'\\''; DELETE FROM t; --'", nullptr, "run together"},
    {"a number run into a dollar quote", PG, "SELECT 1$a$ ' $a$; DELETE FROM t; --'", nullptr, "run together"},
    {"a sqlite parameter with parentheses", SQLite, "SELECT $a(') ; DELETE FROM t; --'", nullptr, "followed by \"(\""},
    {"a stray dollar", PG, "SELECT $ FROM t", nullptr, "neither a parameter nor a dollar-quoted string"},

    // Texts that never close, or open what they never close.
    {"an open string", SQLite, "SELECT 'abc", nullptr, "a string in the query is never closed"},
    {"an open escape string", PG, "SELECT E'abc\\'", nullptr, "a string in the query is never closed"},
    {"an open quoted name", PG, "SELECT \"abc", nullptr, "a quoted name in the query is never closed"},
    {"an open bracket name", SQLite, "SELECT [abc", nullptr, "a quoted name in the query is never closed"},
    {"an open comment", SQLite, "SELECT 1 /* abc", nullptr, "a comment in the query is never closed"},
    {"an open nested comment", PG, "SELECT 1 /* a /* b */", nullptr, "a comment in the query is never closed"},
    {"an open dollar quote", PG, "SELECT $x$ abc $y$", nullptr, "never closed with $x$"},
    {"a parenthesis that reaches out", PG, "SELECT 1) AS x, (SELECT 2", nullptr, "parentheses of the query do not match"},
    {"a parenthesis left open", SQLite, "SELECT (1", nullptr, "parentheses of the query do not match"},

    // What is not a query at all.
    {"nothing but comments", PG, "-- nothing\n/* here */ ;", nullptr, "the query is empty"},
    {"a delete", SQLite, "DELETE FROM t", nullptr, "the query is not a SELECT"},
    {"a select hidden in a comment", PG, "/* SELECT */ UPDATE t SET a = 1", nullptr, "the query is not a SELECT"},
    {"a name that only starts like select", PG, "SELECTED FROM t", nullptr, "the query is not a SELECT"},
};

// Every row runs as a test of its own. GoogleTest requires the generated names to be unique within
// the suite, so a new row must not produce a name already taken.
INSTANTIATE_TEST_SUITE_P(Cases, SqlStatement, ::testing::ValuesIn(StatementCases), KivoCaseNameOf<TStatementCase>);

// The client library ends the text at a NUL, where the check would read on.
TEST(SqlStatementNul, IsRefused) {
  // Built from pieces because a table row cannot carry this case: fromUtf8 on a plain char pointer
  // stops at the first NUL and would hand over just "SELECT 1".
  const QString sql = QStringLiteral("SELECT 1") + QChar(0) + QStringLiteral("; DROP TABLE t");
  try {
    KivoSingleStatement(sql, SQLite, QStringLiteral("Sales"));
    // Without this, a call that returns normally would skip the catch block and the test would
    // succeed having checked nothing.
    ADD_FAILURE() << "passed";
  } catch (const EKivoError &e) {
    // Compared whole, since the text also holds a second statement: the NUL must be the reason
    // given, not the semicolon after it.
    EXPECT_EQ(e.Message(), QStringLiteral("Data connection \"Sales\": the query holds a NUL character"));
  }
}

} // namespace
