#include "kvcore/kvsqlstatement.h"

#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

namespace {

// Raised inside the reader with the reason, and turned into the core's error at the door.
struct TRefusal {
  QString Reason;
};

[[noreturn]] void Refuse(const QString &reason) { throw TRefusal{reason}; }

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsHexDigit(QChar c) {
  return IsDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}
// Both databases take every character past ASCII as a letter of a name.
bool IsNameStart(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         c == QLatin1Char('_') || c.unicode() >= 0x80;
}
bool IsNameChar(QChar c) { return IsNameStart(c) || IsDigit(c) || c == QLatin1Char('$'); }
// \v too: a server that takes it as a blank must not find a string continued where the
// reader saw none.
bool IsSpace(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
         c == QLatin1Char('\f') || c == QLatin1Char('\v');
}
bool IsNewline(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

class TStatementReader {
public:
  TStatementReader(const QString &sql, TKivoDataDriver driver)
      : S(sql), N(sql.size()), PG(driver == TKivoDataDriver::ddPostgreSQL) {}

  QString Read() {
    while (I < N) {
      const QChar c = S[I];
      if (c.unicode() == 0)
        Refuse(Trans(QStringLiteral("the query holds a NUL character")));
      if (IsSpace(c)) {
        ++I;
      } else if (At(QStringLiteral("--"))) {
        SkipLineComment();
      } else if (At(QStringLiteral("/*"))) {
        SkipBlockComment();
      } else if (c == QLatin1Char(';')) {
        ++I;
        FEnded = true;
      } else {
        if (FEnded)
          Refuse(Trans(QStringLiteral("the query holds a second statement after \";\"; only one statement is run")));
        if (FBegin < 0)
          FBegin = I;
        Token();
        FEnd = I;
      }
    }
    if (FBegin < 0)
      Refuse(Trans(QStringLiteral("the query is empty")));
    if (FDepth != 0)
      Refuse(Trans(QStringLiteral("the parentheses of the query do not match")));
    if (FFirstWord.compare(QLatin1String("select"), Qt::CaseInsensitive) != 0 &&
        FFirstWord.compare(QLatin1String("with"), Qt::CaseInsensitive) != 0)
      Refuse(Trans(QStringLiteral("the query is not a SELECT")));
    return S.mid(FBegin, FEnd - FBegin);
  }

private:
  bool At(const QString &what) const { return QStringView(S).mid(I).startsWith(what); }
  QChar Next(qsizetype ahead = 1) const { return I + ahead < N ? S[I + ahead] : QChar(); }

  // The first word that is not an opening parenthesis decides what the statement is.
  void Saw(const QString &word) {
    if (FFirstDecided)
      return;
    FFirstDecided = true;
    FFirstWord = word;
  }

  void Token() {
    const QChar c = S[I];
    if (c == QLatin1Char('(')) {
      ++FDepth;
      ++I;
      return;
    }
    if (c == QLatin1Char(')')) {
      if (--FDepth < 0)
        Refuse(Trans(QStringLiteral("the parentheses of the query do not match")));
      ++I;
      Saw(QString());
      return;
    }
    if (IsNameStart(c)) {
      Word();
      return;
    }
    Saw(QString());
    if (c == QLatin1Char('\'')) {
      ++I;
      String(false);
    } else if (c == QLatin1Char('"')) {
      QuotedName(QLatin1Char('"'), true);
    } else if (!PG && c == QLatin1Char('`')) {
      QuotedName(QLatin1Char('`'), true);
    } else if (!PG && c == QLatin1Char('[')) {
      QuotedName(QLatin1Char(']'), false);
    } else if (IsDigit(c) || (c == QLatin1Char('.') && IsDigit(Next()))) {
      Number();
    } else if (PG && c == QLatin1Char('$')) {
      Dollar();
    } else if (!PG && (c == QLatin1Char('$') || c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('#'))) {
      SQLiteVariable();
    } else if (!PG && c == QLatin1Char('?')) {
      ++I;
      while (I < N && IsDigit(S[I]))
        ++I;
      EndOfNumber();
    } else {
      ++I; // an operator or a punctuation mark
    }
  }

  void Word() {
    const qsizetype start = I;
    while (I < N && IsNameChar(S[I]))
      ++I;
    const QString word = S.mid(start, I - start);
    Saw(word);
    // E'...' is PostgreSQL's escape string, where a backslash takes the next character.
    if (PG && I < N && S[I] == QLatin1Char('\'') && word.compare(QLatin1String("e"), Qt::CaseInsensitive) == 0) {
      ++I;
      String(true);
    }
  }

  // From just after the opening quote to just after the closing one; a doubled quote is
  // one quote of the text.
  void String(bool escapes) {
    for (;;) {
      bool closed = false;
      while (I < N && !closed) {
        const QChar c = S[I];
        if (escapes && c == QLatin1Char('\\')) {
          I += 2;
          continue;
        }
        ++I;
        if (c != QLatin1Char('\''))
          continue;
        if (I < N && S[I] == QLatin1Char('\''))
          ++I;
        else
          closed = true;
      }
      if (!closed)
        Refuse(Trans(QStringLiteral("a string in the query is never closed")));
      // PostgreSQL continues a string after a line break with the next quoted part, in the
      // same kind: an escape string goes on as one.
      if (!(escapes && ContinuesString()))
        return;
    }
  }

  // Whether blanks and line comments with a line break, then a quote, follow; if so the
  // reader is moved past that quote.
  bool ContinuesString() {
    qsizetype j = I;
    auto skipComment = [&] {
      while (j < N && !IsNewline(S[j]))
        ++j;
    };
    while (j < N) {
      if (S[j] == QLatin1Char(' ') || S[j] == QLatin1Char('\t') || S[j] == QLatin1Char('\f') || S[j] == QLatin1Char('\v'))
        ++j;
      else if (S[j] == QLatin1Char('-') && j + 1 < N && S[j + 1] == QLatin1Char('-'))
        skipComment();
      else
        break;
    }
    if (j >= N || !IsNewline(S[j]))
      return false;
    while (j < N) {
      if (IsSpace(S[j]))
        ++j;
      else if (S[j] == QLatin1Char('-') && j + 1 < N && S[j + 1] == QLatin1Char('-'))
        skipComment();
      else
        break;
    }
    if (j >= N || S[j] != QLatin1Char('\''))
      return false;
    I = j + 1;
    return true;
  }

  // A name in quotes (or SQLite's brackets); a doubled closing quote is one quote of the
  // name where the quote doubles.
  void QuotedName(QChar close, bool doubles) {
    ++I;
    while (I < N) {
      const QChar c = S[I++];
      if (c != close)
        continue;
      if (doubles && I < N && S[I] == close) {
        ++I;
        continue;
      }
      return;
    }
    Refuse(Trans(QStringLiteral("a quoted name in the query is never closed")));
  }

  void Number() {
    if (S[I] == QLatin1Char('0') && (Next() == QLatin1Char('x') || Next() == QLatin1Char('X')) && IsHexDigit(Next(2))) {
      I += 2;
      while (I < N && IsHexDigit(S[I]))
        ++I;
      EndOfNumber();
      return;
    }
    while (I < N && IsDigit(S[I]))
      ++I;
    if (I < N && S[I] == QLatin1Char('.')) {
      ++I;
      while (I < N && IsDigit(S[I]))
        ++I;
    }
    if (I < N && (S[I] == QLatin1Char('e') || S[I] == QLatin1Char('E'))) {
      qsizetype j = I + 1;
      if (j < N && (S[j] == QLatin1Char('+') || S[j] == QLatin1Char('-')))
        ++j;
      if (j < N && IsDigit(S[j])) {
        I = j;
        while (I < N && IsDigit(S[I]))
          ++I;
      }
    }
    EndOfNumber();
  }

  // A number run together with a letter is read as two tokens by one server (1 and E'...',
  // an escape string) and as junk by another: the two readings could differ.
  void EndOfNumber() {
    if (I < N && IsNameChar(S[I]))
      Refuse(Trans(QStringLiteral("the query holds a number run together with a name")));
  }

  void Dollar() {
    if (IsDigit(Next())) { // a parameter, $1
      ++I;
      while (I < N && IsDigit(S[I]))
        ++I;
      EndOfNumber();
      return;
    }
    qsizetype j = I + 1;
    if (j < N && IsNameStart(S[j]))
      while (j < N && (IsNameStart(S[j]) || IsDigit(S[j])))
        ++j;
    if (j >= N || S[j] != QLatin1Char('$'))
      Refuse(Trans(QStringLiteral("the query holds a \"$\" that starts neither a parameter nor a dollar-quoted string")));
    const QString tag = S.mid(I, j + 1 - I); // $$ or $tag$
    const qsizetype close = S.indexOf(tag, j + 1);
    if (close < 0)
      Refuse(Trans(QStringLiteral("a dollar-quoted string in the query is never closed with %1")).arg(tag));
    I = close + tag.size();
  }

  // SQLite's $name, :name, @name, #name; a name followed by "(...)" takes what stands in
  // the parentheses, quotes and semicolons as well, which no other reader expects.
  void SQLiteVariable() {
    qsizetype j = I + 1;
    int letters = 0;
    while (j < N) {
      if (IsNameChar(S[j])) {
        ++j;
        ++letters;
      } else if (S[j] == QLatin1Char(':') && j + 1 < N && S[j + 1] == QLatin1Char(':')) {
        j += 2;
      } else if (S[j] == QLatin1Char('(') && letters > 0) {
        Refuse(Trans(QStringLiteral("the query holds a parameter followed by \"(\"")));
      } else {
        break;
      }
    }
    I = letters > 0 ? j : I + 1;
  }

  void SkipLineComment() {
    // PostgreSQL ends a line comment at either line break, SQLite only at a line feed.
    while (I < N && !(S[I] == QLatin1Char('\n') || (PG && S[I] == QLatin1Char('\r'))))
      ++I;
  }

  void SkipBlockComment() {
    int depth = 0;
    while (I < N) {
      if (At(QStringLiteral("/*"))) {
        // PostgreSQL nests block comments; SQLite ends one at the first "*/".
        if (depth == 0 || PG)
          ++depth;
        I += 2;
      } else if (At(QStringLiteral("*/"))) {
        I += 2;
        if (--depth == 0)
          return;
      } else {
        ++I;
      }
    }
    Refuse(Trans(QStringLiteral("a comment in the query is never closed")));
  }

  const QString &S;
  const qsizetype N;
  const bool PG;
  qsizetype I = 0;
  qsizetype FBegin = -1, FEnd = -1;
  int FDepth = 0;
  bool FEnded = false;
  bool FFirstDecided = false;
  QString FFirstWord;
};

} // namespace

QString KivoSingleStatement(const QString &sql, TKivoDataDriver driver, const QString &connectionName) {
  try {
    return TStatementReader(sql, driver).Read();
  } catch (const TRefusal &refusal) {
    KivoError(Trans(QStringLiteral("Data connection \"%1\": %2")).arg(connectionName, refusal.Reason));
  }
}
