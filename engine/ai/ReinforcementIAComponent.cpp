/*
 * Runs a tabular Q-learning brain over named states: the loader reads state names, per-state
 * actions and learning constants from JSON, the constructor seeds zero Q and V entries, and start
 * loads a saved table when its file exists. Each update picks an action epsilon-greedily, runs its
 * registered callback, asks the reward and transition callbacks for a reward and next state, moves
 * the Q value toward the reward plus the discounted V of the next state, then decays epsilon.
 * vTable holds per state the best Q seen at the last greedy choice or load and feeds the update.
 * Non-finite values are kept out of the table at every step.
 */
#include "ai/ReinforcementIAComponent.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "DataFileReader.h"
#include "Debug.h"
#include "RandomSource.h"
#include "SafeFileWriter.h"

namespace {

// Fallback name used both by the loader and by the constructor when the given name is empty.
const char* const kDefaultQTableFile = "q_table.json";

// Reads an optional learning constant; outside its range the default is used.
template <class Accept>
float readConstant(const nlohmann::json& j, const char* key, float fallback, const char* fallbackText, Accept accept) {
    // A missing key gives the fallback silently; a present value that is not a number makes
    // get<double> throw out of the loader.
    if (!j.contains(key)) return fallback;
    // Read wide: a value past float's range must fail the check, not the conversion.
    const double wide = j.at(key).get<double>();
    // Clamping to ±1e30 keeps the float cast finite: a learning_rate of 1e40 becomes 1e30, fails
    // the range test and falls back to 0.1 with a warning.
    const float value = static_cast<float>(std::clamp(wide, -1.0e30, 1.0e30));
    if (accept(value)) return value;
    Debug::Log(std::string("Warning: Invalid ") + key + " " + std::to_string(value) + ", setting to " + fallbackText);
    return fallback;
}

}  // namespace

ReinforcementIAComponent::ReinforcementIAComponent(const ReinforcementIAParameters& p)
    : IAComponent("ReinforcementFSM"), parameters(p), rng(RandomSource::nextSeed()) {
    entityManager = p.entityManager;
    qTableFile = p.qTableFile;
    if (qTableFile.empty()) {
        Debug::Log("Warning: Q-table file not specified, using default 'q_table.json'");
        qTableFile = kDefaultQTableFile;
    }
    // From the loader names are unique; every declared action starts at Q 0 and every state at V
    // 0, so a fresh brain's first greedy pick is a uniform draw among all tied actions.
    for (const std::string& name : p.stateNames) {
        ReinforcementIAState state;
        state.name = name;
        if (auto it = p.actions.find(name); it != p.actions.end()) state.actions = it->second;
        for (const std::string& action : state.actions) qTable[{name, action}] = 0.0f;
        vTable[name] = 0.0f;
        states[name] = std::move(state);
    }
    // With no states the brain sits in Idle, which has no entry in states, so each update only
    // logs an error.
    if (p.stateNames.empty()) {
        currentState = "Idle";
        Debug::Log("Warning: 'Idle' state not found in states_names, but set as default");
    } else {
        currentState = p.stateNames.front();
    }
}

void ReinforcementIAComponent::start() {
    // A missing file keeps the zero-initialised table, and so does a bad one, since loadQTable
    // returns before clearing anything.
    if (DataFileReader::exists(qTableFile))
        loadQTable(qTableFile);
    else
        Debug::Log("Warning: Q-table file '" + qTableFile + "' not found, starting with empty Q-table");
}

void ReinforcementIAComponent::update(float dt) {
    auto it = states.find(currentState);
    if (it == states.end()) {
        Debug::Log("Error: Invalid current state '" + currentState + "'");
        return;
    }
    // Held apart so the reward and Q update credit the state the action was chosen in, even though
    // currentState is reassigned below.
    const std::string state = currentState;
    const std::string action = selectAction(state);
    // An empty action means the state has no actions; no callback runs, but reward, transition and
    // Q update still follow.
    if (!action.empty()) {
        auto callback = it->second.actionCallbacks.find(action);
        if (callback != it->second.actionCallbacks.end() && callback->second) {
            ActionCallback run = callback->second;  // it may rebind itself
            run(entityManager, dt);
        } else {
            Debug::Log("Warning: No callback registered for action '" + action + "' in state '" + state + "'");
        }
    }
    const float reward = computeReward(state, action, dt);
    const std::string next = determineNextState(state, action);
    updateQTable(state, action, reward, next);
    currentState = next;
    // Epsilon shrinks geometrically but not below epsilonMin: 0.1 with decay 0.995 is 0.0995 after
    // one update and reaches a 0.01 floor after about 460.
    parameters.epsilon = std::max(parameters.epsilon * parameters.epsilonDecay, parameters.epsilonMin);
}

