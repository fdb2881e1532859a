#pragma once

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Component.h"

class AnimatorComponent;
class CindrelMenuComponent;
class EntityManager;
class SpriteRenderer;

struct BossMenuComponentParameters {
    AnimatorComponent* animator = nullptr;
    EntityManager* manager = nullptr;
};

// The boss intro: shows the chosen boss's portrait and name for three seconds,
// then asks the fader for that boss's level. Sits on the ice boss's portrait;
// the fire boss's portrait is the entity marked by CindrelMenuComponent.
class BossMenuComponent : public Component {
public:
    static constexpr float kShowTime = 3.0f;

    // The boss confirmed on the stage select.
    static int BossSeleccionado;

    explicit BossMenuComponent(const BossMenuComponentParameters& p) : animator(p.animator), manager(p.manager) {}

    void start() override;
    void update(float dt) override;
    void render(EntityManager& entityManager, SDL_Renderer* renderer) override;

    AnimatorComponent* animator;
    EntityManager* manager;
    float elapsed = 0.0f;
    std::shared_ptr<CindrelMenuComponent> cindrelMarker;
    SpriteRenderer* cindrelSprite = nullptr;
    std::array<std::string, 8> bossNames{
        {"marevok", "glacior", "bulwarko", "pyrodon", "skarrow", "klaxor", "voltrix", "Lurkane"}};
    std::array<std::string, 8> levelScenes{{"", "levels/frostling", "", "levels/tuskar", "", "", "", ""}};

private:
    // The level of the chosen boss, or empty when it has none.
    std::string chosenLevel() const;
    bool warnedNoLevel = false;
};

class BossMenuComponentLoader {
public:
    static BossMenuComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
