#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "AudioManager.h"
#include "EditorScene.h"
#include "InputManager.h"
#include "Scene.h"
#include "SceneManager.h"
#include "Transform.h"
#include "physics/Collider.h"
#include "SceneSnapshot.h"
#include "support/DataSandbox.h"
#include "ui/CameraDebugController.h"

namespace {

using nlohmann::ordered_json;

TEST(EditorScene, AcceptsOnlyNamesInsideTheSceneFolder) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {{"levels/frostling", true}, {"levels/tuskar", true}, {"mainMenu", true},
                          {"a_b-c/d1", true},         {"", false},             {"../secret", false},
                          {"levels/../x", false},     {"/etc/passwd", false},  {"levels//x", false},
                          {"levels/", false},         {"a b", false},          {"x;rm", false}};
    for (const Case& c : cases) EXPECT_EQ(EditorScene::validName(c.name), c.valid) << c.name;
}

TEST(EditorScene, TheEditorTakesTheLevelCamerasPlace) {
    const auto level = ordered_json::parse(R"({"name": "levels/x", "entities": [
        {"prefab": "rovan", "posX": 5},
        {"components": {"Transform": {"posX": 224, "posY": -716}, "Camera": {"zoom": 1},
                        "RovanCamera": {"minX": 1}}},
        {"components": {"Transform": {}, "Camera": {}, "RovanCamera": {}}},
        {"components": {"GlaciorManager": {}}}, {"components": {"Transform": {}, "PyrodonManager": {}}}]})");
    const auto edited = EditorScene::build(level);
    EXPECT_EQ(edited["name"], "levels/x");
    ASSERT_EQ(edited["entities"].size(), 6u);
    EXPECT_EQ(edited["entities"][0], level["entities"][0]);
    const auto& camera = edited["entities"][1]["components"];
    std::vector<std::string> keys;
    for (const auto& [key, value] : camera.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Transform", "Camera", "CDC"}));
    EXPECT_EQ(edited["entities"][2], level["entities"][2]);  // only the first camera

    // The stage managers would refuse a level without its level camera.
    EXPECT_EQ(edited["entities"][3]["components"], ordered_json::object());
    EXPECT_EQ(edited["entities"][4]["components"], ordered_json::parse(R"({"Transform": {}})"));

    const auto& probe = edited["entities"][5]["components"];
    EXPECT_TRUE(probe.contains("CDP"));
    EXPECT_EQ(probe["Transform"]["posX"], 224.0);
    EXPECT_EQ(probe["Transform"]["posY"], -766.0);  // its ray hangs across the view's centre
}

TEST(EditorScene, ASceneWithoutACameraIsRefused) {
    for (const char* text : {R"({"name": "x"})", R"({"name": "x", "entities": [{"components": {"Transform": {}}}]})",
                             R"({"name": "x", "entities": [{"components": {"Camera": {}}}]})"})
        EXPECT_THROW(EditorScene::build(ordered_json::parse(text)), std::runtime_error) << text;
}

// Boxes the editor has made in the scene of `editor`.
int boxesIn(const CameraDebugController& editor) {
    int boxes = 0;
    for (const EntityId id : editor.manager->getEntities())
        if (const auto* collider = editor.manager->getComponent<Collider>(id))
            boxes += collider->tag == CameraDebugController::boxTag;
    return boxes;
}

// Keeps the loaders' log lines off the test's output, and gives it back even
// when a load throws, so that the failure can be read.
struct QuietStdout {
    QuietStdout() { testing::internal::CaptureStdout(); }
    ~QuietStdout() { testing::internal::GetCapturedStdout(); }
};

// A left click at (x, y) in the window, seen by the next frame.
void click(int x, int y) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = x;
    motion.motion.y = y;
    InputManager::handleEvents(motion);
    InputManager::setMouseButtonForTest(1, true);
}

// The edited ice stage run by the scene manager as the launcher runs it. A
// long frame is simulated in several steps (an odd and an even number here);
// the click in it must give one corner and no box, and the save keys held
// through it one write a frame.
TEST(EditorScene, ALongFrameTakesAClickOnceAndSavesOnce) {
    DataSandbox sandbox;
    const std::string level = "resources/scenes/levels/frostling.scene";
    sandbox.put(level, EditorScene::build(ordered_json::parse(DataSandbox::shippedText(level))).dump());
    InputManager::resetForTest();
    AudioManager::resetInstance();
    constexpr float kLongFrame = 0.2f;
    {
        testing::internal::CaptureStdout();  // loaders log every component
        SceneSnapshot run;
        run.load("loading_scene");
        run.load("levels/frostling");
        testing::internal::GetCapturedStdout();
        std::shared_ptr<CameraDebugController> editor;
        run.scenes().getScene("levels/frostling")->getEntityManager().findComponent(editor);
        ASSERT_TRUE(editor);

        for (const float frame : {0.17f, kLongFrame}) {  // 9 and 10 steps
            SCOPED_TRACE(frame);
            click(300, 200);
            run.run(1, frame);
            EXPECT_TRUE(editor->firstCorner) << "the click was not seen, or made boxes";
            EXPECT_FALSE(editor->secondCorner);
            EXPECT_EQ(boxesIn(*editor), 0) << "the click was seen in more than one step";
            editor->firstCorner.reset();
        }

        InputManager::setKeyStateForTest(SDL_SCANCODE_LSHIFT, true);
        InputManager::setKeyStateForTest(SDL_SCANCODE_SPACE, true);
        constexpr int kFrames = 3;
        testing::internal::CaptureStdout();
        run.run(kFrames, kLongFrame);
        const std::string out = testing::internal::GetCapturedStdout();
        int saves = 0;
        const std::string saved = "Entities saved to entities.json";
        for (auto at = out.find(saved); at != std::string::npos; at = out.find(saved, at + 1)) ++saves;
        EXPECT_EQ(saves, kFrames) << "once in each frame while both keys stay held";
    }
    InputManager::resetForTest();
    AudioManager::resetInstance();
}

