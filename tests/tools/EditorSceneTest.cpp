#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "AudioManager.h"
#include "EditorScene.h"
#include "InputManager.h"
#include "Scene.h"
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

// The edited ice stage run by the scene manager as the launcher runs it. A
// 0.2 s frame is simulated in ten steps; the click in it must give one corner,
// not the two of a box, and the save keys held through it one write a frame.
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

        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = 300;
        motion.motion.y = 200;
        InputManager::handleEvents(motion);
        InputManager::setMouseButtonForTest(1, true);
        run.run(1, kLongFrame);
        EXPECT_TRUE(editor->firstCorner) << "the click made a box of both corners";
        EXPECT_FALSE(editor->secondCorner);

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

}  // namespace
