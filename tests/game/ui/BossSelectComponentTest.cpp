/*
 * Tests the level selector scene's BossSelectComponent by pressing keys and checking its cursor
 * grid, tab modes, pictures, boss confirmation and the fade it asks RovanLevelsManager for. Every
 * fixture test loads "loading_scene" and then "levelSelectorMenu", runs one frame, and keeps the
 * component and the manager singleton. Each move sets the cursor fields directly and then presses
 * one key, with a frame run while it is down. The last test loads edited copies of the shipped
 * scene file and checks the error that start throws when a needed component is missing.
 */
#include <gtest/gtest.h>

#include "MenuScenes.h"
#include "Transform.h"
#include "player/RovanLevelsManager.h"
#include "ui/BossMenuComponent.h"
#include "ui/BossSelectComponent.h"

namespace {

// The selector scene gets one frame before the component is looked up, so every test starts from a
// component that has already been updated.
class BossSelectTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        load("loading_scene");
        screen = load("levelSelectorMenu");
        frames(1);
        // Asserting here stops every test at once if the scene file lacks the component.
        select = find<BossSelectComponent>(screen);
        ASSERT_TRUE(select);
        // A singleton, so its transitioning and sceneToLoad values carry over from one case to the
        // next unless a test resets them.
        fader = RovanLevelsManager::getInstance();
    }

    void key(SDL_Scancode k) {
        // One frame runs while the key is down, so each press gives the component a single update
        // that sees the key.
        press(k, [this] { frames(1); });
    }
    // Only the indices change and no frame runs, so the component sees the new cell on the next
    // key it handles.
    void placeCursor(int row, int column) {
        select->cursorRow = row;
        select->cursorColumn = column;
    }
    // The tests compare texture pointers, so the same path has to give back the same texture.
    SDL_Texture* menuArt(const std::string& path) { return picture("resources/sprites/menu/" + path); }

    Scene* screen = nullptr;
    std::shared_ptr<BossSelectComponent> select;
    RovanLevelsManager* fader = nullptr;
};

}  // namespace

// The grid is 4 by 4 and its four middle cells act as one. Down from (1,1) lands on (3,1), and
// right from (1,1) lands on (1,3). Entering the centre keeps the entry cell's indices, so (1,0)
// with D gives (1,1). Keys at an edge leave the cursor where it is.
TEST_F(BossSelectTest, CursorWalksTheGridWithTheCentreAsOneCell) {
    const struct {
        int fromRow, fromColumn;
        SDL_Scancode key;
        int toRow, toColumn;
    } cases[] = {
        {0, 0, SDL_SCANCODE_D, 0, 1}, {0, 2, SDL_SCANCODE_D, 0, 3}, {0, 3, SDL_SCANCODE_D, 0, 3},
        {0, 0, SDL_SCANCODE_A, 0, 0}, {0, 0, SDL_SCANCODE_W, 0, 0}, {3, 3, SDL_SCANCODE_S, 3, 3},
        {0, 1, SDL_SCANCODE_S, 1, 1}, {1, 1, SDL_SCANCODE_S, 3, 1}, {1, 0, SDL_SCANCODE_D, 1, 1},
        {1, 1, SDL_SCANCODE_D, 1, 3}, {2, 3, SDL_SCANCODE_A, 2, 2}, {2, 2, SDL_SCANCODE_A, 2, 0},
        {3, 2, SDL_SCANCODE_W, 2, 2}, {2, 2, SDL_SCANCODE_W, 0, 2}, {3, 0, SDL_SCANCODE_D, 3, 1},
    };
    Transform* cursor = select->selectorTransform;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.fromRow << "," << c.fromColumn << ") key " << c.key);
        placeCursor(c.fromRow, c.fromColumn);
        key(c.key);
        EXPECT_EQ(select->cursorRow, c.toRow);
        EXPECT_EQ(select->cursorColumn, c.toColumn);
        // A move that goes nowhere has only its indices checked.
        if (c.toRow == c.fromRow && c.toColumn == c.fromColumn) continue;
        // Any of the four middle cells puts the selector on the one large centre frame.
        const bool centre = (c.toRow == 1 || c.toRow == 2) && (c.toColumn == 1 || c.toColumn == 2);
        // An outer cell uses its column's x and its row's y, so (0,3) gives (0.67, 0.09) at size
        // 2.66. The centre is always at (0.355, 0.3) at size 5.5.
        const float x[] = {0.19f, 0.35f, 0.51f, 0.67f}, y[] = {0.09f, 0.3f, 0.51f, 0.72f};
        EXPECT_FLOAT_EQ(cursor->posX, centre ? 0.355f : x[c.toColumn]);
        EXPECT_FLOAT_EQ(cursor->posY, centre ? 0.3f : y[c.toRow]);
        EXPECT_FLOAT_EQ(cursor->sizeX, centre ? 5.5f : 2.66f);
        EXPECT_FLOAT_EQ(cursor->sizeY, centre ? 5.5f : 2.66f);
    }
}

