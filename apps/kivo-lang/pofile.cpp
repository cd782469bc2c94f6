/*
 * Reads PO text into a TPoFile and writes one back. ReadPo walks the lines as a small state
 * machine that gathers one entry at a time and files it as the header or as a text; any breach of
 * the syntax ends the reading with an EPoError. WritePo sends the header and then the entries
 * through WriteEntry, which escapes what Unescape resolves on reading. FormatFlags stands apart
 * and classifies a text by its placeholders.
 */
#include "pofile.h"

#include <QRegularExpression>
#include <set>

namespace {

// Sets ok to false for an unknown escape or a backslash at the very end; the text returned is then
// incomplete, so test ok before using it.
QString Unescape(const QString &s, bool &ok) {
  QString out;
  ok = true;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != QLatin1Char('\\')) {
      out += s[i];
      continue;
    }
    if (++i >= s.size()) {
      ok = false;
      break;
    }
    switch (s[i].unicode()) {
    case 'n': out += QLatin1Char('\n'); break;
    case 't': out += QLatin1Char('\t'); break;
    case 'r': out += QLatin1Char('\r'); break;
    case 'a': out += QChar(7); break;
    case 'b': out += QChar(8); break;
    case 'f': out += QChar(12); break;
    case 'v': out += QChar(11); break;
    case '"': out += QLatin1Char('"'); break;
    case '\\': out += QLatin1Char('\\'); break;
    default: ok = false;
    }
  }
  return out;
}

QString Escape(const QString &s) {
  QString out;
  for (QChar c : s) {
    switch (c.unicode()) {
    case '\n': out += QStringLiteral("\\n"); break;
    case '\t': out += QStringLiteral("\\t"); break;
    case '\r': out += QStringLiteral("\\r"); break;
    case '"': out += QStringLiteral("\\\""); break;
    case '\\': out += QStringLiteral("\\\\"); break;
    default: out += c;
    }
  }
  return out;
}

// keyword "text" as gettext writes it: a text with line breaks goes on lines of its own.
void WriteString(QByteArray &out, const char *keyword, const QString &text) {
  out += keyword;
  out += ' ';
  // A text whose only line break is its last character still goes on the keyword's line. "a\nb"
  // becomes an empty string, then "a\n" and "b" on lines of their own.
  if (!text.contains(QLatin1Char('\n')) || text.indexOf(QLatin1Char('\n')) == text.size() - 1) {
    out += '"' + Escape(text).toUtf8() + "\"\n";
    return;
  }
  out += "\"\"\n";
  qsizetype from = 0;
  while (from < text.size()) {
    qsizetype nl = text.indexOf(QLatin1Char('\n'), from);
    // The end lies just past the line break, so each piece keeps its own break and the pieces
    // joined give the text again.
    const qsizetype end = nl < 0 ? text.size() : nl + 1;
    out += '"' + Escape(text.mid(from, end - from)).toUtf8() + "\"\n";
    from = end;
  }
}

void WriteEntry(QByteArray &out, const TPoEntry &e) {
  for (const QString &c : e.TranslatorComments)
    out += (c.isEmpty() ? QByteArray("#") : "# " + c.toUtf8()) + '\n';
  for (const QString &c : e.ExtractedComments)
    out += "#. " + c.toUtf8() + '\n';
  // References a few to a line, as xgettext lays them out.
  QByteArray line;
  for (const QString &r : e.References) {
    // The limit counts the references with their leading spaces, not the "#:". With 60 bytes in
    // the line, a reference of 20 makes 81 and starts a new line. The test for an empty line lets
    // an overlong reference stand alone.
    if (!line.isEmpty() && line.size() + r.size() + 1 > 76) {
      out += "#:" + line + '\n';
      line.clear();
    }
    line += ' ' + r.toUtf8();
  }
  if (!line.isEmpty())
    out += "#:" + line + '\n';
  if (!e.Flags.isEmpty())
    out += "#, " + e.Flags.join(QStringLiteral(", ")).toUtf8() + '\n';
  WriteString(out, "msgid", e.Id);
  WriteString(out, "msgstr", e.Str);
}

} // namespace

