#pragma once

#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "Component.h"
#include "physics/CollisionResult.h"
#include "player/HeroLink.h"

class AnimatorComponent;
class AudioManager;
class Collider;
class EntityManager;
class RovanController;
class Rigidbody;
class Transform;

struct DropControllerParameters {
    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;

    DropControllerParameters() = default;
    DropControllerParameters(Transform* transform_, EntityManager* entityManager_, AnimatorComponent* animator_,
                             Rigidbody* rigidbody_)
        : transform(transform_), entityManager(entityManager_), animator(animator_), rigidbody(rigidbody_) {}
};

// What a destroyed enemy leaves behind: each start() rolls a kind (or removes
// the drop); the hero touching it is healed by the capsule's amount. It lies
// for a limited time only.
class DropController : public Component {
public:
    explicit DropController(const DropControllerParameters& parameters);

    void start() override;
    void update(float dt) override;

    // The hero of this scene, or null.
    RovanController* findPlayer();
    // Applies one roll r in [0, 1): sets the kind it falls on, or removes the drop.
    void chooseKind(float r);

    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
    Collider* collider = nullptr;
    AudioManager* audio = nullptr;
    HeroLink hero;

    std::mt19937 engine;
    std::uniform_real_distribution<float> distribution{0.0f, 1.0f};

    std::function<void(Collider*, CollisionResult)> onCollisionEnter;

    bool active = false;
    float elapsed = 0.0f;
    float lifetime = 7.0f;

    bool isSmallLife = false;
    bool isBigLife = false;
    bool isSmallAmmo = false;
    bool isBigAmmo = false;
    bool isHeart = false;
    bool isExtraLife = false;
    float smallLifeProbability = 0.4f;
    float bigLifeProbability = 0.27f;
    float smallAmmoProbability = 0.0f;
    float bigAmmoProbability = 0.0f;
    float heartProbability = 0.0f;
    float extraLifeProbability = 0.05f;

private:
    void pickUp(Collider* other);
};

class DropControllerLoader {
public:
    static DropControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
