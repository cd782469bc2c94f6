#pragma once
// Finds the texts of the system in its sources, for the translators' template.
//
// A text is a string literal (plain, u"" or u8"", with QStringLiteral, QLatin1String,
// QString::fromLatin1/fromUtf8 or the _s suffix around it; adjacent literals joined) that
// stands as an argument of:
//   - Trans(...), which translates on the spot;
//   - Translatable(...), which marks a text translated later (a table of captions);
//   - a call that shows its text: the Qt setters and constructors that take a caption,
//     title, tip or label, which FormTrans translates when the window is made, and the
//     environment's own helpers that pass a caption on to them (KideTextKeywords).
// Literals inside other calls in such an argument are not texts of it (an object name);
// both branches of a ?: are. A literal with no letter in it is no text.

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

struct TSourceText {
  QString Text;
  QStringList Locations; // "shell/mainform.cpp:263", in the order found
};

// The texts in the order they were first found.
class TSourceTexts {
public:
  void Add(const QString &text, const QString &location);
  const std::vector<TSourceText> &Texts() const { return FTexts; }

private:
  std::vector<TSourceText> FTexts;
  std::map<QString, size_t> FIndex;
};

// A function whose arguments at these positions (from 1; 0 for every argument) are texts.
struct TTextKeyword {
  const char *Name;
  std::vector<int> Arguments;
};
const std::vector<TTextKeyword> &KideTextKeywords();

// Adds the texts of one C++ source; fileName is how locations name it.
void ExtractSourceTexts(const QString &fileName, const QString &source, TSourceTexts &texts);
// Adds the title and the first heading of a help page.
void ExtractHelpTitles(const QString &fileName, const QString &html, TSourceTexts &texts);

// Every source and help page under root that belongs to the system (not the tests,
// benchmarks, fuzz targets, examples or this tool), in path order, relative to root.
QStringList KideTextSources(const QString &root);
// The texts of all of them.
TSourceTexts ExtractAllTexts(const QString &root);
