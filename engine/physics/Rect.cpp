/*
 * Builds the overlap from the larger left and top edges and the smaller right and bottom edges;
 * rectangles that do not meet give a default Rect.
 */
#include "physics/Rect.h"

#include <algorithm>

Rect Rect::intersectRect(const Rect& a, const Rect& b) {
    if (!hasIntersection(a, b)) return {};
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.w, b.x + b.w);
    const float bottom = std::min(a.y + a.h, b.y + b.h);
    // Example: (0,0,10,10) and (5,5,10,10) give left 5, top 5, right 10, bottom 10, so the result
    // is (5,5,5,5).
    return {left, top, right - left, bottom - top};
}
