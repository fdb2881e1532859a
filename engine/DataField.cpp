#include "DataField.h"

#include <cstdio>
#include <string>

#include "DataFieldError.h"

namespace {

std::string shortNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

double DataField::check(const nlohmann::json& value, const char* name, Range range) {
    double v = 0.0;
    try {
        v = value.get<double>();
    } catch (const nlohmann::json::type_error&) {
        throw nlohmann::json::type_error::create(
            302, std::string("field \"") + name + "\": type must be number, but is " + value.type_name(), &value);
    }
    if (!(v >= range.min && v <= range.max))  // also NaN and the infinities
        throw DataFieldError("field \"" + std::string(name) + "\" is " + value.dump() + ", outside " +
                             shortNumber(range.min) + " to " + shortNumber(range.max));
    return v;
}

float DataField::number(const nlohmann::json& j, const char* key, float fallback, Range range) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(306, std::string("cannot use value() with ") + j.type_name(), &j);
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    return static_cast<float>(check(*it, key, range));
}

int DataField::integer(const nlohmann::json& j, const char* key, int fallback, Range range) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(306, std::string("cannot use value() with ") + j.type_name(), &j);
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    // Whole numbers as the JSON library gives them: a fraction is cut toward zero.
    return static_cast<int>(check(*it, key, range));
}
