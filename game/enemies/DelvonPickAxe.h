#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "Vector2D.h"
#include "enemies/EnemyComponent.h"

struct DelvonPickAxeParameters : EnemyParameters {};

// The Delvon's spinning pick-axe: thrown in a high arc at where the hero
// stood, it removes itself on reaching the hero (telling its thrower) or when
// its life time runs out.
class DelvonPickAxe : public EnemyComponent {
public:
    explicit DelvonPickAxe(const DelvonPickAxeParameters& parameters);

    void start() override;
    void update(float dt) override;

    void setPosInicial(Vector2D position);
    void calcularVelocidad();
    void setCallBackParent(std::function<void()> call) { callBackParent = std::move(call); }

    Collider* collider = nullptr;
    bool spinRight = true;
    float spinSpeed = 370.0f;
    float speedX = 0.0f;
    float speedY = 0.0f;
    std::function<void()> callBackParent;
    float lifeTime = 5.0f;
    Collider::EnterCallback callbackCollisionEnter;
};

class DelvonPickAxeLoader {
public:
    static DelvonPickAxeParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
