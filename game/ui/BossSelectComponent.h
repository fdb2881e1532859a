#pragma once

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Component.h"
#include "Vector2D.h"

class Camera;
class EntityManager;
class MapBgMenuComponent;
class MapMenuComponent;
class PointMapMenuComponent;
class SelectorMenuComponent;
class SpecMenuComponent;
class SpriteRenderer;
class StageMenuComponent;
class Transform;

struct BossSelectComponentParameters {
    Camera* camera = nullptr;
    EntityManager* manager = nullptr;
};

// The stage select: a 4 by 4 grid of eight boss portraits around a centre
// picture covering the middle 2 by 2 cells, with three corner tabs switching
// the display mode (Stage, Map, Spec). Confirming a playable boss hands its
// index to the boss intro and asks the fader for it.
class BossSelectComponent : public Component {
public:
    static constexpr int kModeStage = 0;
    static constexpr int kModeMap = 1;
    static constexpr int kModeSpec = 2;

    explicit BossSelectComponent(const BossSelectComponentParameters& p) : camera(p.camera), manager(p.manager) {}

    void start() override;
    void update(float dt) override;

    // axis 0 is the row, 1 the column; "up" raises the index, "down" lowers it.
    void moveSelectorUp(int axis);
    void moveSelectorDown(int axis);
    void getBossSelected();
    void activateMode(int mode, int on);
    void updateBg();

    Camera* camera;
    Transform* selectorTransform = nullptr;
    Transform* pointTransform = nullptr;
    EntityManager* manager;
    SpriteRenderer* mapTabSprite = nullptr;
    SpriteRenderer* stageTabSprite = nullptr;
    SpriteRenderer* specTabSprite = nullptr;
    SpriteRenderer* backgroundSprite = nullptr;
    bool canMove = true;  // gate of W, A, S, D and Space
    int cursorRow = 0;
    int cursorColumn = 0;
    int selectedBoss = 0;
    int mode = kModeStage;
    std::array<Vector2D, 16> cursorPositions{{{0.19f, 0.09f}, {0.35f, 0.09f}, {0.51f, 0.09f}, {0.67f, 0.09f},
                                              {0.19f, 0.3f},  {0.355f, 0.3f}, {0.355f, 0.3f}, {0.67f, 0.3f},
                                              {0.19f, 0.51f}, {0.355f, 0.3f}, {0.355f, 0.3f}, {0.67f, 0.51f},
                                              {0.19f, 0.72f}, {0.35f, 0.72f}, {0.51f, 0.72f}, {0.67f, 0.72f}}};
    std::array<Vector2D, 16> mapPointPositions{{{0.2f, 0.2f}, {0.37f, 0.41f}, {0.51f, 0.33f}, {0.2f, 0.2f},
                                                {0.58f, 0.36f}, {0.2f, 0.2f}, {0.2f, 0.2f}, {0.39f, 0.56f},
                                                {0.6f, 0.57f}, {0.2f, 0.2f}, {0.2f, 0.2f}, {0.6f, 0.42f},
                                                {0.2f, 0.2f}, {0.52f, 0.57f}, {0.46f, 0.38f}, {0.2f, 0.2f}}};
    std::array<int, 16> centreCells{{0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0}};
    Vector2D cursorScale{2.66f, 2.66f};
    Vector2D centreCursorScale{5.5f, 5.5f};
    std::shared_ptr<SelectorMenuComponent> selector;
    std::shared_ptr<PointMapMenuComponent> pointMap;
    std::shared_ptr<MapMenuComponent> mapTab;
    std::shared_ptr<StageMenuComponent> stageTab;
    std::shared_ptr<SpecMenuComponent> specTab;
    std::shared_ptr<MapBgMenuComponent> mapBg;

private:
    // Boss index per cell, -1 for the tabs, the centre and the empty corner.
    static constexpr std::array<int, 16> kBossOfCell{{-1, 0, 1, -1, 2, -1, -1, 3, 4, -1, -1, 5, -1, 6, 7, -1}};

    int cell() const { return cursorRow * 4 + cursorColumn; }
    void placeSelector();
    void switchMode(int newMode, const std::string& background);
    void confirm();
};

class BossSelectComponentLoader {
public:
    static BossSelectComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
