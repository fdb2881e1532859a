#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"
#include "animation/AnimatorComponent.h"
#include "player/HeroLink.h"

class Collider;
class EntityManager;
class HealthComponent;
class Rigidbody;
class Transform;

struct RovanArmorControllerParameters {
    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
    HealthComponent* health = nullptr;
};

// The armour suit the hero can ride: a heavy body that walks, dashes, jumps
// and punches one enemy at close range. While it is ridden the hero's entity
// does not exist; "ExitArmor" (or the suit's destruction) brings it back above
// the suit. The camera follows it and the life bar shows its health then.
class RovanArmorController : public Component {
public:
    explicit RovanArmorController(const RovanArmorControllerParameters& parameters = {});

    void start() override;
    void update(float dt) override;
    void render(EntityManager& entityManager, SDL_Renderer* renderer) override;

    // Someone climbs in: the animator data play the activation. Refused (false)
    // for the hero that has just left until `reentryDelay` has passed and it
    // has stepped clear of the suit, so it is not swallowed again as it lands.
    bool activate();

    void updateTimers(float dt);
    void manageMoveLeft(float dt);
    void manageMoveRight(float dt);
    void manageNotWalking(float dt);
    void manageAttack(float dt);
    void manageJump(float dt);
    void manageExitArmor(float dt);
    // The hit test of the punch: one enemy on either side, the left one first.
    void punch();

    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
    Collider* collider = nullptr;
    HealthComponent* health = nullptr;

    bool toKill = false;
    float attackCooldown = 0.2f;
    float dashDuration = 0.5f;
    float invulnerabilityDuration = 1.0f;
    float dashTimer = 0.0f;
    float attackTimer = 0.0f;
    float jumpTimer = 0.0f;
    float invulnerabilityTimer = 0.0f;
    bool jumpHeld = false;
    bool airDash = false;

    float reentryDelay = 1.0f;
    float reentryTimer = 0.0f;
    bool heroJustLeft = false;

private:
    void installCallbacks();
    void castGroundRays();
    bool flag(const char* name) const { return animator && animator->getBool(name); }
    void set(const char* name, bool value) {
        if (animator) animator->setBool(name, value);
    }

    HeroLink hero;
};

class RovanArmorControllerLoader {
public:
    static RovanArmorControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
