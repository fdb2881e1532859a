#pragma once

#include <string>

// A named, typed value of an animator that transitions test. A trigger keeps
// its "set" state in the bool slot and is cleared by the next transition.
struct AnimatorParameter {
    enum Type { BOOL = 0, INT = 1, FLOAT = 2, TRIGGER = 3 };

    AnimatorParameter() = default;
    AnimatorParameter(std::string name_, bool value) : type(BOOL), name(std::move(name_)), boolValue(value) {}
    AnimatorParameter(std::string name_, int value) : type(INT), name(std::move(name_)), intValue(value) {}
    AnimatorParameter(std::string name_, float value) : type(FLOAT), name(std::move(name_)), floatValue(value) {}
    explicit AnimatorParameter(std::string name_) : type(TRIGGER), name(std::move(name_)) {}

    Type type = BOOL;
    std::string name;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
};
