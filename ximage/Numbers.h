#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// Float to integer conversions that saturate instead of invoking undefined behaviour: values come
// from artists' expressions and file numbers, and may be huge, infinite or NaN.
inline int64_t truncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

inline int32_t truncToInt32(double v) {
    const int64_t w = truncToInt(v);
    if (w > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (w < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(w);
}

inline int64_t clampSaturatingAdd(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}
