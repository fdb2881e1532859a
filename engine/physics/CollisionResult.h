#pragma once

#include "Vector2D.h"

// Outcome of one narrow-phase test. `normal` is the direction in which the
// collider that ran the test must move to leave the other; (0, 0) when undetermined.
struct CollisionResult {
    bool colliding = false;
    Vector2D contactPoint;
    Vector2D normal;
    float penetration = 0.0f;
};
