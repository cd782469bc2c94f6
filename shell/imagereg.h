#pragma once
// One registered image resource and the tag sets that choose it for an icon theme.
//
// An image resource is named "IDKV_" name ["_" tag]..., for example IDKV_TKIVOBAND_D_M.svg:
// the image TKIVOBAND in the variant tagged D (dark) and M. Each of the 36 characters
// 0-9 and A-Z owns one bit of a tag set, so "contains every tag of the theme" is one mask
// test.

#include <QString>
#include <cstdint>

// The characters that can tag an image; the n-th of them owns bit n-1.
inline constexpr char KivoTagChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The 1-based position of TagCh among the tag characters, a lower-case letter counting as
// its upper-case letter; 0 for any other character.
int TagPos(QChar TagCh);
// The tag set of a tag string; characters that are no tag are left out.
std::uint64_t TagValue(const QString &aTags);

class TImageReg {
public:
  // aModule is the resource folder that holds the resource named aResName.
  TImageReg(const QString &aModule, const QString &aResName, const QString &aTags);

  const QString &Module() const { return FModule; }
  const QString &ResName() const { return FResName; }
  std::uint64_t Tags() const { return FTags; }
  // Where the resource is read from.
  QString ResourcePath() const;
  // Whether the variant carries every tag of the mask.
  bool HasTags(std::uint64_t mask) const { return (FTags & mask) == mask; }

private:
  QString FModule;
  QString FResName;
  std::uint64_t FTags;
};