TEST_F(BossSelectTest, OneMovePerPressInTheOrderADWS) {
    // S and D are held from (0,0) at once. The keys are checked in the order A, D, W, S, so D wins
    // and the cursor moves to (0,1).
    hold(SDL_SCANCODE_S);
    hold(SDL_SCANCODE_D);
    // Three frames with both keys held still give one move.
    frames(3);
    EXPECT_EQ(select->cursorRow, 0);
    EXPECT_EQ(select->cursorColumn, 1) << "D goes before S, and a held key moves once";
    release(SDL_SCANCODE_D);
    frames(1);
    EXPECT_EQ(select->cursorRow, 0) << "S still held keeps the gate shut";
    // Only after every key is up and a frame has run does the next S move the cursor, from row 0
    // to row 1.
    release(SDL_SCANCODE_S);
    frames(1);
    key(SDL_SCANCODE_S);
    EXPECT_EQ(select->cursorRow, 1);
}

// Space on a corner tab cell switches mode: (0,3) gives map, (0,0) gives stage and (3,0) gives
// spec. The active tab shows frame _1 and the others show _0.
TEST_F(BossSelectTest, TabsSwitchModesAndTheCentrePictureFollowsTheCursor) {
    SpriteRenderer* background = select->backgroundSprite;
    Transform* point = select->pointTransform;

    placeCursor(0, 3);
    key(SDL_SCANCODE_SPACE);
    EXPECT_EQ(select->mode, BossSelectComponent::kModeMap);
    EXPECT_EQ(select->mapTabSprite->texture, menuArt("menuMap/menuMap_1.png"));
    EXPECT_EQ(select->stageTabSprite->texture, menuArt("menuStage/menuStage_0.png"));
    EXPECT_EQ(background->texture, menuArt("menuMapBg/menuMapBg_0.png"));
    // In map mode the point marker goes to the boss's place on the map.
    key(SDL_SCANCODE_S);  // (1,3): boss 3
    EXPECT_FLOAT_EQ(point->posX, 0.39f);
    EXPECT_FLOAT_EQ(point->posY, 0.56f);
    // The centre sends the marker to (0.2, 0.2), while the map background stays frame 0 whatever
    // the cell.
    key(SDL_SCANCODE_A);  // the centre
    EXPECT_FLOAT_EQ(point->posX, 0.2f);
    EXPECT_FLOAT_EQ(point->posY, 0.2f);
    EXPECT_EQ(background->texture, menuArt("menuMapBg/menuMapBg_0.png")) << "the map stays";

    placeCursor(0, 0);
    key(SDL_SCANCODE_SPACE);
    EXPECT_EQ(select->mode, BossSelectComponent::kModeStage);
    EXPECT_EQ(select->mapTabSprite->texture, menuArt("menuMap/menuMap_0.png"));
    EXPECT_EQ(select->stageTabSprite->texture, menuArt("menuStage/menuStage_1.png"));
    EXPECT_EQ(background->texture, menuArt("menuStageBg/menuStageBg_0.png"));
    // In stage mode the background shows the picture of the boss under the cursor.
    key(SDL_SCANCODE_D);
    key(SDL_SCANCODE_D);  // (0,2): boss 1
    EXPECT_EQ(background->texture, menuArt("menuStageBg/menuStageBg_1.png"));
    key(SDL_SCANCODE_S);  // the centre keeps the last boss's picture
    EXPECT_EQ(background->texture, menuArt("menuStageBg/menuStageBg_1.png"));

    placeCursor(3, 0);
    key(SDL_SCANCODE_SPACE);
    EXPECT_EQ(select->mode, BossSelectComponent::kModeSpec);
    EXPECT_EQ(select->specTabSprite->texture, menuArt("menuSpec/menuSpec_1.png"));
    EXPECT_EQ(select->stageTabSprite->texture, menuArt("menuStage/menuStage_0.png"));
    EXPECT_EQ(background->texture, menuArt("menuSpecBg/menuSpecBg_0.png"));
    // In spec mode the background uses the boss number too, so boss 6 shows menuSpecBg_6.
    key(SDL_SCANCODE_D);  // (3,1): boss 6
    EXPECT_EQ(background->texture, menuArt("menuSpecBg/menuSpecBg_6.png"));
}

