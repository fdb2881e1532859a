#pragma once

#include "Vector2D.h"

// Vertex order matters: each edge (vertex to next vertex) has its outward
// normal on its (d.y, -d.x) side.
struct Triangle {
    Vector2D a;
    Vector2D b;
    Vector2D c;

    Triangle() = default;
    Triangle(const Vector2D& a_, const Vector2D& b_, const Vector2D& c_) : a(a_), b(b_), c(c_) {}
};
