/*
 * Collects the texts to translate from a source tree, each with the places where it occurs.
 * KideTextSources lists the files; a C++ file is split into tokens by TLexer, and TExtractor then
 * takes the string literals in the arguments that KideTextKeywords names, while a help page gives
 * its title and first heading. Everything lands in one TSourceTexts, which merges equal texts. The
 * C++ is not parsed: calls are recognized by an identifier followed by "(", whatever its class or
 * scope.
 */
#include "sourcetexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Kind must be tested along with Text: a literal has lost its quotes, so the string "(" and a
// bracket have the same Text.
struct TToken {
  enum TKind { Ident, String, Punct, Other };
  TKind Kind;
  QString Text; // an identifier or punctuation as written; a literal's value
  int Line;
};

bool IsIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsIdentPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Splits a C++ source into identifiers, string literals (with their escapes resolved)
// and punctuation; comments, character literals, numbers and preprocessor lines are left
// out, so "#include" paths and text in comments are never taken for texts.
class TLexer {
public:
  explicit TLexer(const QString &src) : S(src) {}

  // Makes one pass over the source. P and Line are members that the helpers advance past what they
  // consume, so a second call would find nothing left.
  std::vector<TToken> Tokens() {
    std::vector<TToken> out;
    bool lineStart = true;
    while (P < S.size()) {
      const QChar c = S[P];
      if (c == QLatin1Char('\n')) {
        ++Line;
        ++P;
        lineStart = true;
        continue;
      }
      if (c.isSpace()) {
        ++P;
        continue;
      }
      // Only blanks may stand before the # of a directive on its line. The skip stops at the line
      // break, which the loop then counts.
      if (c == QLatin1Char('#') && lineStart) {
        SkipPreprocessor();
        continue;
      }
      lineStart = false;
      if (Starts("//")) {
        while (P < S.size() && S[P] != QLatin1Char('\n'))
          ++P;
        continue;
      }
      if (Starts("/*")) {
        P += 2;
        while (P < S.size() && !Starts("*/")) {
          if (S[P] == QLatin1Char('\n'))
            ++Line;
          ++P;
        }
        // An unclosed comment leaves P beyond the end; the loops test P against the size before
        // they read, so this just ends the pass.
        P += 2;
        continue;
      }
      if (c.isDigit()) {
        // The digit separator has to be consumed with the number: in 1'000 the quote would
        // otherwise open a character literal and swallow code after it.
        while (P < S.size() && (IsIdentPart(S[P]) || S[P] == QLatin1Char('.') || S[P] == QLatin1Char('\'')))
          ++P;
        continue;
      }
      if (IsIdentStart(c)) {
        const qsizetype start = P;
        while (P < S.size() && IsIdentPart(S[P]))
          ++P;
        const QString ident = S.mid(start, P - start);
        // An identifier is a prefix only when the quote follows it directly. Of the prefixes, just
        // the raw ones end in R, which decides how the literal is read.
        if (P < S.size() && S[P] == QLatin1Char('"') && IsStringPrefix(ident)) {
          // Saved beforehand because a raw string moves Line on; the location is to be where the
          // literal starts.
          const int line = Line;
          out.push_back({TToken::String, ident.endsWith(QLatin1Char('R')) ? RawString() : String(), line});
          continue;
        }
        if (P < S.size() && S[P] == QLatin1Char('\'') && IsStringPrefix(ident)) {
          CharLiteral();
          continue;
        }
        out.push_back({TToken::Ident, ident, Line});
        continue;
      }
      if (c == QLatin1Char('"')) {
        const int line = Line;
        out.push_back({TToken::String, String(), line});
        continue;
      }
      if (c == QLatin1Char('\'')) {
        CharLiteral();
        continue;
      }
      if (Starts("::") || Starts("->")) {
        out.push_back({TToken::Punct, S.mid(P, 2), Line});
        P += 2;
        continue;
      }
      out.push_back({TToken::Punct, QString(c), Line});
      ++P;
    }
    return out;
  }

private:
  bool Starts(const char *s) const { return S.mid(P, qsizetype(std::strlen(s))) == QLatin1String(s); }
  static bool IsStringPrefix(const QString &p) {
    static const QSet<QString> prefixes = {QStringLiteral("u8"), QStringLiteral("u"),   QStringLiteral("U"),
                                           QStringLiteral("L"),  QStringLiteral("R"),   QStringLiteral("u8R"),
                                           QStringLiteral("uR"), QStringLiteral("UR"),  QStringLiteral("LR")};
    return prefixes.contains(p);
  }
  // Skips a directive with its continued lines, so the body of a multi-line #define gives no
  // tokens. Line breaks passed on the way are counted, or later locations would be too low; the
  // final one is left to Tokens.
  void SkipPreprocessor() {
    while (P < S.size() && S[P] != QLatin1Char('\n')) {
      if (S[P] == QLatin1Char('\\') && P + 1 < S.size() && S[P + 1] == QLatin1Char('\n')) {
        ++Line;
        P += 2;
        continue;
      }
      if (Starts("/*")) {
        while (P < S.size() && !Starts("*/")) {
          if (S[P] == QLatin1Char('\n'))
            ++Line;
          ++P;
        }
        P += 2;
        continue;
      }
      ++P;
    }
  }
  // Consumes a literal's suffix, such as the s in "a"s. Left in place it would become an
  // identifier and keep adjacent literals from being joined.
  void SkipSuffix() {
    while (P < S.size() && IsIdentPart(S[P]))
      ++P;
  }
  void CharLiteral() {
    ++P;
    // An escape is stepped over as two characters, so the quote in '\'' does not end the literal.
    // A line break stops the loop, which limits an unclosed quote to its line.
    while (P < S.size() && S[P] != QLatin1Char('\'') && S[P] != QLatin1Char('\n'))
      P += S[P] == QLatin1Char('\\') ? 2 : 1;
    ++P;
  }
  // Reads an ordinary literal from its opening quote and returns the value with the escapes
  // resolved, since that is the text looked up at run time.
  QString String() {
    ++P; // the opening quote
    QString value;
    while (P < S.size() && S[P] != QLatin1Char('"') && S[P] != QLatin1Char('\n')) {
      if (S[P] != QLatin1Char('\\')) {
        value += S[P++];
        continue;
      }
      ++P;
      if (P >= S.size())
        break;
      const QChar e = S[P++];
      switch (e.unicode()) {
      case 'n': value += QLatin1Char('\n'); break;
      case 't': value += QLatin1Char('\t'); break;
      case 'r': value += QLatin1Char('\r'); break;
      case 'a': value += QChar(7); break;
      case 'b': value += QChar(8); break;
      case 'f': value += QChar(12); break;
      case 'v': value += QChar(11); break;
      case 'x': {
        uint code = 0;
        // Takes as many hex digits as follow: \x41 gives 4 * 16 + 1 = 65, an "A". Characters from
        // 128 up are passed as 0, because isxdigit is defined only for unsigned char values and
        // EOF.
        while (P < S.size() && std::isxdigit(S[P].unicode() < 128 ? S[P].unicode() : 0))
          code = code * 16 + static_cast<uint>(QString(S[P++]).toUInt(nullptr, 16));
        value += QChar(code);
        break;
      }
      case 'u':
      case 'U': {
        const int digits = e == QLatin1Char('u') ? 4 : 8;
        const uint code = S.mid(P, digits).toUInt(nullptr, 16);
        P += digits;
        // Going through UCS-4 turns a code above 0xFFFF into the surrogate pair that QString
        // needs.
        value += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        break;
      }
      default:
        if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
          // The first digit is already read, so two more at most: \101 goes 1, 8, 65.
          uint code = static_cast<uint>(e.unicode() - '0');
          for (int i = 0; i < 2 && P < S.size() && S[P] >= QLatin1Char('0') && S[P] <= QLatin1Char('7'); ++i)
            code = code * 8 + static_cast<uint>(S[P++].unicode() - '0');
          value += QChar(code);
        } else {
          value += e; // \" \' \\ \?
        }
      }
    }
    ++P; // the closing quote
    SkipSuffix();
    return value;
  }
  QString RawString() {
    ++P;
    const qsizetype open = S.indexOf(QLatin1Char('('), P);
    if (open < 0) {
      P = S.size();
      return QString();
    }
    // The closing mark includes the delimiter, so quotes and brackets inside are kept: R"x(a")b)x"
    // ends at )x" and gives a")b.
    const QString close = QLatin1Char(')') + S.mid(P, open - P) + QLatin1Char('"');
    const qsizetype end = S.indexOf(close, open + 1);
    const QString value = S.mid(open + 1, (end < 0 ? S.size() : end) - open - 1);
    Line += static_cast<int>(value.count(QLatin1Char('\n')));
    // A raw string that is never closed takes the rest of the source.
    P = end < 0 ? S.size() : end + close.size();
    SkipSuffix();
    return value;
  }

  // Held by reference: the source must outlive the lexer. The tokens carry copies and do not
  // depend on it.
  const QString &S;
  qsizetype P = 0;
  int Line = 1;
};

