#pragma once

#include <array>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "Component.h"

class AnimatorComponent;
class BulletMainMenuComponent;
class Camera;
class EntityManager;
class RovanMainMenuComponent;
class Transform;

struct MainMenuComponentParameters {
    Camera* camera = nullptr;
    EntityManager* manager = nullptr;

    MainMenuComponentParameters() = default;
    MainMenuComponentParameters(Camera* camera_, EntityManager* manager_) : camera(camera_), manager(manager_) {}
};

// The title screen: three entries in bitmap text, W and S move a small hero
// beside the selected one, Space fires a shot from it and asks the fader for
// the next scene (or ends the program on "exit").
class MainMenuComponent : public Component {
public:
    using Place = std::pair<float, float>;  // view fractions (x, y)

    static constexpr int ENTRY_COUNT = 3;

    explicit MainMenuComponent(const MainMenuComponentParameters& p);

    void start() override;
    void update(float dt) override;
    void render(EntityManager& entities, SDL_Renderer* renderer) override;

    Camera* camera = nullptr;
    Transform* cursorTransform = nullptr;
    Transform* shotTransform = nullptr;
    EntityManager* manager = nullptr;
    AnimatorComponent* cursorAnimator = nullptr;
    AnimatorComponent* shotAnimator = nullptr;
    int selected = 0;
    bool canMove = true;
    std::array<Place, ENTRY_COUNT> cursorPositions{{{0.1f, 0.65f}, {0.1f, 0.7f}, {0.1f, 0.75f}}};
    std::array<Place, ENTRY_COUNT> shotPositions{{{0.2f, 0.66f}, {0.2f, 0.71f}, {0.2f, 0.76f}}};
    std::shared_ptr<RovanMainMenuComponent> cursorMarker;
    std::shared_ptr<BulletMainMenuComponent> shotMarker;

private:
    void placeCursor();
    void confirm();
};

class MainMenuComponentLoader {
public:
    static MainMenuComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