// Only (0,2) as boss 1 and (1,3) as boss 3 confirm. Every other listed cell, the centre included,
// leaves BossSeleccionado at 0 and starts no fade.
TEST_F(BossSelectTest, SpaceConfirmsOnlyThePlayableBosses) {
    const struct {
        int row, column;
        bool confirms;
        int boss;
    } cases[] = {
        {0, 2, true, 1}, {1, 3, true, 3}, {0, 1, false, 0}, {2, 0, false, 0},
        {3, 2, false, 0}, {1, 1, false, 0}, {2, 2, false, 0}, {3, 3, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell (" << c.row << "," << c.column << ")");
        // The static selection and the fader fields are reset for each case, because they would
        // otherwise keep the last case's values.
        BossMenuComponent::BossSeleccionado = 0;
        fader->transitioning = false;
        fader->sceneToLoad.clear();
        placeCursor(c.row, c.column);
        const int mode = select->mode;
        // One direct update with Space held tests the component alone, without the rest of the
        // scene reacting to the key.
        hold(SDL_SCANCODE_SPACE);
        select->update(kDt);
        release(SDL_SCANCODE_SPACE);
        EXPECT_EQ(fader->transitioning, c.confirms);
        EXPECT_EQ(BossMenuComponent::BossSeleccionado, c.boss);
        // No listed cell, confirming or not, changes the mode.
        EXPECT_EQ(select->mode, mode);
        if (c.confirms) {
            EXPECT_EQ(fader->sceneToLoad, "bossSelectMenu");
            EXPECT_EQ(fader->sceneToRemove, "levelSelectorMenu");
            EXPECT_FLOAT_EQ(fader->fadeSpeed, 2550.0f);
        }
    }
}

TEST_F(BossSelectTest, ConfirmingFadesOverToTheBossIntro) {
    load("bossSelectMenu");  // the file the fader will load
    // The scene is removed after loading, so finding it loaded after the fade shows that the fader
    // brought it back.
    scenes.removeScene("bossSelectMenu");
    frames(1);
    placeCursor(1, 3);
    key(SDL_SCANCODE_SPACE);
    frames(10);
    EXPECT_TRUE(scenes.isSceneLoaded("bossSelectMenu"));
    EXPECT_FALSE(scenes.isSceneLoaded("levelSelectorMenu"));
    EXPECT_EQ(BossMenuComponent::BossSeleccionado, 3);
}

TEST_F(BossSelectTest, DrawsTheGrid) {
    draw(screen, "levelSelectorMenu");
    // A portrait cell and the centre picture are drawn over the starfield.
    const Rgba star = canvas.pixel(40, 300);
    // The two probes fall inside the top portrait and the centre picture in an 800 by 600 frame:
    // (0.35*800+64, 0.09*600+64) is (344, 118), and (0.355*800+132, 0.3*600+132) is (416, 312).
    EXPECT_NE(canvas.pixel(static_cast<int>(0.35f * 800) + 64, static_cast<int>(0.09f * 600) + 64), star);
    EXPECT_NE(canvas.pixel(static_cast<int>(0.355f * 800) + 132, static_cast<int>(0.3f * 600) + 132), star);
    // This switches to map mode and moves to boss 3, then runs five frames before the second
    // drawing.
    placeCursor(0, 3);
    key(SDL_SCANCODE_SPACE);
    key(SDL_SCANCODE_S);
    frames(5);
    draw(screen, "levelSelectorMenu-map");
}

// Uses the base fixture, because each case loads its own broken copy of the selector scene instead
// of the shipped one.
TEST_F(MenuSceneTest, StageSelectNamesWhatItsSceneLacks) {
    const struct {
        const char* drop;
        const char* message;
    } cases[] = {
        {"SelectorMenu", "BossSelectComponent requires a SelectorMenuComponent component"},
        {"MapBgMenu", "BossSelectComponent requires a MapBgMenuComponent component"},
        {"StageMenu", "BossSelectComponent requires a StageMenuComponent component"},
    };
    std::ifstream in(std::string(ROVAN_SOURCE_DIR) + "/resources/scenes/levelSelectorMenu.scene");
    const auto shipped = nlohmann::ordered_json::parse(in);
    for (const auto& c : cases) {
        auto document = shipped;
        // Erasing a key that an entity lacks does nothing, so only the named component disappears
        // from the scene.
        for (auto& entity : document["entities"]) entity["components"].erase(c.drop);
        // Each case gets its own scene name and file, so no case reuses a scene an earlier case
        // loaded.
        document["name"] = std::string("broken") + c.drop;
        dir.write("resources/scenes/broken" + std::string(c.drop) + ".scene", document.dump());
        scenes.addScene(document["name"]);
        try {
            // The error is expected from start, not from loading. If start returns normally, the
            // case is marked as failed.
            find<BossSelectComponent>(scenes.getScene(document["name"]))->start();
            ADD_FAILURE() << "started without " << c.drop;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