// Calls that only turn a literal into a string: their literal is the text itself.
bool IsWrapper(const QString &name) {
  // Names are without their class: in QString::fromUtf8("x") the identifier before the bracket is
  // fromUtf8.
  static const QSet<QString> wrappers = {QStringLiteral("QStringLiteral"), QStringLiteral("QLatin1String"),
                                         QStringLiteral("QLatin1StringView"), QStringLiteral("fromLatin1"),
                                         QStringLiteral("fromUtf8"),        QStringLiteral("QString"),
                                         QStringLiteral("QStringView"),     QStringLiteral("QByteArrayLiteral")};
  return wrappers.contains(name);
}

bool IsOpen(const TToken &t) {
  return t.Kind == TToken::Punct && (t.Text == QLatin1String("(") || t.Text == QLatin1String("[") ||
                                     t.Text == QLatin1String("{"));
}
bool IsClose(const TToken &t) {
  return t.Kind == TToken::Punct && (t.Text == QLatin1String(")") || t.Text == QLatin1String("]") ||
                                     t.Text == QLatin1String("}"));
}
bool Is(const TToken &t, const char *punct) { return t.Kind == TToken::Punct && t.Text == QLatin1String(punct); }

// The index after the group that opens at i.
size_t SkipGroup(const std::vector<TToken> &t, size_t i) {
  // The three kinds of bracket share one depth count. A group that never closes yields the size of
  // the list, which ends the callers' loops.
  int depth = 0;
  for (; i < t.size(); ++i) {
    if (IsOpen(t[i]))
      ++depth;
    else if (IsClose(t[i]) && --depth == 0)
      return i + 1;
  }
  return t.size();
}

