// How values are written with a DisplayFormat when a report prints them.

#include "kivo_test.h"

#include "engine/kidedisplayformat.h"

#include <QDate>
#include <QDateTime>

namespace {

// Checks the text and the success flag that TKideDisplayFormat::Format gives for a table of
// values, one generated test per row. A row holds a label, a format, a value, the expected text
// and whether the value fits. The parameterised test builds its formatter with the C locale, so
// the expected signs do not depend on the machine. A last test repeats one format under a German
// locale.
struct TFormatCase {
  const char *What;
  const char *Format;
  QVariant Value;
  const char *Text;
  bool Fits;
};

class DisplayFormat : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(DisplayFormat, WritesTheValueAsTheFormatSays) {
  const TFormatCase &c = GetParam();
  const TKideDisplayFormat format(QString::fromUtf8(c.Format), QLocale::c());
  QString text;
  // The flag and the text are checked apart, because a value that does not fit still has to leave
  // its own text: "Alpine" under 0.00 gives false and "Alpine", and 17 under dd.MM.yyyy gives
  // false and "17".
  EXPECT_EQ(format.Format(c.Value, text), c.Fits);
  EXPECT_EQ(text, QString::fromUtf8(c.Text));
}

const TFormatCase FormatCases[] = {
    {"no format writes numbers as they are", "", 791.9, "791.9", true},
    {"no format writes whole numbers without a point", "", QVariant::fromValue<qint64>(42), "42", true},
    {"no format writes dates in ISO form", "", QDate(2018, 3, 5), "2018-03-05", true},
    {"thousands and two decimals", "#,##0.00", 1234567.891, "1,234,567.89", true},
    {"a decimal that rounds up carries", "#,##0.00", 999.995, "1,000.00", true},
    {"optional decimals are left out when zero", "0.##", 2.5, "2.5", true},
    {"zeros pad the whole part", "0000", 42, "0042", true},
    {"a value below one keeps its zero", "0.00", 0.5, "0.50", true},
    {"hashes alone write nothing for zero but one digit", "#.##", 0.0, "0", true},
    {"negatives take a minus sign", "#,##0.00", -1234.5, "-1,234.50", true},
    {"a negative that rounds to zero has no sign", "0.0", -0.01, "0.0", true},
    {"a section for negatives writes them its way", "#,##0.00;(#,##0.00)", -1234.5, "(1,234.50)", true},
    {"a section for zero", "0.00;-0.00;nil", 0.0, "nil", true},
    {"quoted text stands as it is", "0 \"customers\"", 5, "5 customers", true},
    {"text before and after", "\"Total: \"#,##0.00\" EUR\"", 12.3, "Total: 12.30 EUR", true},
    {"a text of a number is read as the number", "0.00", QStringLiteral("791.9"), "791.90", true},
    {"a name does not fit a number format", "0.00", QStringLiteral("Alpine"), "Alpine", false},
    {"dates take Qt's letters", "dd.MM.yyyy", QDate(2018, 3, 5), "05.03.2018", true},
    {"a text of a date is read as the date", "dd.MM.yyyy", QStringLiteral("2018-03-05"), "05.03.2018", true},
    {"a text of a date and time", "yyyy-MM-dd hh:mm", QStringLiteral("2018-03-05 14:30:00"), "2018-03-05 14:30", true},
    {"a date and time value", "hh:mm", QDateTime(QDate(2018, 3, 5), QTime(9, 5)), "09:05", true},
    {"a number does not fit a date format", "dd.MM.yyyy", 17, "17", false},
    {"null is empty whatever the format", "#,##0.00", QVariant(), "", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, DisplayFormat, ::testing::ValuesIn(FormatCases), KivoCaseNameOf<TFormatCase>);

TEST(DisplayFormatLocale, NumbersTakeTheSignsOfTheLocale) {
  const TKideDisplayFormat format(QStringLiteral("#,##0.00"), QLocale(QLocale::German, QLocale::Germany));
  QString text;
  // In the format string the comma stays the thousands sign and the point the decimal sign; only
  // the output changes, from the 1,234,567.89 of the C locale to 1.234.567,89.
  ASSERT_TRUE(format.Format(1234567.891, text));
  EXPECT_EQ(text, QStringLiteral("1.234.567,89"));
}

} // namespace
