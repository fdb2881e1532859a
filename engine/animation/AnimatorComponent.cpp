/*
 * Plays frame animations for a sprite from a JSON-built state machine. The loader reads typed
 * parameters, states whose frames are the sorted pictures of a folder, and ordered transitions;
 * the constructor then picks the initial state. Each update first advances the current state's
 * clock and copies its frame into the SpriteRenderer, then takes at most one transition whose
 * conditions hold. Frame triggers fire when playback reaches a frame or a transition enters one.
 * Every trigger parameter is cleared after any transition, and all typed parameter access goes
 * through one lookup that reports mismatches to the optional static hook.
 */
#include "animation/AnimatorComponent.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "DataField.h"
#include "Debug.h"
#include "EntityManager.h"
#include "SpriteRenderer.h"
#include "TextureManager.h"

namespace {

// Spells a bool out for the loader's log lines.
std::string yesNo(bool value) { return value ? "true" : "false"; }

}  // namespace

// With a null texture, width and height keep their default of 0; otherwise SDL_QueryTexture fills
// them with the texture's pixel size.
AnimatorComponent::AnimationFrame::AnimationFrame(SDL_Texture* t, float d) : texture(t), duration(d) {
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
}

// Does nothing for a frame with no entry or with an empty std::function stored there.
void AnimatorComponent::State::fireTrigger(int frame) {
    auto it = frameTriggers.find(frame);
    if (it == frameTriggers.end() || !it->second) return;
    Debug::Log("AnimatorComponent: Triggering function on frame " + std::to_string(frame) + " in state '" + name +
               "'");
    // A copy: the callback may register a new trigger for this very frame.
    const std::function<void()> callback = it->second;
    callback();
}

// Example: three looping frames of 0.1 s, on frame 0 with timer 0.05, and dt 0.2 gives a timer of
// 0.25. The first pass leaves 0.15 and enters frame 1, the second leaves 0.05 and enters frame 2,
// and then 0.05 < 0.1 ends the loop. Both triggers fire in that order.
bool AnimatorComponent::State::update(float dt, SDL_Texture*& texture, int& width, int& height) {
    if (frames.empty()) {
        texture = nullptr;
        width = height = 0;
        return false;
    }
    bool result = true;
    timer += dt;
    while (timer >= frames[static_cast<std::size_t>(currentFrame)].duration) {
        const float duration = frames[static_cast<std::size_t>(currentFrame)].duration;
        // A duration of 0 or less, or too small to count down from this timer,
        // would never let the loop end: such a frame lasts one update.
        const bool stalled = !(duration > 0.0f) || timer - duration == timer;
        // A stalled frame restarts the clock at zero instead of keeping a remainder.
        timer = stalled ? 0.0f : timer - duration;
        const int previous = currentFrame;
        ++currentFrame;
        // At the end of a non-looping state the frame is clamped back to the last one. The loop
        // then goes on draining the timer by that frame's duration, and the result stays false.
        if (currentFrame >= static_cast<int>(frames.size())) {
            if (looping) {
                currentFrame = 0;
            } else {
                currentFrame = static_cast<int>(frames.size()) - 1;
                result = false;
            }
        }
        // Only a real change of frame fires a trigger. A looping state of one frame, or a clamped
        // last frame, wraps onto itself, so its trigger fires only when the frame is entered.
        if (currentFrame != previous) fireTrigger(currentFrame);
        // Limits a stalled frame to one advance per update.
        if (stalled) break;
    }
    // Frames are known to be non-empty here, so the index is in range.
    const AnimationFrame& frame = frames[static_cast<std::size_t>(currentFrame)];
    texture = frame.texture;
    width = frame.width;
    height = frame.height;
    return result;
}