// The argument ranges [first, last) of the call whose "(" is at open.
std::vector<std::pair<size_t, size_t>> Arguments(const std::vector<TToken> &t, size_t open) {
  std::vector<std::pair<size_t, size_t>> args;
  size_t start = open + 1;
  size_t i = open + 1;
  while (i < t.size() && !Is(t[i], ")")) {
    // Nested groups are passed whole, so their commas do not split: f(a, g(b, c)) has two
    // arguments.
    if (IsOpen(t[i])) {
      i = SkipGroup(t, i);
      continue;
    }
    if (IsClose(t[i]))
      break;
    if (Is(t[i], ",")) {
      args.emplace_back(start, i);
      start = i + 1;
    }
    ++i;
  }
  // "()" gives no arguments, but once a comma was seen the last range is added even when empty.
  if (i > start || !args.empty())
    args.emplace_back(start, i);
  return args;
}

// Keeps out literals with nothing to translate, such as "..." or "%1"; "%s" does pass, for its s.
bool HasLetter(const QString &s) {
  return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); });
}

// Works on the tokens of one file, which it owns, and adds to a collection shared by all files,
// which it only refers to.
class TExtractor {
public:
  TExtractor(const QString &fileName, std::vector<TToken> tokens, TSourceTexts &texts)
      : FFile(fileName), T(std::move(tokens)), FTexts(texts) {}

