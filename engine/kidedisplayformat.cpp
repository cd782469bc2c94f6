/*
 * Turns a display format and a value into printed text. The constructor decides once whether the
 * format means numbers or dates and, for numbers, parses up to three sections into literal text
 * and digit counts, so Format only has to read the value and apply what is stored. A number goes
 * through ToNumber, then FormatNumber, which picks the section and the sign, then Apply, which
 * builds the digits. A date goes through AsDateTime to the locale. A value that does not fit falls
 * back to Plain.
 */
#include "engine/kidedisplayformat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace {

// Splits at the semicolons outside quotes.
QStringList SplitSections(const QString &format) {
  // Quotes stay in the pieces because ParseSection strips them itself. An empty piece is kept:
  // "0;;-" gives "0", "" and "-".
  QStringList out;
  QString current;
  QChar quote;
  for (QChar c : format) {
    if (!quote.isNull()) {
      current += c;
      if (c == quote)
        quote = QChar();
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
      current += c;
    } else if (c == QLatin1Char(';')) {
      out << current;
      current.clear();
    } else {
      current += c;
    }
  }
  out << current;
  return out;
}

// One digit place outside quotes settles it as a number format, even after date letters; letters
// inside quotes do not count.
bool IsDateFormat(const QString &format) {
  bool date = false;
  QChar quote;
  for (QChar c : format) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\''))
      quote = c;
    else if (c == QLatin1Char('0') || c == QLatin1Char('#'))
      return false;
    else if (QStringLiteral("dMyhHmsz").contains(c))
      date = true;
  }
  return date;
}

// A date, time or both, from a value or a text in ISO form; invalid when it is none.
QVariant AsDateTime(const QVariant &value) {
  switch (value.typeId()) {
  case QMetaType::QDate:
  case QMetaType::QTime:
  case QMetaType::QDateTime: return value;
  case QMetaType::QString: {
    const QString s = value.toString().trimmed();
    // A text of ten characters is tried as a date first, so "2018-03-05" stays a date without a
    // time.
    if (s.size() == 10) {
      const QDate d = QDate::fromString(s, Qt::ISODate);
      if (d.isValid())
        return d;
    }
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
      dt = QDateTime::fromString(QString(s).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
    if (dt.isValid())
      return dt;
    const QTime t = QTime::fromString(s, Qt::ISODateWithMs);
    if (t.isValid())
      return t;
    return QVariant();
  }
  default: return QVariant();
  }
}

} // namespace

TKideDisplayFormat::TKideDisplayFormat(const QString &format, const QLocale &locale) : FFormat(format), FLocale(locale) {
  // Numbers are written with the locale's signs, but never with its own grouping.
  FLocale.setNumberOptions(QLocale::OmitGroupSeparator);
  if (format.isEmpty())
    return;
  if (IsDateFormat(format)) {
    FKind = TKind::DateTime;
    return;
  }
  FKind = TKind::Number;
  const QStringList sections = SplitSections(format);
  // Sections after the third are ignored.
  FSectionCount = static_cast<int>(std::min<qsizetype>(3, sections.size()));
  for (int i = 0; i < FSectionCount; ++i)
    FSections[i] = ParseSection(sections[i]);
}

// Literal text goes to Prefix until the first digit place or point, then to Suffix. "(#,##0.00)"
// gives the prefix "(", MinInt 1, MinDec and MaxDec 2, Group set and the suffix ")".
TKideDisplayFormat::TSection TKideDisplayFormat::ParseSection(const QString &section) {
  TSection s;
  bool point = false;
  bool seenDigit = false;
  QString *literal = &s.Prefix;
  QChar quote;
  for (QChar c : section) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        *literal += c;
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      seenDigit = true;
      s.Digits = true;
      literal = &s.Suffix;
      if (point) {
        // A zero also makes the places before it mandatory: "0.#0" gives MinDec 2, while "0.0#"
        // gives MinDec 1 and MaxDec 2.
        ++s.MaxDec;
        if (c == QLatin1Char('0'))
          s.MinDec = s.MaxDec;
      } else if (c == QLatin1Char('0')) {
        ++s.MinInt;
      }
    } else if (c == QLatin1Char('.') && !point && (seenDigit || literal == &s.Prefix)) {
      point = true;
      s.Digits = true;
      literal = &s.Suffix;
    } else if (c == QLatin1Char(',') && !point && seenDigit) {
      s.Group = true;
    } else {
      // Text between digit places goes after the number: digits are not spread over it.
      *literal += c;
    }
  }
  return s;
}

