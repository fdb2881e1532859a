/*
 * Evaluates animator transition conditions. Each condition names a parameter, a comparison mode
 * parsed from data and a float value, and how it compares depends on the parameter's type.
 */
#include "animation/Transition.h"

#include <cmath>

namespace {

template <class T>
bool compare(T left, T right, Transition::Condition::Mode mode) {
    switch (mode) {
        case Transition::Condition::EQ: return left == right;
        case Transition::Condition::NEQ: return left != right;
        case Transition::Condition::LT: return left < right;
        case Transition::Condition::GT: return left > right;
        case Transition::Condition::LTE: return left <= right;
        case Transition::Condition::GTE: return left >= right;
        // UNKNOWN, and any other value, never holds.
        default: return false;
    }
}

}  // namespace

Transition::Condition::Mode Transition::Condition::modeFromString(const std::string& word) {
    // The cast relies on the Mode enumerators EQ to GTE having values 0 to 5 in this order;
    // matching is case-sensitive, so "eq" gives UNKNOWN.
    static const char* const words[] = {"EQ", "NEQ", "LT", "GT", "LTE", "GTE"};
    for (int i = 0; i < 6; ++i)
        if (word == words[i]) return static_cast<Mode>(i);
    return UNKNOWN;
}

bool Transition::Condition::evaluate(const std::unordered_map<std::string, AnimatorParameter>& parameters) const {
    auto it = parameters.find(parameter);
    // A condition on an undeclared parameter never holds.
    if (it == parameters.end()) return false;
    const AnimatorParameter& p = it->second;
    switch (p.type) {
        case AnimatorParameter::BOOL: {
            // Any nonzero value means true, e.g. 1 or 0.5. Only EQ and NEQ apply to bools.
            const bool expected = value != 0.0f;
            if (mode == EQ) return p.boolValue == expected;
            if (mode == NEQ) return p.boolValue != expected;
            return false;
        }
        case AnimatorParameter::INT:
            // The value is truncated toward zero; compared in double so no value is out of range.
            return compare(static_cast<double>(p.intValue), std::trunc(static_cast<double>(value)), mode);
        case AnimatorParameter::FLOAT:
            // Floats compare exactly, with no tolerance.
            return compare(p.floatValue, value, mode);
        case AnimatorParameter::TRIGGER:
            // A trigger passes only under EQ with a nonzero value, and only while it is set.
            return mode == EQ && p.boolValue && value != 0.0f;
    }
    return false;
}
