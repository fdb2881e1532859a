#pragma once

#include <string>

#include <nlohmann/json.hpp>

// Numbers read from scene, prefab, animator and camera data. A value must be
// finite and inside the range its field can sensibly hold, far beyond any of
// the game's own data; anything else is a data error, like a value of the
// wrong type. Past these ranges positions and sizes would overflow the
// conversions to whole pixels and poison every sum in physics and drawing.
class DataField {
public:
    struct Range {
        double min;
        double max;
    };
    static constexpr Range world{-1.0e7, 1.0e7};      // positions, bounds, thresholds (pixels)
    // Lengths in pixels, alone or as a factor times another: a Transform's size
    // is a box's width in pixels for terrain and a picture's scale for sprites,
    // and the level script writes a run of cells as a collider's scale.
    static constexpr Range length = world;
    static constexpr Range zoom{-1.0e4, 1.0e4};       // the camera's zoom, a true factor
    static constexpr Range speed{-1.0e6, 1.0e6};      // velocities (pixels per second)
    static constexpr Range factor{-1.0e6, 1.0e6};     // mass, gravity, drag, bounce, follow speed
    static constexpr Range degrees{-1.0e6, 1.0e6};    // turns
    static constexpr Range seconds{-1.0e5, 1.0e5};    // durations
    static constexpr Range amount{-1.0e9, 1.0e9};     // health, animator parameters and conditions
    static constexpr Range screen{-1.0e5, 1.0e5};     // window sizes (pixels)

    // The member `key` of object `j`, or `fallback` when it is absent. A value
    // of the wrong type throws the JSON library's type error, naming the field;
    // one outside `range` (or not finite) throws DataFieldError.
    static float number(const nlohmann::json& j, const char* key, float fallback, Range range);
    static int integer(const nlohmann::json& j, const char* key, int fallback, Range range);
    // A value that is not an object member (`name` says what it is).
    static double check(const nlohmann::json& value, const char* name, Range range);
    // A size that two fields make together (a box's width, a picture's drawn
    // width) must lie in `range` as well; `what` names it and its makers.
    static void checkProduct(double value, const std::string& what, Range range);
};