std::string ReinforcementIAComponent::selectAction(const std::string& state) {
    auto it = states.find(state);
    if (it == states.end() || it->second.actions.empty()) {
        Debug::Log("Warning: Invalid state '" + state + "' or no actions available");
        return "";
    }
    const std::vector<std::string>& actions = it->second.actions;
    // A draw below epsilon explores with a uniform pick among all actions; otherwise the highest
    // finite Q wins, ties broken at random so equal zeros at the start do not always favour the
    // first action.
    if (distribution(rng) < parameters.epsilon) {
        std::uniform_int_distribution<std::size_t> pick(0, actions.size() - 1);
        return actions[pick(rng)];
    }
    // Starting at minus infinity lets any finite Q, however negative, become the first best.
    float best = -std::numeric_limits<float>::infinity();
    ties.clear();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // operator[] inserts 0 for a pair with no entry, such as an action a loaded file omitted,
        // so such actions compete at 0.
        const float q = qTable[{state, actions[i]}];
        if (!std::isfinite(q)) continue;  // never stored by this component; no value to compare
        if (q > best) {
            best = q;
            // A strictly better value restarts the tie list with this index: Q values 0.2, 0.5,
            // 0.5 leave ties {1, 2}.
            ties.assign(1, i);
        } else if (q == best) {
            ties.push_back(i);
        }
    }
    if (ties.empty()) {
        // No action has a usable value: choose among all of them alike.
        Debug::Log("Warning: No finite Q value in state '" + state + "'; choosing an action at random");
        // V falls back to 0 so the next update into this state adds no discounted value.
        vTable[state] = 0.0f;
        std::uniform_int_distribution<std::size_t> pick(0, actions.size() - 1);
        return actions[pick(rng)];
    }
    // Recorded only on greedy picks; exploring picks leave the previous V, which the next Q update
    // into this state reads.
    vTable[state] = best;
    std::uniform_int_distribution<std::size_t> pick(0, ties.size() - 1);
    return actions[ties[pick(rng)]];
}

float ReinforcementIAComponent::computeReward(const std::string& state, const std::string& action, float dt) {
    if (!rewardFunction) {
        Debug::Log("Warning: No reward callback registered, returning default reward 0.0");
        return 0.0f;
    }
    // The callback's value is taken as is; updateQTable then drops a non-finite reward.
    return rewardFunction(entityManager, state, action, dt);
}

std::string ReinforcementIAComponent::determineNextState(const std::string& state, const std::string& action) {
    if (transitionFunction) {
        const std::string answer = transitionFunction(entityManager, state, action);
        // An answer naming no known state keeps the brain where it is rather than moving it to a
        // state update would reject.
        if (states.count(answer)) return answer;
        Debug::Log("Warning: Transition callback returned invalid state '" + answer + "'");
        return state;
    }
    // Without a transition callback states advance in file order and stay on the last: with A, B,
    // C the walk is A, B, C, C.
    const std::vector<std::string>& names = parameters.stateNames;
    auto it = std::find(names.begin(), names.end(), state);
    if (it == names.end() || std::next(it) == names.end()) return state;
    return *std::next(it);
}

void ReinforcementIAComponent::updateQTable(const std::string& state, const std::string& action, float reward,
                                            const std::string& nextState) {
    // An unknown next state skips the update, leaving Q unchanged.
    auto next = states.find(nextState);
    if (next == states.end()) {
        Debug::Log("Warning: Invalid next state '" + nextState + "' in updateQTable");
        return;
    }
    if (!std::isfinite(reward)) {
        Debug::Log("Warning: Ignoring non-finite reward for action '" + action + "' in state '" + state + "'");
        return;
    }
    float v = vTable[nextState];
    // A next state with no actions contributes 0, as does a non-finite V; vTable's operator[]
    // inserts 0 for a state without an entry.
    if (next->second.actions.empty() || !std::isfinite(v)) v = 0.0f;
    float& q = qTable[{state, action}];
    // A non-finite stored Q counts as 0 so it does not carry into the new value.
    const float old = std::isfinite(q) ? q : 0.0f;
    // Moves Q a learningRate fraction toward reward plus discounted V: old 0, rate 0.1, discount
    // 0.9, V 2 and reward 1 give (1.8 + 1 − 0) × 0.1 = 0.28.
    const float updated = ((parameters.discountFactor * v + reward) - old) * parameters.learningRate + old;
    // Values near the float limit can overflow; a value that is no number is never stored.
    if (!std::isfinite(updated)) {
        Debug::Log("Warning: Q value for action '" + action + "' in state '" + state +
                   "' would overflow; keeping the previous value");
        // old is always finite, so this also replaces a non-finite stored Q with 0.
        q = old;
        return;
    }
    q = updated;
}

