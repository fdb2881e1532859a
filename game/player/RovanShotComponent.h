#pragma once

#include <string>

#include "Component.h"

class AnimatorComponent;
class Collider;
class EntityManager;
class Rigidbody;
class Transform;

struct RovanShotParameters {
    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;

    RovanShotParameters() = default;
    RovanShotParameters(Transform* transform_, EntityManager* entityManager_, AnimatorComponent* animator_,
                        Rigidbody* rigidbody_)
        : transform(transform_), entityManager(entityManager_), animator(animator_), rigidbody(rigidbody_) {}
};

// What the hero's three shots share: a horizontal flight, a stop on the first
// enemy-side collider and removal from a frame of the "impact" animation.
// The hero sets `movingRight` and calls start() again after placing the shot.
class RovanShotComponent : public Component {
public:
    struct Style {
        int impactFrame;         // frame of "impact" that removes the shot
        const char* impactLog;   // line logged on impact
        bool mirrorsSprite;      // whether the sprite turns with the direction
    };

    RovanShotComponent(const RovanShotParameters& parameters, Style style);

    void start() override;
    // A missed shot flies on forever: drop it once it is out of play.
    void update(float) override;

    void removeBullet();
    void onImpact(Collider* other);

    // The Transform, AnimatorComponent and Rigidbody of the entity being
    // built; throws "<owner> requires a <sibling> component" for the first missing.
    static RovanShotParameters siblings(const std::string& owner, EntityManager& entityManager);

    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
    float speed = 500.0f;
    bool movingRight = false;

private:
    Style style;
};
