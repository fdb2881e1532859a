/*
 * Drives the title menu through MenuHarness, building a fresh title scene per case and feeding it
 * frames of held keys, then reading the component's selection, cursor and shot transforms and the
 * fader's requested scenes. The cases show the three entries wrap, and a move closes a gate that
 * only a frame with no keys held reopens, with Space able to confirm only while the gate is open.
 * Other tests check that start() throws a runtime_error naming the missing component, that the
 * selected entry is drawn in white, and that options and back returns a fresh title.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EntityManager.h"
#include "Scene.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "game/ui/MenuHarness.h"
#include "ui/BulletMainMenuComponent.h"
#include "ui/MainMenuComponent.h"
#include "ui/OptionsMenuComponent.h"
#include "ui/RovanMainMenuComponent.h"

namespace {

constexpr SDL_Scancode W = SDL_SCANCODE_W;
constexpr SDL_Scancode S = SDL_SCANCODE_S;
constexpr SDL_Scancode SPACE = SDL_SCANCODE_SPACE;
// Same frame length as the harness's default dt, so flight steps below can be worked out from it.
constexpr float DT = 1.0f / 60.0f;

class MainMenuTest : public testing::Test {
protected:
    // Audio is opened once for the whole suite and closed after it, so every harness built in
    // these tests shares it.
    static void SetUpTestSuite() { MenuHarness::openAudio(); }
    static void TearDownTestSuite() { MenuHarness::closeAudio(); }

    // The title scene after its first frame.
    static std::unique_ptr<MenuHarness> titleScreen() {
        auto menu = std::make_unique<MenuHarness>("mainMenu");
        menu->load();
        return menu;
    }
};

}  // namespace

TEST_F(MainMenuTest, WAndSMoveOncePerPressAndWrap) {
    // frames holds one set of held keys per frame after the first; selected is the expected index,
    // where 0 starts the game, 1 is options and 2 is exit.
    struct Case {
        std::string what;
        std::vector<std::set<SDL_Scancode>> frames;
        int selected;
    };
    // Traced: W on 0 wraps to 2; W, empty, S gives 2 then the gate reopens and S wraps to 0; W
    // then W+S keeps 2 because W was never let go; S, Space, S+Space stays at 1 because the held
    // Space keeps the gate shut.
    const std::vector<Case> cases = {
        {"W on the first entry selects exit", {{W}}, 2},
        {"S twice, released between", {{S}, {}, {S}}, 2},
        {"S on exit wraps to game start", {{W}, {}, {S}}, 0},
        {"holding W moves once", {{W}, {W}, {W}, {W}}, 2},
        {"S while W is still held does nothing", {{W}, {W, S}, {S}}, 2},
        {"W and S in the same frame: only W", {{W, S}}, 2},
        {"a held Space keeps the gate shut", {{S}, {SPACE}, {S, SPACE}}, 1},
        {"after all keys are up W moves again", {{W}, {W}, {}, {W}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto run = titleScreen();
        // A raw pointer into the harness's scene; it stays valid only while run is alive.
        auto* m = run->component<MainMenuComponent>();
        for (const auto& held : c.frames) run->frame(held);
        EXPECT_EQ(m->selected, c.selected);
        // cursorPositions holds an (x, y) pair per entry, and the cursor must sit exactly on the
        // pair of the selected one.
        EXPECT_FLOAT_EQ(m->cursorTransform->posX, m->cursorPositions[c.selected].first);
        EXPECT_FLOAT_EQ(m->cursorTransform->posY, m->cursorPositions[c.selected].second);
        EXPECT_FALSE(run->fader()->transitioning) << "moving never confirms";
    }
}

TEST_F(MainMenuTest, SpaceAsksTheFaderForTheEntrysScene) {
    struct Case {
        std::vector<std::set<SDL_Scancode>> before;
        int selected;
        std::string scene;
    };
    const std::vector<Case> cases = {
        {{}, 0, "levelSelectorMenu"},
        {{{S}, {}}, 1, "optionsMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        auto run = titleScreen();
        auto* m = run->component<MainMenuComponent>();
        // For options, S moves to 1 and the empty frame reopens the gate, so the Space frame can
        // confirm.
        for (const auto& held : c.before) run->frame(held);
        ASSERT_EQ(m->selected, c.selected);
        run->frame({SPACE});
        EXPECT_TRUE(run->fader()->transitioning);
        EXPECT_EQ(run->fader()->sceneToLoad, c.scene);
        // The fader is asked to drop the title scene as it brings in the chosen one.
        EXPECT_EQ(run->fader()->sceneToRemove, "mainMenu");
        EXPECT_TRUE(m->canMove) << "a confirm leaves the gate open";
    }
}

TEST_F(MainMenuTest, SpaceInTheFrameOfAMoveDoesNotConfirm) {
    auto run = titleScreen();
    MenuHarness& menu = *run;
    auto* title = menu.component<MainMenuComponent>();
    // The move closes the gate in the same frame, so the Space beside it is not taken as a
    // confirm.
    menu.frame({S, SPACE});
    EXPECT_EQ(title->selected, 1);
    EXPECT_FALSE(menu.fader()->transitioning);
}

TEST_F(MainMenuTest, ConfirmFiresTheShotFromTheSelectedEntry) {
    auto run = titleScreen();
    MenuHarness& menu = *run;
    auto* title = menu.component<MainMenuComponent>();
    for (int i = 0; i < 30; ++i) menu.frame({});  // the shot has run into its flight, out of view
    // After thirty idle frames the shot is already flying, so the confirm below must visibly move
    // it back.
    ASSERT_EQ(title->shotAnimator->currentState(), "movShoot");
    EXPECT_GT(title->shotTransform->posX, 1.0f);

    // S moves to options, the empty frame reopens the gate, and Space confirms from entry 1.
    menu.frame({S});
    menu.frame({});
    menu.frame({SPACE});
    const auto [startX, startY] = title->shotPositions[1];
    EXPECT_FLOAT_EQ(title->shotTransform->posY, startY);
    // Worked: the confirm places the shot at shotPositions[1] and the same frame adds one step of
    // 0.4 * (1/60), about 0.0067.
    EXPECT_NEAR(title->shotTransform->posX, startX + 0.4f * DT, 1e-5f) << "placed, then one flight step";
    EXPECT_TRUE(title->cursorAnimator->getBool("isShooting"));

    menu.frame({SPACE});  // held: put back at the start again, the repeated request is ignored
    EXPECT_NEAR(title->shotTransform->posX, startX + 0.4f * DT, 1e-5f);
    EXPECT_EQ(title->cursorAnimator->currentState(), "shoot");
    EXPECT_EQ(menu.fader()->sceneToLoad, "optionsMenu");

    menu.frame({});
    menu.frame({});
    // Frames 188 and 194 each leave the shot one step from its start, and two more frames add two
    // steps, giving startX + 3 * 0.4 / 60 = startX + 0.02.
    EXPECT_NEAR(title->shotTransform->posX, startX + 3 * 0.4f * DT, 1e-5f) << "flies right at 0.4 views per second";
}

TEST_F(MainMenuTest, StartReportsAMissingPartOfAMarkedEntity) {
    // Scene files cannot build a marker without its Transform, sprite and
    // animator (the loaders refuse), but code-built entities can.
    struct Case {
        bool transform, sprite;
        std::string message;
    };
    // Each case adds one more component, and the messages show the order start() checks them in:
    // Transform, then SpriteRenderer, then AnimatorComponent.
    const std::vector<Case> cases = {
        {false, false, "RovanMainMenuComponent requires a Transform component"},
        {true, false, "RovanMainMenuComponent requires a SpriteRenderer component"},
        {true, true, "RovanMainMenuComponent requires a AnimatorComponent component"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Scene scene("bare");
        EntityManager& store = scene.getEntityManager();
        const EntityId id = store.createEntity();
        auto* transform = new Transform();
        if (c.transform) store.addComponent(id, typeid(Transform), transform);
        else delete transform;
        if (c.sprite) store.addComponent(id, typeid(SpriteRenderer), new SpriteRenderer(SpriteRendererParameters()));
        store.addComponent(id, typeid(RovanMainMenuComponent),
                           new RovanMainMenuComponent(RovanMainMenuComponentParameters(nullptr)));
        // Built straight over the store, outside any scene, so start() finds the marked entity
        // through that store alone.
        MainMenuComponent bare(MainMenuComponentParameters(nullptr, &store));
        try {
            bare.start();
            // Reached only when start() returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(MainMenuTest, ScenesMissingAPartFailWithItsName) {
    auto run = titleScreen();
    MenuHarness& menu = *run;
    const std::string camera = R"({"components":{"Transform":{},"Camera":{}}})";
    // Full cursor and shot entities with Transform, sprite and animator, so each case can leave
    // out exactly one piece.
    const std::string cursor =
        R"({"components":{"Transform":{},"Sprite":{"texturePath":"sprites/menu/title/cursorIdle/00.png"},)"
        R"("Animator":{"states":{"idle":{"folder":"sprites/menu/title/cursorIdle"}}},"RovanMainMenu":{}}})";
    const std::string shot =
        R"({"components":{"Transform":{},"Sprite":{"texturePath":"sprites/menu/title/shotFly/00.png"},)"
        R"("Animator":{"states":{"movShoot":{"folder":"sprites/menu/title/shotFly"}}},"BulletMainMenu":{}}})";
    const std::string menuEntity = R"({"components":{"MainMenu":{}}})";
    struct Case {
        std::vector<std::string> entities;
        std::string message;
    };
    // The first case lists the menu entity before the camera entity and lacks the cursor and shot;
    // the two marker cases lack an animator; the last two lack the cursor or the shot.
    const std::vector<Case> cases = {
        {{menuEntity, camera}, "MainMenuComponent requires a Camera component"},
        {{camera, R"({"components":{"Transform":{},"RovanMainMenu":{}}})"},
         "RovanMainMenuComponent requires a AnimatorComponent component"},
        {{camera, R"({"components":{"Transform":{},"BulletMainMenu":{}}})"},
         "BulletMainMenuComponent requires a AnimatorComponent component"},
        {{camera, shot, menuEntity}, "MainMenuComponent requires a RovanMainMenuComponent component"},
        {{camera, cursor, menuEntity}, "MainMenuComponent requires a BulletMainMenuComponent component"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string list;
        // Joins the snippets with commas and none before the first, giving a valid JSON array
        // body.
        for (const auto& e : c.entities) list += (list.empty() ? "" : ",") + e;
        // Each case overwrites the same scene file, so only that case's entities are loaded.
        menu.dir.write("resources/scenes/broken.scene", R"({"name":"broken","entities":[)" + list + "]}");
        try {
            // The unique_ptr frees the scene even when start() throws.
            std::unique_ptr<Scene> scene(Scene::loadFromFile("resources/scenes/broken.scene"));
            scene->start();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(MainMenuTest, DrawsTheEntriesWithTheSelectedOneHighlighted) {
    auto run = titleScreen();
    MenuHarness& menu = *run;
    // The selected font's top glyph row is pure white; the title picture has
    // white only among the stars, above the entries.
    auto whiteInRow = [&](int entry) {
        // Entry rows start at 70%, 75% and 80% of the 600-pixel height: 420, 450 and 480, each
        // checked over 28 rows and x from 240 to 599.
        const int top = static_cast<int>(600 * (0.7f + 0.05f * entry));
        int count = 0;
        for (int y = top; y < top + 28; ++y)
            for (int x = 240; x < 600; ++x) count += menu.canvas.pixel(x, y) == Rgba{255, 255, 255, 255};
        return count;
    };
    // The picture is saved for inspection only; the assertions read the canvas.
    menu.snapshot("/tmp/rovan-mainMenu.png");
    EXPECT_GT(whiteInRow(0), 0);
    EXPECT_EQ(whiteInRow(1) + whiteInRow(2), 0);

    menu.frame({S});
    menu.frame({});
    menu.snapshot("/tmp/rovan-mainMenu-option.png");
    EXPECT_GT(whiteInRow(1), 0);
    EXPECT_EQ(whiteInRow(0) + whiteInRow(2), 0);

    // The shot in flight, drawn without the fader that starts covering the screen.
    for (int i = 0; i < 12; ++i) menu.frame({});
    menu.frame({SPACE});
    for (int i = 0; i < 4; ++i) menu.frame({});
    menu.canvas.clear(Rgba{0, 0, 0, 255});
    // Only the title scene is rendered here, not every scene as in snapshot().
    menu.scenes.getScene("mainMenu")->render(menu.canvas.renderer);
    SDL_RenderFlush(menu.canvas.renderer);
    // Nothing is asserted on this picture; it is only written out.
    IMG_SavePNG(menu.canvas.surface, "/tmp/rovan-mainMenu-shot.png");
}

TEST_F(MainMenuTest, OptionModeAndBackThroughTheFader) {
    auto run = titleScreen();
    MenuHarness& menu = *run;
    // Runs at most 120 idle frames, stopping early once done holds, and reports the final check.
    auto framesUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 120 && !done(); ++i) menu.frame({});
        return done();
    };
    // Settled means the fade has ended and the fader's sprite is fully transparent again.
    auto settled = [&] { return !menu.fader()->transitioning && menu.fader()->sprite->alpha == 0; };

    menu.frame({S});
    menu.frame({});
    menu.frame({SPACE});
    ASSERT_TRUE(framesUntil(settled));
    EXPECT_FALSE(menu.scenes.isSceneLoaded("mainMenu"));
    auto* options = menu.component<OptionsMenuComponent>("optionsMenu");
    ASSERT_NE(options, nullptr);

    // The exit row is chosen by assignment rather than by walking to it with keys.
    options->selected = OptionsMenuComponent::EXIT_ROW;
    // Space is given both as a held key and as a key-down event, as a real press produces.
    menu.frame({SPACE}, SPACE);
    ASSERT_TRUE(framesUntil(settled));
    EXPECT_FALSE(menu.scenes.isSceneLoaded("optionsMenu"));
    auto* title = menu.component<MainMenuComponent>();
    ASSERT_NE(title, nullptr);
    // The title was left with options selected, so 0 here shows a newly built menu.
    EXPECT_EQ(title->selected, 0) << "the title comes back fresh";
    EXPECT_TRUE(title->canMove);
}