void ReinforcementIAComponent::registerAction(const std::string& state, const std::string& action,
                                              ActionCallback callback) {
    auto it = states.find(state);
    if (it == states.end()) {
        Debug::Log("Warning: State '" + state + "' not found when registering action '" + action + "'");
        return;
    }
    if (action.empty()) {
        Debug::Log("Warning: Empty action name provided for state '" + state + "'");
        return;
    }
    ReinforcementIAState& target = it->second;
    // Registering an existing action only replaces its callback; a new action is appended with Q
    // 0, and the state's V is reset to 0 as well.
    target.actionCallbacks[action] = std::move(callback);
    if (std::find(target.actions.begin(), target.actions.end(), action) == target.actions.end()) {
        target.actions.push_back(action);
        qTable[{state, action}] = 0.0f;
        vTable[state] = 0.0f;
    }
}

float ReinforcementIAComponent::getQValue(const std::string& state, const std::string& action) const {
    // Missing pairs read as 0 without inserting, unlike the lookup in selectAction.
    auto it = qTable.find({state, action});
    return it == qTable.end() ? 0.0f : it->second;
}

bool ReinforcementIAComponent::saveQTable(const std::string& path) const {
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& [key, value] : qTable) {
        // JSON has no infinity or NaN (the library would write null): leave such a value out.
        if (!std::isfinite(value)) {
            Debug::Log("Warning: Not saving the non-finite Q value for action '" + key.second + "' in state '" +
                       key.first + "'");
            continue;
        }
        // Each entry is an object of state, action and q_value, the shape loadQTable reads back.
        entries.push_back({{"state", key.first}, {"action", key.second}, {"q_value", value}});
    }
    const nlohmann::json document = {{"q_table", std::move(entries)}};

    std::string error;
    // Written with an indent of 4; a failure leaves a message in error, and a "cannot open" prefix
    // on it selects which log line is written.
    if (!SafeFileWriter::write(path, document.dump(4), DataFileReader::Kind::QTable, error)) {
        if (error.rfind("cannot open", 0) == 0)
            Debug::Log("Error: Failed to open file '" + path + "' for writing Q-table (" + error + ")");
        else
            Debug::Log("Error: Failed to write Q-table to '" + path + "' (" + error + "); the previous file is kept");
        return false;
    }
    std::cout << "Q-table successfully saved to '" << path << "'" << std::endl;
    return true;
}

bool ReinforcementIAComponent::loadQTable(const std::string& path) {
    std::string text;
    std::string error;
    // Asked before reading, so the warning below appears only when the file was not already known
    // to be unreadable.
    const bool knownUnreadable = DataFileReader::foundUnreadable(path);
    switch (DataFileReader::read(path, DataFileReader::Kind::QTable, text, error)) {
        case DataFileReader::Result::Unreadable:
            // What was learned may be in it: the periodic saves leave it (SafeFileWriter refuses).
            if (!knownUnreadable)
                Debug::Warning("Q-table file '" + path + "' exists but cannot be read (" + error +
                               "); it is left as it is and not saved over");
            return false;
        case DataFileReader::Result::CannotOpen:
            Debug::Log("Error: Failed to open file '" + path + "' for reading Q-table");
            return false;
        case DataFileReader::Result::Refused: Debug::Log("Error: " + error + "; keeping the current table"); return false;
        case DataFileReader::Result::Read: break;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        Debug::Log("Error: Q-table file '" + path + "' is not valid JSON (" + e.what() +
                   "); keeping the current table");
        return false;
    }
    // Checked before clearing: any shape problem returns false with the current table intact.
    if (!document.is_object() || !document.contains("q_table") || !document.at("q_table").is_array()) {
        Debug::Log("Error: Invalid Q-table format in '" + path + "': missing or invalid 'q_table' array");
        return false;
    }

    // From here the file replaces the table: pairs absent from it lose their learned values and
    // read as 0 again.
    qTable.clear();
    vTable.clear();
    for (const auto& e : document.at("q_table")) {
        if (!e.is_object() || !e.contains("state") || !e.contains("action") || !e.contains("q_value")) {
            Debug::Log("Warning: Skipping invalid Q-table entry: missing state, action, or q_value");
            continue;
        }
        const nlohmann::json& value = e.at("q_value");
        // A value must be a number that a float holds: 1e308 would turn into
        // infinity and, through the next update, into NaN.
        if (!e.at("state").is_string() || !e.at("action").is_string() || !value.is_number() ||
            !std::isfinite(value.get<double>()) ||
            std::fabs(value.get<double>()) > std::numeric_limits<float>::max()) {
            Debug::Log("Warning: Skipping invalid Q-table entry: 'state' and 'action' must be strings and "
                       "'q_value' a finite number within float range");
            continue;
        }
        const std::string state = e.at("state").get<std::string>();
        const std::string action = e.at("action").get<std::string>();
        // Entries for states or actions not declared now are dropped, so a file from a changed
        // configuration loads only the overlap.
        auto it = states.find(state);
        if (it == states.end()) {
            Debug::Log("Warning: Skipping Q-table entry for unknown state '" + state + "'");
            continue;
        }
        const auto& actions = it->second.actions;
        if (std::find(actions.begin(), actions.end(), action) == actions.end()) {
            Debug::Log("Warning: Skipping Q-table entry for unknown action '" + action + "' in state '" + state + "'");
            continue;
        }
        // The double was checked to fit a float, so the narrowing keeps it finite.
        const float q = static_cast<float>(value.get<double>());
        qTable[{state, action}] = q;
        // V starts at 0 and rises to the state's largest loaded Q: loaded values −3 and −1 leave V
        // at 0, values −1 and 2 give 2.
        auto [v, inserted] = vTable.try_emplace(state, 0.0f);
        if (q > v->second) v->second = q;
    }
    // States with no loaded entries still get V 0.
    for (const auto& [name, state] : states) vTable.try_emplace(name, 0.0f);
    std::cout << "Q-table successfully loaded from '" << path << "'" << std::endl;
    return true;
}

