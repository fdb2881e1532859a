/*
 * A plain two-float vector with component-wise add and subtract, scaling by a float, and exact
 * equality, so values differing by rounding compare unequal.
 */
#pragma once

struct Vector2D {
    float x = 0.0f;
    float y = 0.0f;

    Vector2D() = default;
    Vector2D(float x_, float y_) : x(x_), y(y_) {}

    Vector2D operator+(const Vector2D& o) const { return {x + o.x, y + o.y}; }
    Vector2D operator-(const Vector2D& o) const { return {x - o.x, y - o.y}; }
    Vector2D operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vector2D& o) const { return x == o.x && y == o.y; }
};
