#pragma once

#include <algorithm>

// Whole pixels from a float, the one conversion drawing uses. A float past
// int's range has no int value (the cast is undefined); a place that far out
// is off every screen, so it is pinned well inside int, leaving room for the
// sums drawing does with it (x - w / 2, x + w). NaN becomes 0.
struct Pixel {
    static constexpr float limit = 1.0e9f;

    static int from(float v) {
        if (!(v == v)) return 0;
        return static_cast<int>(std::clamp(v, -limit, limit));
    }
};
