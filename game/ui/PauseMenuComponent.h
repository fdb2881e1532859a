#pragma once

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "Component.h"

class Camera;
class EntityManager;
class MiniBarMenuComponent;
class PowerMenuComponent;

struct PauseMenuComponentParameters {
    Camera* camera = nullptr;
    EntityManager* manager = nullptr;
};

// The pause screen: a 2 by 5 grid of weapon slots with energy bars, a small
// life bar and a number. The hero hands it the level to resume through
// levelName and closes canMove so its own Escape press does not resume at once.
class PauseMenuComponent : public Component {
public:
    struct Slot {
        float x = 0, y = 0;  // icon place, view fractions
        int state = 0;       // 0 locked, 1 selected, 2 available
        int current = 0, max = 0;
        EntityId entity = 0;
        PowerMenuComponent* power = nullptr;  // none while locked
    };

    static std::string levelName;

    PauseMenuComponent() = default;
    explicit PauseMenuComponent(const PauseMenuComponentParameters& p) : camera(p.camera), manager(p.manager) {}

    void start() override;
    void update(float dt) override;
    void render(EntityManager& entityManager, SDL_Renderer* renderer) override;

    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();

    Camera* camera = nullptr;
    EntityManager* manager = nullptr;
    MiniBarMenuComponent* miniBar = nullptr;
    int shownNumber = 2;
    int miniBarCurrent = 6;
    int miniBarMax = 10;
    std::array<Slot, 10> slots = initialSlots();
    bool canMove = true;  // gate of the pause screen's keys
    int columns = 2;
    int rows = 5;
    int cursorRow = 0;
    int cursorColumn = 0;

private:
    static std::array<Slot, 10> initialSlots();
    // Vertical search from the cursor, `step` rows at a time, wrapping.
    void moveVertically(int step);
    // Search of the other column, same row first, then downward, wrapping.
    void moveAcross(int fromColumn);
    void swapTo(int slot);
    void refresh(int slot);
    void resume();
};

class PauseMenuComponentLoader {
public:
    static PauseMenuComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
