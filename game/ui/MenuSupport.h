#pragma once

#include <stdexcept>
#include <string>

class SpriteRenderer;

// Small pieces the menu and HUD components share.
namespace MenuSupport {

// Swaps the sprite's picture and takes the new picture's size with it.
void setImage(SpriteRenderer& sprite, const std::string& path);

// Number of the picture showing current out of max in a series of steps + 1
// pictures (0 empty .. steps full): trunc(steps * current / max) in float,
// kept inside the series, so a bad maximum or an overfull value still names
// an existing picture.
int seriesIndex(int steps, float current, float max);

// A sibling a component cannot work without, reported like the loaders do.
template <class T>
T* require(T* found, const std::string& owner, const std::string& needed) {
    if (!found) throw std::runtime_error(owner + " requires a " + needed + " component");
    return found;
}

}  // namespace MenuSupport