  void Run() {
    std::map<QString, std::vector<int>> keywords;
    for (const TTextKeyword &k : KideTextKeywords())
      keywords[QString::fromLatin1(k.Name)] = k.Arguments;
    // The scan goes on into the arguments of a call already handled. That is how
    // setText(Trans("x")) is found: the outer call leaves Trans alone, and Trans is then met as a
    // keyword itself.
    for (size_t i = 0; i + 1 < T.size(); ++i) {
      if (T[i].Kind != TToken::Ident || !Is(T[i + 1], "("))
        continue;
      const auto k = keywords.find(T[i].Text);
      if (k == keywords.end())
        continue;
      // Argument numbers count from 1, and a 0 in the list selects every argument. For setTabText
      // with {2}, index 1 is the one taken.
      const auto args = Arguments(T, i + 1);
      for (size_t a = 0; a < args.size(); ++a)
        if (std::find(k->second.begin(), k->second.end(), 0) != k->second.end() ||
            std::find(k->second.begin(), k->second.end(), static_cast<int>(a) + 1) != k->second.end())
          TakeTexts(args[a].first, args[a].second);
    }
  }

private:
  // Takes the literals of a range, leaving out those inside calls other than wrappers.
  void TakeTexts(size_t first, size_t last) {
    size_t i = first;
    while (i < last) {
      if (T[i].Kind == TToken::String) {
        QString text;
        const int line = T[i].Line;
        // Adjacent literals are one string in C++, so they are joined into one text, located at
        // the line of the first.
        while (i < last && T[i].Kind == TToken::String)
          text += T[i++].Text;
        if (HasLetter(text))
          FTexts.Add(text, FFile + QLatin1Char(':') + QString::number(line));
        continue;
      }
      if (T[i].Kind == TToken::Ident && i + 1 < last && Is(T[i + 1], "(")) {
        // For QStringLiteral("x") at i, the literal is at i + 2 and end is i + 4, so the inner
        // range stops before the closing bracket. The min holds for a group that runs past the
        // range. Other calls are skipped, as their literals may be keys or names.
        const size_t end = SkipGroup(T, i + 1);
        if (IsWrapper(T[i].Text))
          TakeTexts(i + 2, std::min(end - 1, last));
        i = end;
        continue;
      }
      // Anything else is stepped over singly, so the walk enters braces and both branches of a
      // conditional: setHeaderLabels({"Name", "Size"}) gives two texts.
      ++i;
    }
  }

  QString FFile;
  std::vector<TToken> T;
  TSourceTexts &FTexts;
};

QString PlainHtml(QString html) {
  // Tags go before the entities are resolved, or a written-out &lt;b&gt; would be removed as a
  // tag.
  html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
  html.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  html.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  html.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  // Must be the last replacement: done earlier, &amp;lt; would end as "<" instead of "&lt;".
  html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return html.simplified();
}

} // namespace

// Keeps texts in the order first seen. A repeated text only gains a location, and one that occurs
// twice on the same line gets that location once.
void TSourceTexts::Add(const QString &text, const QString &location) {
  const auto it = FIndex.find(text);
  if (it != FIndex.end()) {
    QStringList &where = FTexts[it->second].Locations;
    if (!where.contains(location))
      where << location;
    return;
  }
  // The index is the position the text is about to take, so this has to precede the push_back.
  // Positions stay right when the vector grows, where pointers would not.
  FIndex.emplace(text, FTexts.size());
  FTexts.push_back({text, {location}});
}

