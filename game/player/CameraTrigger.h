#pragma once

#include <string>

// One section of a level as the camera sees it: an open box the followed body
// walks into (a side at `unbounded` is not tested), the point the F1 debug key
// jumps to, and an optional new background picture.
struct CameraTrigger {
    static constexpr float unbounded = -100000.0f;

    float gX = unbounded;  // x must be greater
    float gY = unbounded;  // y must be greater
    float lX = unbounded;  // x must be less
    float lY = unbounded;  // y must be less
    float x = unbounded;
    float y = unbounded;
    std::string texturePath;  // "" keeps the background as it is

    bool contains(float px, float py) const {
        return (gX == unbounded || px > gX) && (gY == unbounded || py > gY) && (lX == unbounded || px < lX) &&
               (lY == unbounded || py < lY);
    }
};
