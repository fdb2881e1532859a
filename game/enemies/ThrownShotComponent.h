#pragma once

#include "Vector2D.h"
#include "enemies/EnemyComponent.h"

// What the two throwers' projectiles share: a start velocity to the left,
// re-aimed by the thrower at a world point, and an optional change of look
// a moment into the flight.
class ThrownShotComponent : public EnemyComponent {
public:
    struct Style {
        float speed;
        float startDown;  // vertical start velocity as a multiple of the speed
        float showAfter;  // seconds of flight before "isShooting" is set; < 0 never
    };

    ThrownShotComponent(const EnemyParameters& parameters, Style style);

    void start() override;
    void update(float dt) override;

    // Flies at `speed` straight toward `point`; a point on the shot itself
    // keeps the velocity it has.
    void setDirection(Vector2D point);

    float speed;
    float flightTimer = 0.0f;

private:
    Style style;
};
