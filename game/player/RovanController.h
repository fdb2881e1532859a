#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Component.h"
#include "Vector2D.h"
#include "physics/RaycastHit.h"
#include "physics/CollisionResult.h"

class AnimatorComponent;
class AudioManager;
class Collider;
class EntityManager;
class HealthComponent;
class Rigidbody;
class RovanChargeComponent;
class Transform;

struct RovanControllerParameters {
    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
    HealthComponent* health = nullptr;

    RovanControllerParameters() = default;
    RovanControllerParameters(Transform* transform_, EntityManager* entityManager_, AnimatorComponent* animator_,
                              Rigidbody* rigidbody_, HealthComponent* health_)
        : transform(transform_), entityManager(entityManager_), animator(animator_), rigidbody(rigidbody_),
          health(health_) {}
};

// The hero: turns the player's actions into walking, dashing, jumping, wall
// kicks and charged shots, takes damage, pauses the level and dies. Its whole
// visible state lives in bool parameters of its animator.
//
// Other components reach it through HeroLink (per scene) or getInstance().
class RovanController : public Component {
public:
    using DeletionCallback = std::function<void()>;

    explicit RovanController(const RovanControllerParameters& parameters);
    ~RovanController() override;

    void start() override;
    void update(float dt) override;

    // The hero constructed last that still exists, or null.
    static RovanController* getInstance();
    // As above; with a hero present, also queues `callback` for its destruction.
    static RovanController* getInstance(DeletionCallback callback);
    // Clears `instance` and runs the queued callbacks once, in order.
    static void destroyInstance();

    static Vector2D normalize(const Vector2D& v);
    // Perpendicular of `n` that never points left.
    static Vector2D getTangent(const Vector2D& n);

    Transform* getTransform() const { return transform; }
    AnimatorComponent* getAnimator() const { return animator; }

    void manageMoveLeft(float dt);
    void manageMoveRight(float dt);
    void manageNotWalking(float dt);
    void manageJump(float dt);
    void updateTimers(float dt);

    void manageShoot(float dt);
    void shootBullet();
    void initializeWeakBullet();
    void initializeMediumBullet();
    void initializeStrongBullet();

    void addHealth(float amount);
    float checkHealth() const;
    // The hero leaves the armour suit with a ground jump.
    void startFromArmor(float dt);
    void removeRovan();
    void loadSoundEffects();

    void onCollisionEnter(Collider* other, CollisionResult result);
    void onCollisionStay(Collider* other, CollisionResult result);
    void onCollisionExit(Collider* other);

    EntityManager* entityManager = nullptr;
    Transform* transform = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
    AudioManager* audio = nullptr;
    HealthComponent* health = nullptr;

    bool pauseKeyReleased = true;
    bool pauseSceneMissingLogged = false;
    Vector2D moveDirection{0.0f, 0.0f};
    Vector2D knockBack{0.0f, 0.0f};  // from a hit, applied by the next update
    bool jumpHeld = false;
    bool shootHeld = false;
    bool chargeSoundActive = false;
    int chargeChannel = -1;  // -1: no channel (halting -1 would silence every channel)

    float wallJumpDuration = 0.15f;
    float shootCooldown = 0.2f;
    float jumpCooldown = 0.5f;
    float invulnerabilityDuration = 1.0f;
    float mediumChargeTime = 0.8f;
    float strongChargeTime = 1.5f;
    float dashDuration = 0.5f;

    float shootTimer = 0.0f;
    float wallJumpTimer = 0.0f;
    float jumpTimer = 0.0f;
    float invulnerabilityTimer = 0.0f;
    float chargeTime = 0.0f;
    float dashTimer = 0.0f;

    RovanChargeComponent* chargeEffect = nullptr;
    EntityId chargeEntity = 0;

    static RovanController* instance;
    static std::vector<DeletionCallback> deletionCallbacks;

private:
    RovanChargeComponent* glow() const;
    void removeGlow();
    void stopChargeSound();
    void keepChargeSoundAlive();
    void updateShooting();
    void updatePause();
    void updateDeath();
    void castGroundRays();
    void followGround(const std::optional<RaycastHit>& nearest);
    void castWallRays();
    template <class Shot>
    void spawnShot(const std::string& prefab);
};

class RovanControllerLoader {
public:
    static RovanControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
