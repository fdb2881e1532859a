#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ai/IAComponent.h"

struct ReinforcementIAParameters {
    EntityManager* entityManager = nullptr;
    std::vector<std::string> stateNames;  // file order
    std::unordered_map<std::string, std::vector<std::string>> actions;
    float learningRate = 0.1f;
    float discountFactor = 0.9f;
    float epsilon = 0.1f;
    float epsilonDecay = 0.995f;
    float epsilonMin = 0.01f;
    std::string qTableFile;
};

struct ReinforcementIAState {
    using ActionCallback = std::function<void(EntityManager*, float)>;

    std::string name;
    std::vector<std::string> actions;  // declared, then registered
    std::unordered_map<std::string, ActionCallback> actionCallbacks;
};

// Tabular Q-learning brain: each update picks an action of the current state
// (epsilon-greedy), runs it, asks the reward callback how good that was, moves
// on and updates the table. States and actions come from data; callbacks are
// bound by name.
class ReinforcementIAComponent : public IAComponent {
public:
    using ActionCallback = ReinforcementIAState::ActionCallback;
    using RewardFunction = std::function<float(EntityManager*, const std::string&, const std::string&, float)>;
    using TransitionFunction = std::function<std::string(EntityManager*, const std::string&, const std::string&)>;

    struct pair_hash {
        std::size_t operator()(const std::pair<std::string, std::string>& key) const {
            const std::hash<std::string> hash;
            return hash(key.first) ^ (hash(key.second) * 2);
        }
    };
    using QTable = std::unordered_map<std::pair<std::string, std::string>, float, pair_hash>;

    explicit ReinforcementIAComponent(const ReinforcementIAParameters& parameters);

    void start() override;
    void update(float dt) override;

    void registerAction(const std::string& state, const std::string& action, ActionCallback callback);
    void registerRewardFunction(RewardFunction function) { rewardFunction = std::move(function); }
    void registerTransitionFunction(TransitionFunction function) { transitionFunction = std::move(function); }

    // Replaces the file through a temporary file in the same folder; the old
    // table survives any failure. Returns whether the new table is in place.
    // A file that was there but could not be opened at its last loading is
    // never replaced: what was learned may be in it.
    bool saveQTable(const std::string& path) const;
    // A missing, unopenable, damaged, oversized or wrongly shaped file is
    // logged and leaves the table as it was; in a readable file each bad entry
    // (wrong type, null, a number no float holds) is skipped and the rest
    // loaded. Returns whether the file loaded.
    bool loadQTable(const std::string& path);

    std::string selectAction(const std::string& state);
    float computeReward(const std::string& state, const std::string& action, float dt);
    std::string determineNextState(const std::string& state, const std::string& action);
    void updateQTable(const std::string& state, const std::string& action, float reward, const std::string& nextState);

    // Makes exploration reproducible.
    void seed(std::uint32_t value) { rng.seed(value); }
    float getQValue(const std::string& state, const std::string& action) const;
    const std::string& getCurrentState() const { return currentState; }
    float getEpsilon() const { return parameters.epsilon; }

    ReinforcementIAParameters parameters;
    std::string qTableFile;
    std::unordered_map<std::string, ReinforcementIAState> states;
    std::string currentState;
    QTable qTable;
    std::unordered_map<std::string, float> vTable;
    RewardFunction rewardFunction;
    TransitionFunction transitionFunction;
    std::mt19937 rng;
    std::uniform_real_distribution<float> distribution{0.0f, 1.0f};

private:
    std::vector<std::size_t> ties;  // reused by selectAction
};

class ReinforcementIALoader {
public:
    static ReinforcementIAParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
