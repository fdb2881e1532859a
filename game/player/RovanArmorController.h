#pragma once

#include "Component.h"

class Transform;
class HealthComponent;

// The armour suit the hero can ride. Other components find it to follow it
// (camera) or show its health (HUD); it has no behaviour of its own yet.
class RovanArmorController : public Component {
public:
    Transform* transform = nullptr;
    HealthComponent* health = nullptr;
};
