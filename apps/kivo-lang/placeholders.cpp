/*
 * Compares a translation with its source by what the two texts must share: first the placeholder
 * lists, then the accelerator counts. The first difference found is the one reported.
 */
#include "placeholders.h"

#include <QRegularExpression>
#include <algorithm>

QStringList Placeholders(const QString &text) {
  // "%%" is matched so that it is consumed whole: in "%%s" the s is no placeholder.
  static const QRegularExpression re(QStringLiteral("%(%|\\d+:[sd]|\\d+|[sd])"));
  QStringList inOrder, anyOrder;
  for (auto it = re.globalMatch(text); it.hasNext();) {
    const QString p = it.next().captured(0);
    if (p == QLatin1String("%%"))
      continue;
    (p[1].isDigit() ? anyOrder : inOrder) << p;
  }
  // Plain string order is enough, as both texts are sorted alike: "%2 %s %1" gives %s %1 %2.
  std::sort(anyOrder.begin(), anyOrder.end());
  return inOrder + anyOrder;
}

int AcceleratorCount(const QString &text) {
  int count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('&'))
      continue;
    // Stepping over the pair makes "&&&Open" count one accelerator, not three.
    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
      ++i;
    else
      ++count;
  }
  return count;
}

QString TranslationProblem(const QString &source, const QString &translation) {
  const QStringList want = Placeholders(source), have = Placeholders(translation);
  if (want != have)
    return QStringLiteral("the placeholders %1 of the translation differ from the source's %2")
        .arg(have.isEmpty() ? QStringLiteral("(none)") : have.join(QLatin1Char(' ')),
             want.isEmpty() ? QStringLiteral("(none)") : want.join(QLatin1Char(' ')));
  const int accelWant = AcceleratorCount(source), accelHave = AcceleratorCount(translation);
  if (accelWant != accelHave)
    return QStringLiteral("the translation has %1 accelerator & where the source has %2 (write && for an ampersand)")
        .arg(accelHave)
        .arg(accelWant);
  return QString();
}
