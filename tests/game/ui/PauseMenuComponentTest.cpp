/*
 * These tests check the pause menu's cursor over ten slots laid out as five rows of two columns,
 * where slot = row * 2 + column, and its canMove gate, which lets a held key move only once. The
 * first two tests build a PauseMenuComponent directly and drive update() with faked key states.
 * The fixture tests load the shipped pauseMenu scene through MenuSceneTest and check the spawned
 * icon and bar pictures, the mini bar, how Escape hands control back to a named level, and that
 * starting the scene again reuses its entities. Call open() before the other fixture helpers,
 * because iconOf and barOf read pause and menu.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "MenuScenes.h"
#include "Transform.h"
#include "ui/FullBarMenuComponent.h"
#include "ui/MiniBarMenuComponent.h"
#include "ui/PauseMenuComponent.h"
#include "ui/PowerMenuComponent.h"

namespace {

class PauseMenuTest : public MenuSceneTest {
protected:
    // The pause scene loaded and started (it deactivates itself), shown again.
    void open() {
        // Starting the scene deactivates it, so after one frame it must be inactive. It is
        // activated again at the end so that later frames update the menu.
        pause = load("pauseMenu");
        frames(1);
        ASSERT_FALSE(pause->isActive()) << "the pause screen hides itself when it starts";
        menu = find<PauseMenuComponent>(pause);
        ASSERT_TRUE(menu);
        pause->activate();
    }

    void key(SDL_Scancode k) {
        press(k, [this] { frames(1); });
    }

    SDL_Texture* iconOf(int slot) {
        // Use this only for slots that have a power. Locked slots have a null power, as slot 1
        // shows, so barOf on them would dereference null.
        return pause->getEntityManager().getComponent<SpriteRenderer>(menu->slots[slot].entity)->texture;
    }
    SDL_Texture* barOf(int slot) { return menu->slots[slot].power->bar->sprite->texture; }

    Scene* pause = nullptr;
    std::shared_ptr<PauseMenuComponent> menu;
};

struct MoveCase {
    const char* name;
    std::vector<int> available;  // slots opened besides slot 9
    int from;                    // selected slot
    SDL_Scancode key;
    // The slot index the cursor should end on after the key.
    int to;
};

}  // namespace

TEST(PauseMenuMoves, SearchWrapsAndSwitchesColumns) {
    const MoveCase cases[] = {
        {"right to the only open slot, far below", {}, 0, SDL_SCANCODE_D, 9},
        {"left back to column 0, same row first", {8}, 9, SDL_SCANCODE_A, 8},
        {"left searches downward and wraps", {}, 9, SDL_SCANCODE_A, 0},
        {"right takes the same row first", {3}, 2, SDL_SCANCODE_D, 3},
        {"up wraps to the bottom row", {8}, 0, SDL_SCANCODE_W, 8},
        {"up takes the nearest above", {2, 4}, 6, SDL_SCANCODE_W, 4},
        {"down wraps to the top row", {1}, 9, SDL_SCANCODE_S, 1},
        {"down takes the nearest below", {4, 8}, 2, SDL_SCANCODE_S, 4},
        {"up with nothing open in the column", {}, 0, SDL_SCANCODE_W, 0},
        {"down with nothing open in the column", {}, 0, SDL_SCANCODE_S, 0},
        {"left from column 0 stays", {}, 0, SDL_SCANCODE_A, 0},
        {"right from column 1 stays", {}, 9, SDL_SCANCODE_D, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PauseMenuComponent menu;
        // Every slot is locked, then slot 9 is opened. For a start at slot 1, 3 or 9, slot 0 is
        // opened too, so a leftward search from column 1 has a target. The start slot's state is
        // set last, so it overrides all of these.
        for (auto& slot : menu.slots) slot.state = 0;
        menu.slots[9].state = 2;
        if (c.from == 1 || c.from == 3 || c.from == 9) menu.slots[0].state = 2;
        for (int s : c.available) menu.slots[s].state = 2;
        menu.slots[c.from].state = 1;
        // For example, slot 9 gives row 4 and column 1.
        menu.cursorRow = c.from / 2;
        menu.cursorColumn = c.from % 2;
        const auto before = menu.slots;

        InputManager::setKeyStateForTest(c.key, true);
        menu.update(1.0f / 60);
        InputManager::resetForTest();

        EXPECT_EQ(menu.cursorRow * 2 + menu.cursorColumn, c.to);
        EXPECT_FALSE(menu.canMove) << "a move closes the gate, moved or not";
        for (int s = 0; s < 10; ++s) {
            // The target slot becomes 1 and the start slot drops to 2 only if the cursor moved.
            // All other slots keep their state. For example, a move from 2 to 3 gives slot 3 the
            // value 1 and slot 2 the value 2.
            const int expected = s == c.to ? 1 : (s == c.from && c.to != c.from ? 2 : before[s].state);
            EXPECT_EQ(menu.slots[s].state, expected) << "slot " << s;
        }
    }
}

TEST(PauseMenuMoves, HeldKeyMovesOnceAndGateNeedsAllKeysUp) {
    PauseMenuComponent menu;
    menu.slots[8].state = 2;
    InputManager::setKeyStateForTest(SDL_SCANCODE_D, true);
    // After five updates with D held, the cursor has moved only once, to slot 9. The first update
    // moves it and shuts the gate, and the next four see the gate shut.
    for (int i = 0; i < 5; ++i) menu.update(1.0f / 60);
    EXPECT_EQ(menu.cursorRow * 2 + menu.cursorColumn, 9);

    InputManager::setKeyStateForTest(SDL_SCANCODE_ESCAPE, true);  // another key keeps the gate shut
    InputManager::setKeyStateForTest(SDL_SCANCODE_D, false);
    InputManager::setKeyStateForTest(SDL_SCANCODE_A, true);
    menu.update(1.0f / 60);
    EXPECT_EQ(menu.cursorRow * 2 + menu.cursorColumn, 9);

    // The gate reopens only in an update where every key is up. After that, A moves the cursor
    // left to slot 8.
    InputManager::resetForTest();
    menu.update(1.0f / 60);
    EXPECT_TRUE(menu.canMove);
    InputManager::setKeyStateForTest(SDL_SCANCODE_A, true);
    menu.update(1.0f / 60);
    EXPECT_EQ(menu.cursorRow * 2 + menu.cursorColumn, 8);
    InputManager::resetForTest();
}

TEST_F(PauseMenuTest, SpawnsSlotIconsWithBarsAndSwapsTheirPictures) {
    open();
    EXPECT_EQ(picture("resources/sprites/pauseMenu/powerUpsActivated/powerUpsActivated_0.png"), iconOf(0));
    EXPECT_EQ(picture("resources/sprites/pauseMenu/powerUpsDisabled/powerUpsDisabled_9.png"), iconOf(9));
    EXPECT_EQ(picture("resources/sprites/pauseMenu/fullBar/fullBar_28.png"), barOf(0));
    EXPECT_EQ(picture("resources/sprites/pauseMenu/fullBarDisable/fullBarDisable_28.png"), barOf(9));
    EXPECT_EQ(picture("resources/sprites/pauseMenu/miniBar/miniBar_9.png"), menu->miniBar->sprite->texture)
        << "6 of 10 in 16 steps is 9.6, shown as 9";
    EXPECT_EQ(menu->slots[1].power, nullptr) << "locked slots get no icon";

    auto* icon9 = pause->getEntityManager().getComponent<Transform>(menu->slots[9].entity);
    // The bar sits at a fixed offset of (0.064, 0.035) from its icon.
    EXPECT_FLOAT_EQ(icon9->posX, 0.527f);
    EXPECT_FLOAT_EQ(icon9->posY, 0.468f);
    EXPECT_FLOAT_EQ(menu->slots[9].power->barTransform->posX, 0.527f + 0.064f);
    EXPECT_FLOAT_EQ(menu->slots[9].power->barTransform->posY, 0.468f + 0.035f);

    // Entity count before the moves. It must stay the same, so swapping pictures never spawns
    // another bar.
    const std::size_t entities = pause->getEntityManager().getEntities().size();
    key(SDL_SCANCODE_D);
    EXPECT_EQ(menu->cursorRow, 4);
    EXPECT_EQ(menu->cursorColumn, 1);
    EXPECT_EQ(picture("resources/sprites/pauseMenu/powerUpsDisabled/powerUpsDisabled_0.png"), iconOf(0));
    EXPECT_EQ(picture("resources/sprites/pauseMenu/powerUpsActivated/powerUpsActivated_9.png"), iconOf(9));
    EXPECT_EQ(picture("resources/sprites/pauseMenu/fullBarDisable/fullBarDisable_28.png"), barOf(0));
    EXPECT_EQ(picture("resources/sprites/pauseMenu/fullBar/fullBar_28.png"), barOf(9));
    // The keys alternate A, D, A, D, A, D, so the cursor ends back on slot 9.
    for (int i = 0; i < 6; ++i) key(i % 2 ? SDL_SCANCODE_D : SDL_SCANCODE_A);
    EXPECT_EQ(menu->cursorRow * 2 + menu->cursorColumn, 9);
    EXPECT_EQ(pause->getEntityManager().getEntities().size(), entities) << "each icon keeps its one bar";
}

TEST_F(PauseMenuTest, EscapeResumesTheLevelOnlyThroughAnOpenGate) {
    Scene* level = emptyScene("levels/testLevel");
    open();
    level->deactivate();
    PauseMenuComponent::levelName = "levels/testLevel";
    menu->canMove = false;  // as the hero leaves it after pausing with Escape

    // With the gate shut, a held Escape changes nothing for three frames. After a release, one
    // frame reopens the gate, and the next press resumes the level and hides the pause scene.
    hold(SDL_SCANCODE_ESCAPE);
    frames(3);
    EXPECT_TRUE(pause->isActive());
    EXPECT_FALSE(level->isActive());

    release(SDL_SCANCODE_ESCAPE);
    frames(1);
    hold(SDL_SCANCODE_ESCAPE);
    frames(1);
    EXPECT_FALSE(pause->isActive());
    EXPECT_TRUE(level->isActive());
}

TEST_F(PauseMenuTest, EscapeWithTheLevelGoneOnlyClosesThePauseScreen) {
    open();
    // No scene of this name is loaded, so Escape only hides the pause scene and prints a warning.
    PauseMenuComponent::levelName = "levels/removedLevel";
    testing::internal::CaptureStdout();
    hold(SDL_SCANCODE_ESCAPE);
    frames(1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(pause->isActive());
    EXPECT_NE(out.find("[WARNING] Pause: the level scene 'levels/removedLevel' is not loaded"), std::string::npos)
        << out;
}

TEST_F(PauseMenuTest, DrawsThePanelIconsBarsAndNumber) {
    open();
    draw(pause, "pauseMenu");
    // The selected icon's bar is drawn to the right of the icon, inside the left panel.
    const int barX = static_cast<int>(800 * (0.183f + 0.064f)) + 20;
    const int barY = static_cast<int>(600 * (0.184f + 0.035f)) + 4;
    // The bar point works out to (217, 135), from 800 * 0.247 = 197.6 → 197 + 20 and 600 * 0.219 =
    // 131.4 → 131 + 4. It is compared with the point 20 px above it.
    EXPECT_NE(canvas.pixel(barX, barY), canvas.pixel(barX, barY - 20)) << "a bar is drawn over the panel";
}

TEST_F(PauseMenuTest, StartingAgainReusesTheSpawnedIcons) {
    open();
    const std::size_t entities = pause->getEntityManager().getEntities().size();
    pause->start();  // the start-up scenes are started twice
    pause->activate();
    EXPECT_EQ(pause->getEntityManager().getEntities().size(), entities);

    key(SDL_SCANCODE_D);
    draw(pause, "pauseMenu-moved");
    // Slot 0 is only available now: no corner marks of a selected icon below it.
    const int x = static_cast<int>(800 * 0.183f), y = static_cast<int>(600 * 0.184f);
    // The corner point is (146, 110). It must match the pixel 6 px to its left now that D has
    // moved the selection off slot 0.
    EXPECT_EQ(canvas.pixel(x, y), canvas.pixel(x - 6, y)) << "the panel shows at the icon's corner";
}