// The fire stage opens in the editor with pieces as long as the project's
// tools make them: the level script's long floor at 12,000 px and a box drawn
// 12,000 px wide in the editor, saved and pasted into the level. A length no
// level needs fails the load naming the level's file, the one to mend.
TEST(EditorScene, TheFireStageTakesPiecesAsLongAsTheToolsMakeThem) {
    DataSandbox sandbox;
    InputManager::resetForTest();
    AudioManager::resetInstance();
    const std::string level = "resources/scenes/levels/tuskar.scene";
    ordered_json stage = ordered_json::parse(DataSandbox::shippedText(level));
    std::size_t floor = 0;
    const auto isTheLongFloor = [](const ordered_json& entity) {
        const auto components = entity.find("components");
        if (components == entity.end() || !components->contains("Collider")) return false;
        return components->at("Collider").value("scaleX", 0.0) == 7104.0;
    };
    while (floor < stage["entities"].size() && !isTheLongFloor(stage["entities"][floor])) ++floor;
    ASSERT_LT(floor, stage["entities"].size()) << "the fire stage has no 7104 px floor";
    stage["entities"][floor]["components"]["Collider"]["scaleX"] = 12000;
    sandbox.put(level, stage.dump());

    // Drawn in the editor: one corner, the view moved 12,000 px right, the
    // other corner, then left Shift + Space.
    int boxesMade = 0;
    {
        SceneSnapshot run;
        std::shared_ptr<CameraDebugController> editor;
        {
            QuietStdout quiet;
            run.load("loading_scene");
            run.scenes().adoptScene("levels/tuskar", EditorScene::load("levels/tuskar"));
            run.run(1);
            run.scenes().getScene("levels/tuskar")->getEntityManager().findComponent(editor);
        }
        ASSERT_TRUE(editor);
        QuietStdout quiet;
        click(300, 200);
        run.run(1);
        editor->transform->posX += 12000.0f;
        click(300, 260);
        run.run(1);
        boxesMade = boxesIn(*editor);
        InputManager::setKeyStateForTest(SDL_SCANCODE_LSHIFT, true);
        InputManager::setKeyStateForTest(SDL_SCANCODE_SPACE, true);
        run.run(1);
        InputManager::resetForTest();
    }
    EXPECT_EQ(boxesMade, 1);
    std::ifstream saved(CameraDebugController::exportPath);
    const ordered_json boxes = ordered_json::parse(saved);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["components"]["Transform"]["sizeX"], 12000.0);
    const std::size_t box = stage["entities"].size();
    stage["entities"].push_back(boxes[0]);
    sandbox.put(level, stage.dump());

    // Pasted into the level, both pieces load whole and the stage plays.
    int longPieces = 0;
    {
        SceneSnapshot run;
        {
            QuietStdout quiet;
            run.load("loading_scene");
            run.scenes().adoptScene("levels/tuskar", EditorScene::load("levels/tuskar"));
            run.run(30);
            run.render();
        }
        EntityManager& store = run.scenes().getScene("levels/tuskar")->getEntityManager();
        for (const EntityId id : store.getEntities())
            if (const auto* collider = store.getComponent<Collider>(id))
                longPieces += collider->tag == "Terrain" && collider->getBoundingBox().w == 12000.0f;
    }
    EXPECT_EQ(longPieces, 2) << "the floor and the box";

    struct Case {
        std::size_t entity;
        const char* component;
        const char* field;
    };
    SceneSnapshot textures;  // the pieces before the broken one load as usual
    for (const Case& c : {Case{floor, "Collider", "scaleX"}, Case{box, "Transform", "sizeX"}}) {
        ordered_json broken = stage;
        broken["entities"][c.entity]["components"][c.component][c.field] = 1e8;
        sandbox.put(level, broken.dump());
        std::string error = "loaded";
        {
            QuietStdout quiet;
            try {
                delete EditorScene::load("levels/tuskar");
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        EXPECT_EQ(error, level + ": entity " + std::to_string(c.entity) + ": " + c.component + ": field \"" + c.field +
                             "\" is 100000000.0, outside -1e+07 to 1e+07");
    }
    AudioManager::resetInstance();
}

}  // namespace
