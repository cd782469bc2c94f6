/*
 * Turns tag strings into 64-bit masks with one bit per tag character, and builds the path an image
 * resource is read from.
 */
#include "shell/imagereg.h"

int TagPos(QChar TagCh) {
  const char16_t c = QChar(TagCh).toUpper().unicode();
  for (int i = 0; KivoTagChars[i]; ++i)
    if (c == static_cast<char16_t>(KivoTagChars[i]))
      return i + 1;
  return 0;
}

std::uint64_t TagValue(const QString &aTags) {
  std::uint64_t tags = 0;
  // "DM" gives positions 14 and 23, so bits 13 and 22 are set; order and repeats make no
  // difference.
  for (QChar c : aTags)
    if (const int pos = TagPos(c))
      tags |= std::uint64_t(1) << (pos - 1);
  return tags;
}

TImageReg::TImageReg(const QString &aModule, const QString &aResName, const QString &aTags)
    : FModule(aModule), FResName(aResName), FTags(TagValue(aTags)) {}

QString TImageReg::ResourcePath() const {
  if (FModule.endsWith(QLatin1Char('/')))
    return FModule + FResName;
  return FModule + QLatin1Char('/') + FResName;
}
