#pragma once
// Case-insensitive hashing of class and property names, over the characters in place:
// names are matched without regard to case, and looking one up must not make a
// lower-case copy of it (a load looks up a property for every value it reads).
//
//   std::unordered_map<QStringView, const T *, TKivoNameHash, TKivoNameEqual> byName;
//   byName.emplace(QStringView(item->Name), item);   // the view must outlive the entry
//   auto it = byName.find(QStringView(name));        // no allocation
//
// The hash folds each code point as QString's case-insensitive comparison does, so any
// two names that compare equal hash alike.

#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>

struct TKivoNameHash {
  using is_transparent = void;
  std::size_t operator()(QStringView name) const noexcept {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    const char16_t *p = name.utf16(), *end = p + name.size();
    while (p != end) {
      char32_t c = *p++;
      if (c < 0x80) {
        if (c >= 'A' && c <= 'Z')
          c += 'a' - 'A';
      } else {
        if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p))
          c = QChar::surrogateToUcs4(static_cast<char16_t>(c), *p++);
        c = QChar::toCaseFolded(c);
      }
      h = (h ^ c) * 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
  }
};

struct TKivoNameEqual {
  using is_transparent = void;
  bool operator()(QStringView a, QStringView b) const noexcept {
    return a.compare(b, Qt::CaseInsensitive) == 0;
  }
};