EPoError::EPoError(const QString &file, int line, const QString &message)
    : std::runtime_error(QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message).toStdString()),
      Message(QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message)) {}

// Splits at the first colon, so a value may itself hold colons. Names compare without regard to
// case, and the first matching line wins.
QString TPoFile::HeaderField(const QString &name) const {
  for (const QString &line : Header.Str.split(QLatin1Char('\n'))) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
      return line.mid(colon + 1).trimmed();
  }
  return QString();
}

// A linear search by exact text. The pointer refers into Entries and is good only until that
// vector changes.
const TPoEntry *TPoFile::Find(const QString &id) const {
  for (const TPoEntry &e : Entries)
    if (e.Id == id)
      return &e;
  return nullptr;
}

TPoFile ReadPo(const QByteArray &bytes, const QString &fileName) {
  TPoFile po;
  const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
  TPoEntry current;
  enum { None, InId, InStr, InCtxt } field = None;
  bool any = false, headerSeen = false;
  std::set<QString> ids;
  // Closes the entry being gathered: checks it, files it and resets the state. It is called at a
  // blank line, at a comment or keyword that follows a msgstr, and at the end of the input; any
  // makes it do nothing when no entry has begun.
  auto finish = [&](int line) {
    if (!any)
      return;
    if (field == InId || current.StrLine == 0)
      throw EPoError(fileName, line, QStringLiteral("msgid \"%1\" has no msgstr").arg(current.Id));
    // The first entry with an empty msgid becomes the header, wherever it stands. It never enters
    // ids, so a second one needs its own check below.
    if (current.Id.isEmpty() && !headerSeen) {
      po.Header = current;
      headerSeen = true;
    } else {
      if (current.Id.isEmpty())
        throw EPoError(fileName, current.IdLine, QStringLiteral("a second entry with an empty msgid"));
      // A set's insert reports false for a text it already holds, which is how a duplicate shows;
      // fuzzy entries count too.
      if (!ids.insert(current.Id).second)
        throw EPoError(fileName, current.IdLine, QStringLiteral("msgid \"%1\" is given twice").arg(current.Id));
      po.Entries.push_back(current);
    }
    current = TPoEntry();
    // Without this reset, a stray string after a blank line would be added to the new entry
    // instead of being refused.
    field = None;
    any = false;
  };
  static const QRegularExpression keywordRe(QStringLiteral("^(msgctxt|msgid_plural|msgid|msgstr(\\[\\d+\\])?)\\s+(\".*)$"));
  auto quoted = [&](const QString &s, int line) {
    const QString t = s.trimmed();
    // The length test keeps a single quote mark from passing as both the opening and the closing
    // one. A line ending in an escaped quote passes here but leaves a lone backslash at the end,
    // which Unescape refuses.
    if (t.size() < 2 || !t.startsWith(QLatin1Char('"')) || !t.endsWith(QLatin1Char('"')))
      throw EPoError(fileName, line, QStringLiteral("a string must stand in double quotes"));
    bool ok = false;
    const QString v = Unescape(t.mid(1, t.size() - 2), ok);
    if (!ok)
      throw EPoError(fileName, line, QStringLiteral("an escape sequence that is not one of \\n \\t \\r \\\" \\\\"));
    return v;
  };
  for (int i = 0; i < lines.size(); ++i) {
    const int lineNo = i + 1;
    QString line = lines[i];
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    const QString t = line.trimmed();
    if (t.isEmpty()) {
      finish(lineNo);
      continue;
    }
    // Must come before the general comment test, or obsolete lines would be kept as translator
    // comments of the next entry.
    if (t.startsWith(QLatin1String("#~")))
      continue;
    if (t.startsWith(QLatin1Char('#'))) {
      // A comment after a msgstr belongs to the next entry, even with no blank line between them.
      if (field == InStr)
        finish(lineNo);
      any = true;
      if (t.startsWith(QLatin1String("#:")))
        current.References << t.mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      else if (t.startsWith(QLatin1String("#,")))
        for (const QString &f : t.mid(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
          current.Flags << f.trimmed();
      else if (t.startsWith(QLatin1String("#.")))
        current.ExtractedComments << t.mid(2).trimmed();
      else if (t.startsWith(QLatin1String("#|")))
        ; // the previous source text of a fuzzy entry: not kept
      else
        current.TranslatorComments << (t.size() > 1 && t[1] == QLatin1Char(' ') ? t.mid(2) : t.mid(1));
      continue;
    }
    // A continuation line adds to whichever of msgid and msgstr was read last.
    if (t.startsWith(QLatin1Char('"'))) {
      const QString v = quoted(t, lineNo);
      if (field == InId)
        current.Id += v;
      else if (field == InStr)
        current.Str += v;
      else if (field != InCtxt)
        throw EPoError(fileName, lineNo, QStringLiteral("a string that continues no msgid or msgstr"));
      continue;
    }
    const QRegularExpressionMatch m = keywordRe.match(t);
    if (!m.hasMatch())
      throw EPoError(fileName, lineNo, QStringLiteral("not a line of a PO file"));
    const QString keyword = m.captured(1);
    if (keyword == QLatin1String("msgctxt")) {
      // Closing the finished entry first lets a fault in it, such as a duplicate msgid, be
      // reported ahead of this one.
      if (field == InStr)
        finish(lineNo);
      throw EPoError(fileName, lineNo, QStringLiteral("texts are looked up without a context; msgctxt is not supported"));
    }
    if (keyword == QLatin1String("msgid_plural") || keyword.startsWith(QLatin1String("msgstr[")))
      throw EPoError(fileName, lineNo, QStringLiteral("plural forms are not supported"));
    if (keyword == QLatin1String("msgid")) {
      if (field == InStr)
        finish(lineNo);
      if (field == InId)
        throw EPoError(fileName, lineNo, QStringLiteral("a msgid follows a msgid"));
      any = true;
      field = InId;
      current.IdLine = lineNo;
      current.Id = quoted(m.captured(3), lineNo);
      continue;
    }
    // msgstr
    if (field != InId)
      throw EPoError(fileName, lineNo, QStringLiteral("a msgstr without a msgid"));
    // From here a second msgstr in the same entry is refused, because field is no longer InId.
    field = InStr;
    current.StrLine = lineNo;
    current.Str = quoted(m.captured(3), lineNo);
  }
  // The last entry needs no blank line after it.
  finish(static_cast<int>(lines.size()));
  return po;
}

QByteArray WritePo(const TPoFile &po) {
  QByteArray out;
  WriteEntry(out, po.Header);
  for (const TPoEntry &e : po.Entries) {
    out += '\n';
    WriteEntry(out, e);
  }
  return out;
}

QStringList FormatFlags(const QString &text) {
  // Each % is matched together with what follows it; the last two alternatives catch a % that
  // starts no known placeholder, including one at the end of the text.
  static const QRegularExpression percent(QStringLiteral("%(%|\\d+:[sd]|\\d+|[sd]|.|$)"));
  bool qt = false, c = false, pascal = false, other = false;
  for (auto it = percent.globalMatch(text); it.hasNext();) {
    const QString p = it.next().captured(1);
    if (p == QLatin1String("%"))
      continue;
    if (p.contains(QLatin1Char(':')))
      pascal = true;
    else if (!p.isEmpty() && p[0].isDigit())
      qt = true;
    else if (p == QLatin1String("s") || p == QLatin1String("d"))
      c = true;
    else
      other = true;
  }
  // A lone "%" (as in "100 %") makes the text no format string of any of the three.
  if (pascal && !qt && !other)
    return {QStringLiteral("object-pascal-format")};
  // A lone % does not prevent this flag: "%1 at 100 %" is still qt-format. Mixed kinds do: "%1 of
  // %s" gets no flag.
  if (qt && !c && !pascal)
    return {QStringLiteral("qt-format")};
  if (c && !qt && !pascal && !other)
    return {QStringLiteral("c-format")};
  return {};
}
