#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "ai/IAComponent.h"

struct ClassicIAParameters {
    std::vector<std::string> stateNames;  // file order, duplicates kept
    std::unordered_map<std::string, std::vector<std::string>> transitions;
    EntityManager* entityManager = nullptr;
};

// Finite-state machine whose shape comes from data and whose behaviour is
// bound by name from code: one action per state, one condition per declared
// transition. Each update runs the current action, then follows the first
// transition whose condition holds.
class ClassicIAComponent : public IAComponent {
public:
    using Action = std::function<void(EntityManager*, float)>;
    using Condition = std::function<bool(EntityManager*, float)>;

    struct ClassicIATransition {
        std::string from;
        std::string nextState;
        Condition condition;
        ClassicIATransition(std::string from_, std::string nextState_)
            : from(std::move(from_)), nextState(std::move(nextState_)) {}
    };

    struct ClassicIAState {
        std::string name;
        Action action;
        std::vector<ClassicIATransition> transitions;
    };

    explicit ClassicIAComponent(const ClassicIAParameters& parameters);

    void start() override {}
    void update(float dt) override;

    // Unknown states and transitions are ignored: their callbacks never run.
    void registerAction(const std::string& state, Action action);
    void registerCondition(const std::string& from, const std::string& to, Condition condition);
    void setInitialState(const std::string& state) { currentState = state; }
    const std::string& getCurrentState() const { return currentState; }

    std::unordered_map<std::string, ClassicIAState> states;
    std::string currentState;
};

class ClassicIALoader {
public:
    static ClassicIAParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
