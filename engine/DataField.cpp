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

// The member `key` of `j`, or null when it has none; as with the library's
// value(), only an object can be asked.
const nlohmann::json* member(const nlohmann::json& j, const char* key) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(306, std::string("cannot use value() with ") + j.type_name(), &j);
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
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

void DataField::checkProduct(double value, const std::string& what, Range range) {
    if (!(value >= range.min && value <= range.max))
        throw DataFieldError(what + " is " + shortNumber(value) + ", outside " + shortNumber(range.min) + " to " +
                             shortNumber(range.max));
}

float DataField::number(const nlohmann::json& j, const char* key, float fallback, Range range) {
    const nlohmann::json* value = member(j, key);
    return value ? static_cast<float>(check(*value, key, range)) : fallback;
}

int DataField::integer(const nlohmann::json& j, const char* key, int fallback, Range range) {
    // Whole numbers as the JSON library gives them: a fraction is cut toward zero.
    const nlohmann::json* value = member(j, key);
    return value ? static_cast<int>(check(*value, key, range)) : fallback;
}
