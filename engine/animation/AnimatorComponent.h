#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "Component.h"
#include "animation/AnimatorParameter.h"
#include "animation/Transition.h"

struct SDL_Texture;
class SpriteRenderer;

struct AnimatorParameters;

// Frame-by-frame animation driven by a data-driven state machine: each state
// plays the pictures of one folder, transitions fire on typed parameters, and
// frame triggers call gameplay code when an animation reaches a frame.
class AnimatorComponent : public Component {
public:
    struct AnimationFrame {
        AnimationFrame() = default;
        AnimationFrame(SDL_Texture* texture, float duration);

        SDL_Texture* texture = nullptr;
        float duration = 0.1f;
        int width = 0;
        int height = 0;
    };

    struct State {
        // Advances the clock by dt, firing the trigger of every frame reached;
        // false when a non-looping state ran into its end (or has no frames).
        bool update(float dt, SDL_Texture*& texture, int& width, int& height);
        void fireTrigger(int frame);

        std::string name;
        std::vector<AnimationFrame> frames;
        std::unordered_map<int, std::function<void()>> frameTriggers;
        int currentFrame = 0;
        float timer = 0.0f;
        bool looping = true;
    };

    struct StateMachine {
        std::unordered_map<std::string, State> states;
        std::string currentStateName;
        std::vector<Transition> transitions;
        std::unordered_map<std::string, AnimatorParameter> parameters;
    };

    explicit AnimatorComponent(const AnimatorParameters& p);

    void start() override;
    void update(float dt) override;

    // Writes only a declared parameter of the matching type.
    void setBool(const std::string& name, bool value);
    void setInt(const std::string& name, int value);
    void setFloat(const std::string& name, float value);
    void setTrigger(const std::string& name);
    // false, 0 or 0.0 for an undeclared parameter or another type.
    bool getBool(const std::string& name) const;
    int getInt(const std::string& name) const;
    float getFloat(const std::string& name) const;

    std::string currentState() const { return stateMachine.currentStateName; }
    void restart_current_state();
    // One callback per state and frame; registering again replaces it.
    void addFrameTrigger(const std::string& state, int frame, std::function<void()> callback);

    SpriteRenderer* spriteRenderer = nullptr;
    StateMachine stateMachine;

    // Data checks: when set, every read or write of a parameter the graph does
    // not declare with that type is reported here (code and data disagree).
    static std::function<void(const std::string& name, AnimatorParameter::Type type)> onUndeclaredParameter;

private:
    // Looking a missing name up adds an empty state, as a misconfigured graph degrades to log lines.
    State& lookup(const std::string& name) { return stateMachine.states[name]; }
    AnimatorParameter* parameter(const std::string& name, AnimatorParameter::Type type);
    const AnimatorParameter* parameter(const std::string& name, AnimatorParameter::Type type) const;
    void showFirstFrame(const State& state);
    void takeTransition(const Transition& transition);
};

struct AnimatorParameters {
    std::unordered_map<std::string, AnimatorComponent::State> states;
    std::vector<Transition> transitions;
    std::string initialState;
    std::unordered_map<std::string, AnimatorParameter> parameters;
    SpriteRenderer* spriteRenderer = nullptr;

    AnimatorParameters() = default;
    AnimatorParameters(std::unordered_map<std::string, AnimatorComponent::State> states_,
                       std::vector<Transition> transitions_, std::string initialState_,
                       std::unordered_map<std::string, AnimatorParameter> parameters_, SpriteRenderer* spriteRenderer_)
        : states(std::move(states_)), transitions(std::move(transitions_)), initialState(std::move(initialState_)),
          parameters(std::move(parameters_)), spriteRenderer(spriteRenderer_) {}
};

class AnimatorLoader {
public:
    static AnimatorParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
    static AnimatorComponent* createFromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