// The constructor copies states, transitions and parameters out of the loader's result.
AnimatorComponent::AnimatorComponent(const AnimatorParameters& p)
    : spriteRenderer(p.spriteRenderer) {
    stateMachine.states = p.states;
    stateMachine.transitions = p.transitions;
    stateMachine.parameters = p.parameters;
    stateMachine.currentStateName = p.initialState;
    if (stateMachine.currentStateName.empty() && !stateMachine.states.empty()) {
        // Data files name their initial state; otherwise take the first name in order, reproducibly.
        auto first = std::min_element(stateMachine.states.begin(), stateMachine.states.end(),
                                      [](const auto& a, const auto& b) { return a.first < b.first; });
        // Example: with states "run" and "idle" and no initial state, "idle" is chosen.
        stateMachine.currentStateName = first->first;
    }
}

// Requires a non-empty frame list and a non-null spriteRenderer; both callers check these before
// calling.
void AnimatorComponent::showFirstFrame(const State& state) {
    const AnimationFrame& frame = state.frames.front();
    spriteRenderer->texture = frame.texture;
    spriteRenderer->textureWidth = frame.width;
    spriteRenderer->textureHeight = frame.height;
}

// Shows the first frame before the first update, so the sprite has a picture from the start;
// without a renderer, states or a current name it does nothing.
void AnimatorComponent::start() {
    if (!spriteRenderer || stateMachine.states.empty() || stateMachine.currentStateName.empty()) return;
    const State& state = lookup(stateMachine.currentStateName);
    if (!state.frames.empty()) showFirstFrame(state);
}

// The order matters: the current state animates first, then transitions are tested. A transition
// taken here overwrites the sprite with the new state's first frame in the same update.
void AnimatorComponent::update(float dt) {
    if (!spriteRenderer) {
        Debug::Log("AnimatorComponent: No SpriteRenderer!");
        return;
    }
    if (stateMachine.currentStateName.empty() || stateMachine.states.empty()) {
        Debug::Log("AnimatorComponent: Invalid state - current: " + stateMachine.currentStateName +
                   ", states count: " + std::to_string(stateMachine.states.size()));
        return;
    }

    State& state = lookup(stateMachine.currentStateName);
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    // The result is ignored; the end of a state is instead detected from currentFrame by the
    // waitEndState check below.
    state.update(dt, texture, width, height);
    if (texture) {
        spriteRenderer->texture = texture;
        spriteRenderer->textureWidth = width;
        spriteRenderer->textureHeight = height;
    } else {
        Debug::Log("AnimatorComponent: No texture for state " + state.name + ", frame " +
                   std::to_string(state.currentFrame));
    }

    // Transitions are tried in file order and the first that passes wins. The break allows one
    // transition per update, so a chain A to B to C takes two updates. A transition with no
    // conditions passes, because all_of of an empty list is true.
    for (const Transition& transition : stateMachine.transitions) {
        if (transition.from != stateMachine.currentStateName) continue;
        const bool conditionsHold =
            std::all_of(transition.conditions.begin(), transition.conditions.end(),
                        [this](const Transition::Condition& c) { return c.evaluate(stateMachine.parameters); });
        if (!conditionsHold) continue;
        // Waits until the last frame is showing. A looping state passes only while its last frame
        // is up, and a state without frames never passes.
        if (transition.waitEndState) {
            const State& current = lookup(stateMachine.currentStateName);
            if (current.frames.empty() || current.currentFrame < static_cast<int>(current.frames.size()) - 1)
                continue;
        }
        takeTransition(transition);
        break;
    }
}