ReinforcementIAParameters ReinforcementIALoader::fromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    ReinforcementIAParameters p;
    p.entityManager = &entityManager;
    if (!j.contains("states")) {
        Debug::Log("Warning: No 'states' field in JSON configuration");
    } else {
        for (const auto& state : j.at("states").get_ref<const nlohmann::json::array_t&>()) {
            // Malformed, unnamed, empty and repeated states are skipped with a warning rather than
            // stopping the load.
            if (!state.is_object() || !state.contains("name")) {
                Debug::Log("Warning: State JSON missing 'name' field");
                continue;
            }
            const std::string name = state.at("name").get<std::string>();
            if (name.empty()) {
                Debug::Log("Warning: Empty state name in JSON");
                continue;
            }
            if (std::find(p.stateNames.begin(), p.stateNames.end(), name) != p.stateNames.end()) {
                Debug::Log("Warning: Duplicate state name '" + name + "' in JSON");
                continue;
            }
            p.stateNames.push_back(name);
            if (!state.contains("actions")) continue;
            // Each action must be a JSON string or get throws; empty names are dropped, repeated
            // ones kept.
            for (const auto& action : state.at("actions").get_ref<const nlohmann::json::array_t&>()) {
                const std::string actionName = action.get<std::string>();
                if (actionName.empty())
                    Debug::Log("Warning: Empty action name for state '" + name + "' in JSON");
                else
                    p.actions[name].push_back(actionName);
            }
        }
    }
    // Accepted ranges: learning rate and epsilon decay in (0, 1], discount and epsilon in [0, 1];
    // a learning_rate of 0 falls back to 0.1.
    p.learningRate = readConstant(j, "learning_rate", 0.1f, "0.1", [](float v) { return v > 0.0f && v <= 1.0f; });
    p.discountFactor = readConstant(j, "discount_factor", 0.9f, "0.9", [](float v) { return v >= 0.0f && v <= 1.0f; });
    p.epsilon = readConstant(j, "epsilon", 0.1f, "0.1", [](float v) { return v >= 0.0f && v <= 1.0f; });
    p.epsilonDecay = readConstant(j, "epsilon_decay", 0.995f, "0.995", [](float v) { return v > 0.0f && v <= 1.0f; });
    // epsilon is read first because its accepted value bounds epsilon_min: with epsilon 0.05, an
    // epsilon_min of 0.1 falls back to 0.01.
    const float epsilon = p.epsilon;
    p.epsilonMin =
        readConstant(j, "epsilon_min", 0.01f, "0.01", [epsilon](float v) { return v >= 0.0f && v <= epsilon; });
    // A qTableFile that is not a string makes value throw; an empty one falls back to the default.
    p.qTableFile = j.value("qTableFile", std::string(kDefaultQTableFile));
    if (p.qTableFile.empty()) {
        Debug::Log("Warning: Empty qTableFile in JSON, using default 'q_table.json'");
        p.qTableFile = kDefaultQTableFile;
    }
    return p;
}
