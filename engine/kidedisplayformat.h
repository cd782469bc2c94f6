#pragma once
// How a field's value is written when a report prints it: a DisplayFormat made once per
// component and applied to every row.
//
// Numbers take the classic picture: "0" a digit always written, "#" a digit written when
// it counts, "." the decimal point, "," anywhere in the whole part groups thousands (both
// in the locale's signs), text in quotes as it stands, and up to three sections for
// positive, negative and zero values ("#,##0.00;(#,##0.00);-"). Dates and times take Qt's
// letters ("dd.MM.yyyy", "yyyy-MM-dd hh:mm"). A format with date letters and no digit
// places is a date format; every other format is a number format.
//
//   TKideDisplayFormat f("#,##0.00");
//   QString text;
//   if (!f.Format(QVariant(1234.5), text)) ... // text is "1,234.50"
//
// Texts a database hands out for numbers and dates ("791.9", "2018-03-05") are read as
// what they say. A value that does not fit the format (a name given a number format) is
// written as it stands and Format says so, so the run can warn once.

#include <QLocale>
#include <QString>
#include <QVariant>

class TKideDisplayFormat {
public:
  explicit TKideDisplayFormat(const QString &format = QString(), const QLocale &locale = QLocale());

  enum class TKind { None, Number, DateTime };
  TKind Kind() const { return FKind; }

  // Writes value into text; false when the value does not fit the format (text is then
  // the value as it stands). Null values give an empty text.
  bool Format(const QVariant &value, QString &text) const;
  // The value written without a format: numbers as they are, dates as yyyy-MM-dd.
  static QString Plain(const QVariant &value);
  // A number or a text that reads as one; false for anything else.
  static bool ToNumber(const QVariant &value, double &number);

private:
  struct TSection {
    QString Prefix, Suffix;
    int MinInt = 0;      // zeros before the point
    int MinDec = 0;      // zeros after it
    int MaxDec = 0;      // all digit places after it
    bool Digits = false; // the section has digit places at all
    bool Group = false;
  };
  static TSection ParseSection(const QString &section);
  QString FormatNumber(double v) const;
  QString Apply(const TSection &s, double magnitude) const;

  TKind FKind = TKind::None;
  QString FFormat;
  QLocale FLocale;
  TSection FSections[3];
  int FSectionCount = 0;
};
