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

// Rounds halves to even, as report layouts have always done.
inline long long Round(double v) { return static_cast<long long>(std::nearbyint(v)); }
// Cuts toward zero.
inline long long Trunc(double v) { return static_cast<long long>(std::trunc(v)); }
