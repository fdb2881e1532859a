/*
 * Tests CameraDebugController, the in-game terrain editor, through EditorWorld, where each call
 * feeds one frame of held keys, mouse motion and a button press and then runs the store's deferred
 * deletions. Two left clicks make a kinematic "DebugTerrain" box, and right clicks switch off the
 * collider's sides until the box is deleted. Arrow keys step the zoom under a cooldown, and WASD
 * pans the camera by a speed divided by the zoom. Shift+Space exports the drawn boxes as "Terrain"
 * entries to resources/entities.json through a temporary file. Zero zoom, a missing camera, failed
 * or killed saves and the red corner marker are also checked.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Scene.h"
#include "SceneLoader.h"
#include "game/ui/EditorWorld.h"
#include "physics/BVH.h"
#include "physics/CollisionSystem.h"

namespace fs = std::filesystem;

namespace {

// Two click points in window pixels and the box they should make. EditorWorld's camera makes
// window pixels and world points the same.
struct Corners {
    int x0, y0, x1, y1;
    float left, top, width, height;
};

class CameraDebugControllerBoxes : public testing::TestWithParam<Corners> {};

// The box takes the smaller coordinate on each axis and the absolute difference as its size. So
// (100,200) then (50,260) gives left 50, top 200, width 50 and height 60, whichever click comes
// first.
TEST_P(CameraDebugControllerBoxes, TwoLeftClicksInAnyOrderMakeTheBox) {
    const Corners c = GetParam();
    EditorWorld world;
    const EntityId id = world.box(c.x0, c.y0, c.x1, c.y1);
    ASSERT_NE(id, 0u);
    // Making the box clears both pending corners, so the next click starts a new box.
    EXPECT_FALSE(world.editor->firstCorner);
    EXPECT_FALSE(world.editor->secondCorner);

    const auto* t = world.entities.getComponent<Transform>(id);
    const auto* collider = world.entities.getComponent<Collider>(id);
    const auto* body = world.entities.getComponent<Rigidbody>(id);
    ASSERT_TRUE(t && collider && body);
    EXPECT_EQ(t->posX, c.left);
    EXPECT_EQ(t->posY, c.top);
    EXPECT_EQ(t->sizeX, c.width);
    EXPECT_EQ(t->sizeY, c.height);
    EXPECT_EQ(t->rotZ, 0.0f);
    EXPECT_EQ(t->anchor, TOP_LEFT);
    // Drawn boxes carry the editor's own tag while live. The export writes them out as "Terrain"
    // instead.
    EXPECT_EQ(collider->getTag(), "DebugTerrain");
    EXPECT_TRUE(collider->isFull());
    EXPECT_FALSE(collider->isTrigger);
    EXPECT_TRUE(collider->collisionTags.empty());
    EXPECT_EQ(collider->getBoundingBox(), Rect(c.left, c.top, c.width, c.height));
    EXPECT_EQ(body->mass, 100.0f);
    EXPECT_TRUE(body->kinematic);
    EXPECT_EQ(body->gravity, 9.8f);
    EXPECT_EQ(body->drag, 0.01f);
    EXPECT_EQ(body->bounceFactor, 0.0f);
    EXPECT_EQ(body->velocityX, 0.0f);
    EXPECT_EQ(body->velocityY, 0.0f);
}

// The last case clicks one point twice and still gets a box, of zero size.
INSTANTIATE_TEST_SUITE_P(Corners, CameraDebugControllerBoxes,
                         testing::Values(Corners{100, 200, 50, 260, 50, 200, 50, 60},
                                         Corners{50, 260, 100, 200, 50, 200, 50, 60},
                                         Corners{300, 100, 320, 400, 300, 100, 20, 300},
                                         Corners{70, 80, 70, 80, 70, 80, 0, 0}));

// Left Ctrl drops a half-made box. The next click becomes a new first corner, so (100,100) and
// then (150,160) make a 50 by 60 box.
TEST(CameraDebugController, LeftCtrlDropsThePendingCorner) {
    EditorWorld world;
    const EntityId before = world.entities.getLast();
    world.leftClick(10, 10);
    ASSERT_TRUE(world.editor->firstCorner);
    world.frame({SDL_SCANCODE_LCTRL});
    EXPECT_FALSE(world.editor->firstCorner);
    world.leftClick(100, 100);
    // No entity yet, because the click after the cancel only set a first corner.
    EXPECT_EQ(world.entities.getLast(), before);  // that click started a new box
    world.leftClick(150, 160);
    const auto* t = world.entities.getComponent<Transform>(world.entities.getLast());
    ASSERT_NE(world.entities.getLast(), before);
    EXPECT_EQ(Rect(t->posX, t->posY, t->sizeX, t->sizeY), Rect(100, 100, 50, 60));
}

// One zoom key held through every frame of dts, starting from zoom start.
struct ZoomCase {
    const char* name;
    float start;
    SDL_Scancode key;
    std::vector<float> dts;
    float expected;
};

class CameraDebugControllerZoom : public testing::TestWithParam<ZoomCase> {};

TEST_P(CameraDebugControllerZoom, StepsWithACooldownWithinTheLimits) {
    const ZoomCase& c = GetParam();
    EditorWorld world;
    world.camera->zoom = c.start;
    for (float dt : c.dts) world.frame({c.key}, -1, -1, 0, dt);
    EXPECT_NEAR(world.camera->zoom, c.expected, 1e-5f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CameraDebugControllerZoom,
    testing::Values(ZoomCase{"up from 1.9 stops at 2", 1.9f, SDL_SCANCODE_UP, {0.1f, 0.1f, 0.1f, 0.1f}, 2.0f},
                    ZoomCase{"down from 0.3 stops at 0.1", 0.3f, SDL_SCANCODE_DOWN, {0.1f, 0.1f, 0.1f, 0.1f}, 0.1f},
                    // 0.02 s frames: a step every third frame (cooldown 0.05, 0.03, 0.01, then <= 0).
                    ZoomCase{"held up, short frames", 1.0f, SDL_SCANCODE_UP, std::vector<float>(10, 0.02f), 1.4f},
                    ZoomCase{"held down, varied frames",
                             1.0f,
                             SDL_SCANCODE_DOWN,
                             {0.016f, 0.03f, 0.03f, 0.007f, 0.1f, 0.04f},
                             0.7f}),
    [](const auto& info) { return std::to_string(info.index); });

// The keys held for every frame, the zoom and frame times, and the expected camera move from (400,
// 300).
struct PanCase {
    std::set<SDL_Scancode> keys;
    float zoom;
    std::vector<float> dts;
    float dx, dy;
};

class CameraDebugControllerPan : public testing::TestWithParam<PanCase> {};

TEST_P(CameraDebugControllerPan, MovesTheCameraBySpeedOverZoom) {
    const PanCase& c = GetParam();
    EditorWorld world;
    world.camera->zoom = c.zoom;
    for (float dt : c.dts) world.frame(c.keys, -1, -1, 0, dt);
    EXPECT_NEAR(world.cameraTransform->posX - 400.0f, c.dx, 1e-2f);
    EXPECT_NEAR(world.cameraTransform->posY - 300.0f, c.dy, 1e-2f);
}

// D at zoom 1 for 0.1 s gives 50, so the speed is 500 per second. A+W at zoom 2 for 0.12 s gives
// 500*0.12/2 = 30 on each axis. With Left Shift, 0.05 s at zoom 0.5 gives 200, four times the
// plain 50. A and D together cancel out.
INSTANTIATE_TEST_SUITE_P(
    Keys, CameraDebugControllerPan,
    testing::Values(PanCase{{SDL_SCANCODE_D}, 1.0f, {0.016f, 0.05f, 0.034f}, 50.0f, 0.0f},
                    PanCase{{SDL_SCANCODE_A, SDL_SCANCODE_W}, 2.0f, {0.1f, 0.02f}, -30.0f, -30.0f},
                    PanCase{{SDL_SCANCODE_S, SDL_SCANCODE_LSHIFT}, 0.5f, {0.01f, 0.04f}, 0.0f, 200.0f},
                    PanCase{{SDL_SCANCODE_A, SDL_SCANCODE_D}, 1.0f, {0.2f}, 0.0f, 0.0f}));

// With zoom 0 the controller skips panning and the click and Space conversions, and does not
// change the zoom.
TEST(CameraDebugController, ZeroZoomNeitherPansNorConverts) {
    EditorWorld world;
    world.camera->zoom = 0.0f;  // a minimised window
    world.frame({SDL_SCANCODE_D, SDL_SCANCODE_W}, 100, 100, 1, 0.1f);
    world.frame({SDL_SCANCODE_SPACE}, 120, 120);
    EXPECT_EQ(world.cameraTransform->posX, 400.0f);
    EXPECT_EQ(world.cameraTransform->posY, 300.0f);
    EXPECT_FALSE(world.editor->firstCorner);
    EXPECT_FALSE(world.editor->marker);
    EXPECT_EQ(world.camera->zoom, 0.0f);
}

// Without a Camera component, clicks make no box and right clicks log nothing. The keys neither
// pan nor place a marker, and render draws no corner.
TEST(CameraDebugController, WithoutACameraDrawsAndConvertsNothing) {
    EditorWorld world(false);
    const EntityId last = world.entities.getLast();
    testing::internal::CaptureStdout();
    world.leftClick(100, 100);
    world.leftClick(200, 200);
    world.rightClick(150, 150);
    world.frame({SDL_SCANCODE_SPACE, SDL_SCANCODE_D, SDL_SCANCODE_UP}, 10, 10);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(world.entities.getLast(), last);
    EXPECT_FALSE(world.editor->marker);
    EXPECT_EQ(world.cameraTransform->posX, 400.0f);
    EXPECT_EQ(out.find("Right mouse button pressed"), std::string::npos);

    // The corner is set by hand, because a click cannot set it without a camera.
    world.editor->firstCorner = Vector2D(100, 100);
    world.canvas.clear({0, 0, 0, 255});
    world.editor->render(world.entities, world.canvas.renderer);
    EXPECT_EQ(world.canvas.boundsOf({255, 0, 0, 255}).w, 0);
}

// Clicking near an edge of a box from (100,100) to (200,200) switches off that side's triangle.
// The log gives the box as (100,100) to (199,199), the last pixel on each axis, with centre
// (150,150).
TEST(CameraDebugController, RightClicksCutTheSideUnderTheMouse) {
    EditorWorld world;
    const EntityId id = world.box(100, 100, 200, 200);
    ASSERT_NE(id, 0u);
    auto* collider = world.entities.getComponent<Collider>(id);
    struct Cut {
        int x, y;
        const char* printed;  // "" for no "Disabled" line
    };
    const Cut cuts[] = {{150, 103, "Disabled Top triangle"},
                        {150, 104, ""},  // the top is off already
                        {103, 150, "Disabled Left triangle"},
                        {196, 150, "Disabled Right triangle"}};
    for (const Cut& cut : cuts) {
        testing::internal::CaptureStdout();
        world.rightClick(cut.x, cut.y);
        const std::string out = testing::internal::GetCapturedStdout();
        // Every right click logs the search. Only a click on a box adds the mouse, zoom, box and
        // centre lines.
        EXPECT_NE(out.find("[LOG] Right mouse button pressed\n[LOG] Starting entity search\n"), std::string::npos);
        EXPECT_NE(out.find("Mouse Pos: (" + std::to_string(cut.x) + ", " + std::to_string(cut.y) + ")\nZoom: 1\n"
                           "AABB: (100, 100) to (199, 199)\nCenter: (150, 150)\n"),
                  std::string::npos)
            << out;
        const auto disabled = out.find("Disabled");
        if (*cut.printed)
            EXPECT_EQ(out.substr(disabled, out.find('\n', disabled) - disabled), cut.printed);
        else
            EXPECT_EQ(disabled, std::string::npos) << out;
        EXPECT_EQ(out.find("deleted"), std::string::npos);
    }
    // After three cuts only the bottom side is left, and the box still exists.
    EXPECT_FALSE(collider->checkTop || collider->checkLeft || collider->checkRight);
    EXPECT_TRUE(collider->checkBottom);

    testing::internal::CaptureStdout();
    // Cutting the last side deletes the entity in the same frame, and the deletion is logged after
    // the cut.
    world.rightClick(150, 197);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Disabled Bottom triangle\nEntity " + std::to_string(id) + " deleted\n"), std::string::npos);
    EXPECT_FALSE(world.entities.hasEntity(id));

    testing::internal::CaptureStdout();
    // Once the box is gone the search finds nothing, so no box details are printed.
    world.rightClick(150, 150);  // nothing left there
    const std::string after = testing::internal::GetCapturedStdout();
    EXPECT_NE(after.find("Starting entity search"), std::string::npos);
    EXPECT_EQ(after.find("Mouse Pos"), std::string::npos);
}

// A click near the top-left corner is in both the top and the left regions, so both sides go in
// one click, top first.
TEST(CameraDebugController, ADiagonalClickCutsBothSides) {
    EditorWorld world;
    const EntityId id = world.box(100, 100, 200, 200);
    testing::internal::CaptureStdout();
    world.rightClick(120, 120);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Disabled Top triangle\nDisabled Left triangle\n"), std::string::npos) << out;
    const auto* collider = world.entities.getComponent<Collider>(id);
    EXPECT_TRUE(collider->checkRight && collider->checkBottom);
}

nlohmann::ordered_json readExport(const EditorWorld& world) { return nlohmann::ordered_json::parse(world.exported()); }

// The body added with the "Terrain" tag is left out, so only the three drawn boxes are exported.
// Each is written with the "Terrain" tag, its side flags and its transform and rigidbody values.
// Floats appear as their double expansions, such as 9.800000190734863. Loaded back as a scene's
// entities, they fill the static BVH with three entries.
TEST(CameraDebugController, ExportsTheDrawnBoxesAsTerrainThatLoadsBack) {
    EditorWorld world;
    world.addBody(0, 500, 800, 100, "Terrain");  // loaded with the level: not the editor's
    const EntityId a = world.box(100, 100, 200, 150);
    world.box(300, 100, 340, 180);
    world.box(500, 50, 560, 90);
    world.rightClick(150, 102);  // a loses its top
    testing::internal::CaptureStdout();
    world.save();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[LOG] Entities saved to entities.json"),
              std::string::npos);

    const auto boxes = readExport(world);
    ASSERT_TRUE(boxes.is_array());
    ASSERT_EQ(boxes.size(), 3u);
    const nlohmann::ordered_json first = nlohmann::ordered_json::parse(R"({"components": {
        "Transform": {"posX": 100.0, "posY": 100.0, "rotZ": 0.0, "sizeX": 100.0, "sizeY": 50.0, "anchor": "TOP_LEFT"},
        "Collider": {"scaleX": 1.0, "scaleY": 1.0, "isTrigger": false, "tag": "Terrain",
                     "checkTop": false, "checkLeft": true, "checkRight": true, "checkBottom": true},
        "Rigidbody": {"velocityX": 0.0, "velocityY": 0.0, "mass": 100.0, "gravity": 9.800000190734863,
                      "drag": 0.009999999776482582, "bounceFactor": 0.0, "kinematic": true}}})");
    EXPECT_EQ(boxes[0], first) << boxes[0].dump();
    EXPECT_NE(world.exported().find("\n        \"components\": {"), std::string::npos);  // four-blank indent
    // The export leaves the boxes in the editor.
    for (const auto& entry : boxes) EXPECT_EQ(entry["components"]["Collider"]["tag"], "Terrain");
    EXPECT_TRUE(world.entities.hasEntity(a));

    // Pasted into a level's "entities", the boxes become its static terrain.
    nlohmann::ordered_json scene;
    scene["name"] = "pasted";
    scene["entities"] = boxes;
    world.dir.write("resources/scenes/pasted.scene", scene.dump());
    std::unique_ptr<Scene> loaded(SceneLoader::getInstance()->loadScene("resources/scenes/pasted.scene"));
    loaded->start();
    ASSERT_NE(loaded->getCollisionSystem().getStaticBVH(), nullptr);
    EXPECT_EQ(loaded->getCollisionSystem().getStaticBVH()->size(), 3u);
    // Entity 0 is the first drawn box, so the export keeps the boxes in the order they were drawn.
    const auto* pasted = loaded->getEntityManager().getComponent<Collider>(0);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->getTag(), "Terrain");
    EXPECT_FALSE(pasted->checkTop);
    EXPECT_TRUE(pasted->checkLeft && pasted->checkRight && pasted->checkBottom);
    EXPECT_EQ(pasted->getBoundingBox(), Rect(100, 100, 100, 50));
}

// With no drawn box the file holds the JSON value null, not an empty array.
TEST(CameraDebugController, NoBoxExportsNull) {
    EditorWorld world;
    world.addBody(0, 500, 800, 100, "Terrain");
    world.save();
    EXPECT_EQ(world.exported(), "null");
}

// The box is still in the store when the save runs, because its deletion waits for the end of the
// frame. The export still leaves it out.
TEST(CameraDebugController, ABoxCutAwayInTheSaveFrameIsNotExported) {
    EditorWorld world;
    const EntityId id = world.box(100, 100, 200, 200);
    world.rightClick(150, 103);
    world.rightClick(103, 150);
    world.rightClick(196, 150);
    // Last side cut and saved in one frame: the deletion is still pending.
    InputManager::setKeyStateForTest(SDL_SCANCODE_LSHIFT, true);
    world.frame({SDL_SCANCODE_SPACE}, 150, 197, 3);
    InputManager::setKeyStateForTest(SDL_SCANCODE_LSHIFT, false);
    EXPECT_FALSE(world.entities.hasEntity(id));
    EXPECT_EQ(world.exported(), "null");
}

// A directory at the temporary path makes the save fail to open its file. The save then logs the
// failure and leaves the old entities.json as it was.
TEST(CameraDebugController, AFailedSaveKeepsTheOldExport) {
    EditorWorld world;
    world.dir.write("resources/entities.json", "[\"old\"]");
    fs::create_directory(world.dir.path / "resources" / "entities.json.tmp");  // the temporary file cannot be made
    world.box(100, 100, 200, 200);
    testing::internal::CaptureStdout();
    world.save();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[LOG] Failed to open entities.json for saving\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Entities saved"), std::string::npos);
    EXPECT_EQ(world.exported(), "[\"old\"]");
}

// A child process saves 400 boxes over and over and is killed once the temporary file appears. The
// file must then hold either the old text or the whole export, never a partial one.
TEST(CameraDebugController, ASaveKilledMidwayLeavesAWholeFile) {
    EditorWorld world;
    for (int i = 0; i < 400; ++i) world.box(i, i, i + 10, i + 20);  // a file of some size
    world.save();
    const std::string complete = world.exported();
    world.dir.write("resources/entities.json", "[\"old\"]");

    const fs::path temp = world.dir.path / "resources" / "entities.json.tmp";
    // Flushing first stops output buffered before the fork from being written a second time by the
    // child.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        for (;;) world.editor->saveTerrainToJson(world.entities);
    }
    // This waits until the child has created the temporary file, or until the child has already
    // exited.
    while (!fs::exists(temp) && waitpid(child, nullptr, WNOHANG) == 0) {
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    const std::string left = world.exported();
    EXPECT_TRUE(left == "[\"old\"]" || left == complete) << left.substr(0, 200);
}

// The camera at x 500 with zoom 1 in an 800-wide window maps window x 200 to world x 500 - 400 +
// 200 = 300.
TEST(CameraDebugController, FirstCornerShowsAsARedSquare) {
    EditorWorld world;
    world.cameraTransform->posX = 500;  // world x 300 is then window x 200
    world.leftClick(200, 150);
    ASSERT_TRUE(world.editor->firstCorner);
    EXPECT_EQ(world.editor->firstCorner->x, 300.0f);
    world.canvas.clear({0, 0, 0, 255});
    world.editor->render(world.entities, world.canvas.renderer);
    const SDL_Rect red = world.canvas.boundsOf({255, 0, 0, 255});
    // The corner is drawn as a 3 by 3 square centred on its pixel, covering 199 to 201 on each
    // axis.
    EXPECT_EQ(red.x, 199);
    EXPECT_EQ(red.y, 149);
    EXPECT_EQ(red.w, 3);
    EXPECT_EQ(red.h, 3);
}

// An entity store whose only entity has no components, so the loader finds no Transform and
// throws.
TEST(CameraDebugControllerLoader, NeedsATransform) {
    EntityManager entities("editor");
    entities.createEntity();
    try {
        CameraDebugControllerLoader::fromJSON({}, entities);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "CameraDebugController requires a Transform component");
    }
}

}  // namespace
