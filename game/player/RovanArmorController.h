#pragma once

#include "Component.h"
#include "animation/AnimatorComponent.h"

class Transform;
class HealthComponent;

// The armour suit the hero can ride. Other components find it to follow it
// (camera) or show its health (HUD); the hero wakes it by touching it.
class RovanArmorController : public Component {
public:
    // Someone climbed in: the suit's animator data play its activation.
    void activate() {
        if (animator) animator->setBool("isPlayable", true);
    }

    Transform* transform = nullptr;
    HealthComponent* health = nullptr;
    AnimatorComponent* animator = nullptr;
};