// Frame and timer are copied before switching because from and to may be the same state, whose
// fields are overwritten below.
void AnimatorComponent::takeTransition(const Transition& transition) {
    Debug::Log("AnimatorComponent: Transitioning from " + stateMachine.currentStateName + " to " + transition.to);
    const State& previous = lookup(stateMachine.currentStateName);
    const int previousFrame = previous.currentFrame;
    const float previousTimer = previous.timer;

    stateMachine.currentStateName = transition.to;
    State& next = lookup(transition.to);
    if (transition.keepFrame) {
        // Example: leaving frame 5 for a state of 3 frames lands on frame 2; a state with no
        // frames gives max(0, -1) = 0. The timer carries over unchanged.
        next.currentFrame = std::max(0, std::min(previousFrame, static_cast<int>(next.frames.size()) - 1));
        next.timer = previousTimer;
    } else {
        next.currentFrame = 0;
        next.timer = 0.0f;
    }
    // The entry frame's trigger fires whether the frame was reset or kept.
    next.fireTrigger(next.currentFrame);

    if (!next.frames.empty()) {
        showFirstFrame(next);
    } else {
        Debug::Log("AnimatorComponent: New state " + next.name + " has no frames!");
    }
    // Every trigger is cleared after any transition, even one whose conditions do not test it. A
    // trigger set while no transition passes stays set until one does.
    for (auto& [name, p] : stateMachine.parameters)
        if (p.type == AnimatorParameter::TRIGGER) p.boolValue = false;
}

// Empty by default, so undeclared parameters go unreported unless a handler is assigned.
std::function<void(const std::string&, AnimatorParameter::Type)> AnimatorComponent::onUndeclaredParameter;

// Reuses the const lookup; the const_cast is sound because this overload is only reached on a
// non-const object.
AnimatorParameter* AnimatorComponent::parameter(const std::string& name, AnimatorParameter::Type type) {
    return const_cast<AnimatorParameter*>(std::as_const(*this).parameter(name, type));
}

const AnimatorParameter* AnimatorComponent::parameter(const std::string& name, AnimatorParameter::Type type) const {
    auto it = stateMachine.parameters.find(name);
    // A name declared with another type is treated like an undeclared one: it is reported and
    // yields null.
    if (it != stateMachine.parameters.end() && it->second.type == type) return &it->second;
    if (onUndeclaredParameter) onUndeclaredParameter(name, type);
    return nullptr;
}

void AnimatorComponent::setBool(const std::string& name, bool value) {
    if (auto* p = parameter(name, AnimatorParameter::BOOL)) p->boolValue = value;
}

void AnimatorComponent::setInt(const std::string& name, int value) {
    if (auto* p = parameter(name, AnimatorParameter::INT)) p->intValue = value;
}

void AnimatorComponent::setFloat(const std::string& name, float value) {
    if (auto* p = parameter(name, AnimatorParameter::FLOAT)) p->floatValue = value;
}

// A trigger stays set in boolValue until the next transition clears it.
void AnimatorComponent::setTrigger(const std::string& name) {
    if (auto* p = parameter(name, AnimatorParameter::TRIGGER)) p->boolValue = true;
}

// Asking for a trigger through getBool yields false, since the types differ.
bool AnimatorComponent::getBool(const std::string& name) const {
    const auto* p = parameter(name, AnimatorParameter::BOOL);
    return p ? p->boolValue : false;
}

int AnimatorComponent::getInt(const std::string& name) const {
    const auto* p = parameter(name, AnimatorParameter::INT);
    return p ? p->intValue : 0;
}

float AnimatorComponent::getFloat(const std::string& name) const {
    const auto* p = parameter(name, AnimatorParameter::FLOAT);
    return p ? p->floatValue : 0.0f;
}

// Rewinds the clock only. Frame 0's trigger does not fire, and the sprite changes at the next
// update.
void AnimatorComponent::restart_current_state() {
    State& state = lookup(stateMachine.currentStateName);
    state.currentFrame = 0;
    state.timer = 0.0f;
}

// Example: a state of 4 frames accepts frames 0 to 3; a state with no frames accepts none. Indices
// count only the pictures that loaded.
void AnimatorComponent::addFrameTrigger(const std::string& stateName, int frame, std::function<void()> callback) {
    auto it = stateMachine.states.find(stateName);
    if (it == stateMachine.states.end()) {
        Debug::Log("AnimatorComponent: Cannot add frame trigger - state '" + stateName + "' not found.");
        return;
    }
    const int count = static_cast<int>(it->second.frames.size());
    if (frame < 0 || frame >= count) {
        Debug::Log("AnimatorComponent: Cannot add frame trigger - frame index " + std::to_string(frame) +
                   " out of bounds for state '" + stateName + "' (frames: " + std::to_string(count) + ").");
        return;
    }
    it->second.frameTriggers[frame] = std::move(callback);
    Debug::Log("AnimatorComponent: Added frame trigger to frame " + std::to_string(frame) + " in state '" + stateName +
               "'.");
}

