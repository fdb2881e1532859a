/*
 * Builds a data-driven state machine: the loader turns a JSON states array into names and
 * per-state nextState lists, the constructor makes one state per name with unbound transitions,
 * and code later binds one action per state and one condition per transition by name. Each update
 * runs the current state's action, then takes the first transition in file order whose condition
 * returns true; unbound transitions are never taken. The machine starts at the first listed name.
 */
#include "ai/ClassicIAComponent.h"

#include <stdexcept>

ClassicIAComponent::ClassicIAComponent(const ClassicIAParameters& p) : IAComponent("ClassicFSM") {
    entityManager = p.entityManager;
    for (const std::string& name : p.stateNames) {
        ClassicIAState state;
        state.name = name;
        // A name listed twice is rebuilt from the same merged transition list, so the later copy
        // replaces the earlier with identical content.
        if (auto it = p.transitions.find(name); it != p.transitions.end())
            for (const std::string& next : it->second) state.transitions.emplace_back(name, next);
        states[name] = std::move(state);
    }
    // With no states the machine sits in Idle, which has no entry, so update does nothing.
    currentState = p.stateNames.empty() ? "Idle" : p.stateNames.front();
}

void ClassicIAComponent::update(float dt) {
    auto it = states.find(currentState);
    if (it == states.end()) return;
    ClassicIAState& state = it->second;
    // Callbacks may rebind themselves while they run: call copies.
    if (state.action) {
        Action action = state.action;
        action(entityManager, dt);
    }
    // At most one transition fires per update: the first in declaration order whose bound
    // condition returns true.
    for (std::size_t i = 0; i < state.transitions.size(); ++i) {
        if (!state.transitions[i].condition) continue;
        Condition condition = state.transitions[i].condition;
        if (condition(entityManager, dt)) {
            currentState = state.transitions[i].nextState;
            return;
        }
    }
}

void ClassicIAComponent::registerAction(const std::string& state, Action action) {
    if (auto it = states.find(state); it != states.end()) it->second.action = std::move(action);
}

void ClassicIAComponent::registerCondition(const std::string& from, const std::string& to, Condition condition) {
    auto it = states.find(from);
    if (it == states.end()) return;
    // Only the first transition to `to` gets the condition; a second transition to the same state
    // stays unbound and is never taken.
    for (ClassicIATransition& transition : it->second.transitions) {
        if (transition.nextState == to) {
            transition.condition = std::move(condition);
            return;
        }
    }
}

ClassicIAParameters ClassicIALoader::fromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    ClassicIAParameters p;
    p.entityManager = &entityManager;
    if (!j.contains("states")) return p;
    // get_ref throws when "states" is not an array, and a state or transition missing its name
    // stops the whole load.
    const auto& states = j.at("states").get_ref<const nlohmann::json::array_t&>();
    for (std::size_t i = 0; i < states.size(); ++i) {
        const nlohmann::json& state = states[i];
        if (!state.is_object() || !state.contains("name"))
            throw std::runtime_error("ClassicIA: state " + std::to_string(i) + " has no \"name\"");
        const std::string name = state.at("name").get<std::string>();
        p.stateNames.push_back(name);
        if (!state.contains("transitions")) continue;
        const auto& transitions = state.at("transitions").get_ref<const nlohmann::json::array_t&>();
        for (std::size_t k = 0; k < transitions.size(); ++k) {
            const nlohmann::json& transition = transitions[k];
            if (!transition.is_object() || !transition.contains("nextState"))
                throw std::runtime_error("ClassicIA: transition " + std::to_string(k) + " of state '" + name +
                                         "' has no \"nextState\"");
            // Targets collect under the state name, so a state listed twice gets the transitions
            // of both entries.
            p.transitions[name].push_back(transition.at("nextState").get<std::string>());
        }
    }
    return p;
}
