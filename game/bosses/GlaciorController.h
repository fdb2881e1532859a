#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "bosses/GlaciorBody.h"

class ClassicIAComponent;

struct GlaciorControllerParameters {
    EntityManager* entityManager = nullptr;

    GlaciorControllerParameters() = default;
    explicit GlaciorControllerParameters(EntityManager* entityManager_) : entityManager(entityManager_) {}
};

// The scripted ice boss: the shared body driven by the state machine of its
// own ClassicIAComponent. From "Idle" it picks the first attack whose
// conditions hold (hero within reach and level with it, that attack's
// cooldown over) and returns to "Idle" when the attack is over.
class GlaciorController : public GlaciorBody {
public:
    explicit GlaciorController(const GlaciorControllerParameters& parameters);

    void start() override;

    void setup_ia();

    ClassicIAComponent* ia = nullptr;
    // Picks a blizzard (odd) or a plain jump (even).
    std::function<int()> roll;

private:
    // Hero offset: boss minus hero, (0, 0) without a hero.
    void heroOffset(float& dx, float& dy);
    // Reach test of the shot and breath conditions; turns the boss towards the hero.
    bool inReach(bool coolingDown);
    // Dash and jump conditions: level with the hero; turn when within `range`.
    bool levelWith(bool coolingDown, float range);
    bool dead() const;
};

class GlaciorControllerLoader {
public:
    static GlaciorControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