const std::vector<TTextKeyword> &KideTextKeywords() {
  // A helper that takes a caption needs an entry here, or literals passed to it are not collected
  // unless marked with Trans or Translatable. Position 0 suits calls such as addTab, whose
  // overloads put the text in different places.
  static const std::vector<TTextKeyword> keywords = {
      // Translated on the spot, or marked to be translated where it is shown.
      {"Trans", {1}},
      {"Translatable", {1}},
      // Qt's captions, titles, tips and labels.
      {"setText", {1}},
      {"setToolTip", {1}},
      {"setStatusTip", {1}},
      {"setWhatsThis", {1}},
      {"setWindowTitle", {1}},
      {"setTitle", {1}},
      {"setPlaceholderText", {1}},
      {"setInformativeText", {1}},
      {"setTabText", {2}},
      {"setTabToolTip", {2}},
      {"setItemText", {2}},
      {"setHeaderLabels", {1}},
      {"setHorizontalHeaderLabels", {1}},
      {"addTab", {0}},
      {"insertTab", {0}},
      {"addAction", {0}},
      {"addMenu", {0}},
      {"addSection", {0}},
      {"addRow", {1}},
      {"QLabel", {1}},
      {"QPushButton", {1}},
      {"QCheckBox", {1}},
      {"QRadioButton", {1}},
      {"QGroupBox", {1}},
      {"QMenu", {1}},
      {"QAction", {1}},
      {"QListWidgetItem", {1}},
      // The environment's helpers that hand a caption or hint on to one of those.
      {"NewItem", {3}},      // shell/mainform.cpp: a menu item's caption
      {"NewAction", {2, 3}}, // shell/mainform.cpp, the toolbar forms: an action's caption and hint
      {"AddPage", {1}},      // preferences/formpreferences.cpp: a page's caption
      {"AddItem", {3}},      // projecttree/kideprojecttreeform.cpp: a popup item's caption
      {"subMenu", {2}},      // shell/mainform.cpp: a submenu's caption
      {"entry", {1}},        // shell/mainform.cpp: a shortcut entry's description
      {"alignEntries", {1}}, // shell/mainform.cpp: a header of shortcut entries
      {"TPackageContentsDialog", {3, 4}}, // registry/formpackagecontents.cpp: caption and group
  };
  return keywords;
}

void ExtractSourceTexts(const QString &fileName, const QString &source, TSourceTexts &texts) {
  TExtractor(fileName, TLexer(source).Tokens(), texts).Run();
}

void ExtractHelpTitles(const QString &fileName, const QString &html, TSourceTexts &texts) {
  // Only the first match of each tag counts. When title and heading read the same, Add makes them
  // one text, with two locations if they stand on different lines.
  for (const char *tag : {"title", "h1"}) {
    const QRegularExpression re(QStringLiteral("<%1[^>]*>(.*?)</%1>").arg(QLatin1String(tag)),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(html);
    if (!m.hasMatch())
      continue;
    const QString text = PlainHtml(m.captured(1));
    if (HasLetter(text)) {
      const int line = static_cast<int>(html.left(m.capturedStart(1)).count(QLatin1Char('\n'))) + 1;
      texts.Add(text, fileName + QLatin1Char(':') + QString::number(line));
    }
  }
}

// Returns paths relative to root, so the locations do not depend on where the tree lies.
QStringList KideTextSources(const QString &root) {
  // Folders that hold no text of the system.
  static const QStringList skipped = {QStringLiteral("tests"),   QStringLiteral("bench"),
                                      QStringLiteral("fuzz"),    QStringLiteral("examples"),
                                      QStringLiteral("scripts"), QStringLiteral("apps/kivo-lang"),
                                      QStringLiteral("docs"),    QStringLiteral("po")};
  const QDir dir(root);
  QStringList files;
  QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.htm")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString rel = dir.relativeFilePath(it.next());
    const QString top = rel.section(QLatin1Char('/'), 0, 0);
    // The added slash makes a skipped name match a whole folder: "po" drops po/x.h but not
    // pofile.h. Names are compared from the root, so a tests folder further down is still read.
    if (rel.startsWith(QLatin1Char('.')) || top.startsWith(QLatin1String("build")) ||
        std::any_of(skipped.begin(), skipped.end(),
                    [&](const QString &s) { return rel == s || rel.startsWith(s + QLatin1Char('/')); }))
      continue;
    if (rel.endsWith(QLatin1String(".htm")) && !rel.startsWith(QLatin1String("resources/help/")))
      continue;
    files << rel;
  }
  // Directory order varies between systems; sorting keeps the order of texts and locations the
  // same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

TSourceTexts ExtractAllTexts(const QString &root) {
  TSourceTexts texts;
  const QDir dir(root);
  for (const QString &rel : KideTextSources(root)) {
    QFile f(dir.filePath(rel));
    // A file that cannot be opened adds no texts and raises no error.
    if (!f.open(QIODevice::ReadOnly))
      continue;
    const QString content = QString::fromUtf8(f.readAll());
    if (rel.endsWith(QLatin1String(".htm")))
      ExtractHelpTitles(rel, content, texts);
    else
      ExtractSourceTexts(rel, content, texts);
  }
  return texts;
}
