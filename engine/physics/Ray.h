#pragma once

#include <cmath>

#include <SDL2/SDL.h>

// A half-line with a unit direction, so distances along it are pixels.
struct Ray {
    SDL_FPoint origin{0.0f, 0.0f};
    SDL_FPoint direction{0.0f, 0.0f};

    Ray() = default;
    Ray(const SDL_FPoint& origin_, const SDL_FPoint& direction_) : origin(origin_) {
        const float length = std::sqrt(direction_.x * direction_.x + direction_.y * direction_.y);
        if (length > 0.0f) direction = {direction_.x / length, direction_.y / length};
    }
};
