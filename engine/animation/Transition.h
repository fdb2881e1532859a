#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "animation/AnimatorParameter.h"

// An edge of the animator's state machine, taken when all its conditions hold.
class Transition {
public:
    struct Condition {
        // UNKNOWN stands for a mode word the data misspelled: it never holds.
        enum Mode { EQ = 0, NEQ = 1, LT = 2, GT = 3, LTE = 4, GTE = 5, UNKNOWN = 6 };

        static Mode modeFromString(const std::string& word);
        bool evaluate(const std::unordered_map<std::string, AnimatorParameter>& parameters) const;

        std::string parameter;
        Mode mode = EQ;
        float value = 0.0f;
    };

    Transition() = default;
    Transition(std::string from_, std::string to_, bool keepFrame_, bool waitEndState_)
        : from(std::move(from_)), to(std::move(to_)), keepFrame(keepFrame_), waitEndState(waitEndState_) {}

    std::string from;
    std::string to;
    bool keepFrame = false;
    bool waitEndState = false;
    std::vector<Condition> conditions;
};
