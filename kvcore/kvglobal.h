#pragma once
// Export macro and the small numeric helpers every module of the core uses.

#include <cmath>
#include <cstdint>

#if defined(_WIN32)
#  if defined(KVCORE_BUILD)
#    define KVCORE_API __attribute__((dllexport))
#  else
#    define KVCORE_API __attribute__((dllimport))
#  endif
#else
#  define KVCORE_API __attribute__((visibility("default")))
#endif

// Colours are stored as 0x00BBGGRR, the encoding that saved projects and settings keep.
using TColor = std::int32_t;

// Rounds halves to even, as report layouts have always done. Values beyond what a 64-bit
// integer holds saturate and NaN gives 0, so no double reaching here is undefined.
inline long long Round(double v) {
  if (!(v == v))
    return 0;
  if (v >= 9.2e18)
    return 9200000000000000000LL;
  if (v <= -9.2e18)
    return -9200000000000000000LL;
  return static_cast<long long>(std::nearbyint(v));
}
// Cuts toward zero, saturating like Round.
inline long long Trunc(double v) {
  if (!(v == v))
    return 0;
  if (v >= 9.2e18)
    return 9200000000000000000LL;
  if (v <= -9.2e18)
    return -9200000000000000000LL;
  return static_cast<long long>(std::trunc(v));
}
