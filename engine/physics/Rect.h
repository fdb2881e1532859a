#pragma once

// Axis-aligned rectangle in world pixels; (x, y) is the top-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    Rect() = default;
    Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}

    // Rectangles that only touch count as intersecting.
    static bool hasIntersection(const Rect& a, const Rect& b) {
        return !(a.x + a.w < b.x || b.x + b.w < a.x || a.y + a.h < b.y || b.y + b.h < a.y);
    }

    // The overlap, possibly 0 wide or high for touching rectangles; all zeros when apart.
    static Rect intersectRect(const Rect& a, const Rect& b);

    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