QString TKideDisplayFormat::Apply(const TSection &s, double magnitude) const {
  if (!s.Digits)
    return s.Prefix + s.Suffix;
  // Rounds to MaxDec places. The constructor switched the locale's grouping off, so the whole part
  // holds digits alone and can be counted below.
  QString digits = FLocale.toString(magnitude, 'f', s.MaxDec);
  const QString point = FLocale.decimalPoint();
  qsizetype dot = digits.indexOf(point);
  QString whole = dot < 0 ? digits : digits.left(dot);
  QString fraction = dot < 0 ? QString() : digits.mid(dot + point.size());
  // Zeros are dropped only down to MinDec: 2.5 under "0.0##" arrives as 2.500 and leaves as 2.5.
  while (fraction.size() > s.MinDec && fraction.endsWith(FLocale.zeroDigit()))
    fraction.chop(1);
  // "#.00" writes 0.5 as .50.
  if (whole == FLocale.zeroDigit() && s.MinInt == 0)
    whole.clear();
  while (whole.size() < s.MinInt)
    whole.prepend(FLocale.zeroDigit());
  if (s.Group && whole.size() > 3) {
    const QString sep = FLocale.groupSeparator();
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
      whole.insert(i, sep);
  }
  QString number = whole;
  if (!fraction.isEmpty())
    number += point + fraction;
  // "#" with 0 has lost both parts by now, so one zero is put back.
  if (number.isEmpty())
    number = FLocale.zeroDigit();
  return s.Prefix + number + s.Suffix;
}

QString TKideDisplayFormat::FormatNumber(double v) const {
  const TSection &pos = FSections[0];
  // Only an exact zero takes the third section; a value that merely rounds to zero does not.
  if (v == 0 && FSectionCount >= 3)
    return Apply(FSections[2], 0);
  if (v < 0) {
    // With a section of its own a negative number gets no sign: "0;(0)" writes -5 as (5).
    if (FSectionCount >= 2)
      return Apply(FSections[1], -v);
    // A value that rounds to nothing is written without a sign.
    const QString text = Apply(pos, -v);
    const QString zero = Apply(pos, 0);
    return text == zero ? text : FLocale.negativeSign() + text;
  }
  return Apply(pos, v);
}

// Texts are read in the C locale, so "791.9" means the same whatever locale prints it. Infinity
// and NaN are refused. When the result is false, number may still have been overwritten.
bool TKideDisplayFormat::ToNumber(const QVariant &value, double &number) {
  bool ok = false;
  switch (value.typeId()) {
  case QMetaType::Bool: number = value.toBool() ? 1 : 0; return true;
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Long:
  case QMetaType::ULong:
  case QMetaType::Float:
  case QMetaType::Double: number = value.toDouble(&ok); return ok && std::isfinite(number);
  case QMetaType::QString: number = QLocale::c().toDouble(value.toString().trimmed(), &ok); return ok && std::isfinite(number);
  default: return false;
  }
}

QString TKideDisplayFormat::Plain(const QVariant &value) {
  switch (value.typeId()) {
  case QMetaType::UnknownType: return QString();
  case QMetaType::Double:
  // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
  case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15);
  case QMetaType::QDate: return value.toDate().toString(Qt::ISODate);
  case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
  case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  case QMetaType::QByteArray: return QString(); // pictures and other bytes are no text
  default: return value.isNull() ? QString() : value.toString();
  }
}

bool TKideDisplayFormat::Format(const QVariant &value, QString &text) const {
  if (value.isNull()) {
    text.clear();
    return true;
  }
  switch (FKind) {
  case TKind::None: text = Plain(value); return true;
  case TKind::Number: {
    double v = 0;
    if (!ToNumber(value, v)) {
      text = Plain(value);
      return false;
    }
    text = FormatNumber(v);
    return true;
  }
  case TKind::DateTime: {
    const QVariant dt = AsDateTime(value);
    switch (dt.typeId()) {
    // The date becomes a date with time, so that time letters in the format are filled too,
    // normally with 00:00.
    case QMetaType::QDate: text = FLocale.toString(dt.toDate().startOfDay(), FFormat); return true;
    case QMetaType::QTime: text = FLocale.toString(dt.toTime(), FFormat); return true;
    case QMetaType::QDateTime: text = FLocale.toString(dt.toDateTime(), FFormat); return true;
    default: text = Plain(value); return false;
    }
  }
  }
  return true;
}
