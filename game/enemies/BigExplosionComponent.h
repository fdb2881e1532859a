#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class AnimatorComponent;
class AudioManager;
class Collider;
class EntityManager;
class Transform;

struct BigExplosionParameters {
    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;

    BigExplosionParameters() = default;
    BigExplosionParameters(Transform* transform_, EntityManager* entityManager_, AnimatorComponent* animator_)
        : transform(transform_), entityManager(entityManager_), animator(animator_) {}
};

// A mine's blast: sound on frame 1, its collider shrinks to nothing on frame 5
// (it only hurts while the blast is young), its entity goes on frame 10.
class BigExplosionComponent : public Component {
public:
    static constexpr const char* state = "bigExplosion";
    static constexpr int soundFrame = 1;
    static constexpr int shrinkFrame = 5;
    static constexpr int removeFrame = 10;

    explicit BigExplosionComponent(const BigExplosionParameters& p);

    void start() override;

    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    AudioManager* audio = nullptr;
    Collider* collider = nullptr;  // none when the prefab gives the blast no collider
};

class BigExplosionLoader {
public:
    static BigExplosionParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