AnimatorParameters AnimatorLoader::fromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    Debug::Log("Starting AnimatorLoader::fromJSON");
    // Binds to the entity getLast returns, which must already have a SpriteRenderer; otherwise
    // this throws std::runtime_error.
    const EntityId id = entityManager.getLast();
    auto* sprite = entityManager.getComponent<SpriteRenderer>(id);
    if (!sprite) {
        Debug::Log("Error: No SpriteRenderer component found for entity " + std::to_string(id));
        throw std::runtime_error("Animator requiere un componente SpriteRenderer");
    }
    Debug::Log("SpriteRenderer component found");

    std::unordered_map<std::string, AnimatorParameter> parameters;
    const bool hasParameters = j.contains("parameters") && j.at("parameters").is_object();
    Debug::Log("Processing " + std::to_string(hasParameters ? j.at("parameters").size() : 0) + " parameters");
    if (hasParameters) {
        for (const auto& [name, entry] : j.at("parameters").items()) {
            // A missing type means bool; an unrecognized type word skips the parameter without a
            // log line.
            const std::string type = entry.value("type", std::string("bool"));
            Debug::Log("Parameter '" + name + "' type: " + type);
            if (type == "bool") {
                const bool value = entry.value("value", false);
                parameters[name] = AnimatorParameter(name, value);
                Debug::Log("Added bool parameter '" + name + "' with value: " + yesNo(value));
            } else if (type == "int") {
                const int value = DataField::integer(entry, "value", 0, DataField::amount);
                parameters[name] = AnimatorParameter(name, value);
                Debug::Log("Added int parameter '" + name + "' with value: " + std::to_string(value));
            } else if (type == "float") {
                const float value = DataField::number(entry, "value", 0.0f, DataField::amount);
                parameters[name] = AnimatorParameter(name, value);
                Debug::Log("Added float parameter '" + name + "' with value: " + std::to_string(value));
            } else if (type == "trigger") {
                // A trigger starts unset.
                parameters[name] = AnimatorParameter(name);
                Debug::Log("Added trigger parameter '" + name + "'");
            }
        }
    }

    std::unordered_map<std::string, AnimatorComponent::State> states;
    const bool hasStates = j.contains("states") && j.at("states").is_object();
    Debug::Log("Processing " + std::to_string(hasStates ? j.at("states").size() : 0) + " states");
    if (hasStates) {
        TextureManager* textures = TextureManager::getInstance();
        for (const auto& [name, entry] : j.at("states").items()) {
            AnimatorComponent::State state;
            state.name = name;
            // States loop unless the data says otherwise.
            state.looping = entry.value("looping", true);
            Debug::Log("State '" + name + "' looping: " + yesNo(state.looping));
            // A state without a folder string still exists, with no frames.
            if (entry.contains("folder") && entry.at("folder").is_string()) {
                const float duration = DataField::number(entry, "duration", 0.1f, DataField::seconds);
                const std::string path = "resources/" + entry.at("folder").get<std::string>();
                Debug::Log("Processing frames from folder '" + path + "' with duration: " + std::to_string(duration));
                // Non-positive durations are only warned about here; State::update then advances
                // such a frame once per update.
                if (!(duration > 0.0f))
                    Debug::Warning("Animation state '" + name + "' has a frame duration of " +
                                   std::to_string(duration) + " s: it shows one frame per update");
                std::vector<std::string> files;
                try {
                    // Only regular files count. Sorting by full path string sets the play order,
                    // so "run10.png" plays before "run2.png".
                    for (const auto& file : std::filesystem::directory_iterator(path))
                        if (file.is_regular_file()) files.push_back(file.path().string());
                    std::sort(files.begin(), files.end());
                    Debug::Log("Found " + std::to_string(files.size()) + " files in folder '" + path + "'");
                } catch (const std::filesystem::filesystem_error& e) {
                    // A listing that breaks off part way keeps the frames found before it.
                    Debug::Log("Error accessing folder '" + path + "': " + e.what());
                    // Sorted here too, so the partial list plays in the same name order.
                    std::sort(files.begin(), files.end());
                }
                for (const std::string& file : files) {
                    SDL_Texture* texture = textures->getTexture(file);
                    Debug::Log("Loaded texture from path: " + file + " (" + (texture ? "success" : "failed") + ")");
                    // Pictures that fail to load are skipped, so frame indices number only the
                    // loaded ones.
                    if (!texture) continue;
                    state.frames.emplace_back(texture, duration);
                    Debug::Log("Added frame from '" + file + "' with duration: " + std::to_string(duration));
                }
            }
            states[name] = std::move(state);
        }
    }

    std::vector<Transition> transitions;
    const bool hasTransitions = j.contains("transitions") && j.at("transitions").is_array();
    Debug::Log("Processing " + std::to_string(hasTransitions ? j.at("transitions").size() : 0) + " transitions");
    if (hasTransitions) {
        for (const auto& entry : j.at("transitions")) {
            // A missing from or to defaults to an empty name; keepFrame and waitEndState default
            // to false.
            Transition transition(entry.value("from", std::string()), entry.value("to", std::string()),
                                  entry.value("keepFrame", false), entry.value("waitEndState", false));
            Debug::Log("Keep frame: " + std::to_string(transition.keepFrame ? 1 : 0));
            Debug::Log("Wait end state: " + std::to_string(transition.waitEndState ? 1 : 0));
            Debug::Log("Transition from '" + transition.from + "' to '" + transition.to + "'" +
                       (transition.keepFrame ? " keeping frame" : "") +
                       (transition.waitEndState ? " waiting end state" : ""));
            if (entry.contains("conditions") && entry.at("conditions").is_array()) {
                const auto& conditions = entry.at("conditions");
                Debug::Log("Processing " + std::to_string(conditions.size()) + " conditions");
                for (const auto& c : conditions) {
                    Transition::Condition condition;
                    condition.parameter = c.value("parameter", std::string());
                    // A missing mode means EQ and a missing value means 0.
                    const std::string mode = c.value("mode", std::string("EQ"));
                    condition.mode = Transition::Condition::modeFromString(mode);
                    condition.value = DataField::number(c, "value", 0.0f, DataField::amount);
                    Debug::Log("Condition on parameter '" + condition.parameter + "' mode: " + mode);
                    Debug::Log("Condition value: " + std::to_string(condition.value));
                    // An unknown mode is kept, so the warning matches what evaluation then does.
                    if (condition.mode == Transition::Condition::UNKNOWN)
                        Debug::Warning("Unknown condition mode '" + mode + "' on parameter '" + condition.parameter +
                                       "' (from '" + transition.from + "' to '" + transition.to +
                                       "'): the condition never holds");
                    transition.conditions.push_back(std::move(condition));
                }
            }
            transitions.push_back(std::move(transition));
        }
    }

    // With no initialState the constructor picks the alphabetically first state.
    const std::string initialState = j.value("initialState", std::string());
    Debug::Log("Initial state set to: '" + initialState + "'");
    Debug::Log("AnimatorLoader::fromJSON completed");
    return AnimatorParameters(std::move(states), std::move(transitions), initialState, std::move(parameters), sprite);
}

AnimatorComponent* AnimatorLoader::createFromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    // Returns a heap object the caller owns. An exception from fromJSON propagates before anything
    // is allocated.
    return new AnimatorComponent(fromJSON(j, entityManager));
}
