#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class AnimatorComponent;
class AudioManager;
class EntityManager;
class Transform;

struct SmallExplosionParameters {
    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;

    SmallExplosionParameters() = default;
    SmallExplosionParameters(Transform* transform_, EntityManager* entityManager_, AnimatorComponent* animator_)
        : transform(transform_), entityManager(entityManager_), animator(animator_) {}
};

// The puff left where something died. Everything happens on animation frames:
// the sound on frame 1, removal of its own entity on frame 7, so the prefab's
// frame durations set the timing.
class SmallExplosionComponent : public Component {
public:
    static constexpr const char* state = "smallExplosion";
    static constexpr int soundFrame = 1;
    static constexpr int removeFrame = 7;

    explicit SmallExplosionComponent(const SmallExplosionParameters& p);

    // Runs again after the spawner has placed the entity; the triggers then
    // replace the ones registered the first time.
    void start() override;

    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    AudioManager* audio = nullptr;
};

class SmallExplosionLoader {
public:
    static SmallExplosionParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
