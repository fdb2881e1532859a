/*
 * Tests RovanCamera, which moves its entity's Transform to follow the hero, or the suit when no
 * hero exists. The view is held within min and max bounds, which camera triggers replace as the
 * target crosses into each section. Each test writes a level file and loads it through
 * SceneLoader, so the camera's loader runs too; bodies are then added by hand with a Transform and
 * a HealthComponent. The camera also spawns a boss prefab once the target is past bossTrigger,
 * kills the followed body below a fall limit, swaps the parallax background per trigger, and moves
 * the hero with F1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Camera.h"
#include "Game.h"
#include "HealthComponent.h"
#include "InputManager.h"
#include "ParallaxLayer.h"
#include "Scene.h"
#include "SceneLoader.h"
#include "SpriteRenderer.h"
#include "TextureManager.h"
#include "Transform.h"
#include "player/RovanArmorController.h"
#include "player/RovanCamera.h"
#include "player/RovanController.h"
#include "support/SoftwareCanvas.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"
#include "ui/OptionsMenuComponent.h"

namespace {

using json = nlohmann::ordered_json;
constexpr float kDt = 1.0f / 60.0f;

// A level made of a camera entity with the given "RovanCamera" object and a
// parallax background, loaded through the real loaders; the hero and the suit
// are stand-ins added by the tests.
class CameraTest : public testing::Test {
protected:
    // Builds an 800 by 600 Game once for the suite and runs its registro before any scene loads.
    static void SetUpTestSuite() { Game("test", 800, 600).registro(); }

    void SetUp() override {
        // Textures are bound to a software canvas, so a render can be read back pixel by pixel.
        canvas.bindTextures();
        // Two background pictures of known size and colour: the level loads with the blue day
        // picture, and a trigger swaps in the darker night one.
        writePng("resources/sprites/backgrounds/day.png", 100, 30, Rgba{0, 0, 255, 255});
        writePng("resources/sprites/backgrounds/night.png", 50, 20, Rgba{0, 0, 60, 255});
        writePng("resources/sprites/letters/lettersSelected/A.png", 7, 7, Rgba{255, 255, 255, 255});
        // Boss prefabs whose max health is the length of their name, so a spawned boss shows which
        // prefab was used: 18 for testBossAdvancedIA, 10 for testBossIA.
        for (const char* name : {"testBossIA", "testBossAdvancedIA", "boss"})
            dir.write(std::string("resources/prefabs/") + name + ".prefab",
                      json{{"components",
                            {{"Transform", {{"posX", 1}, {"posY", 2}, {"sizeX", 1}, {"sizeY", 1}}},
                             {"Health", {{"maxHealth", std::string(name).size()}}}}}}
                          .dump());
    }
    void TearDown() override {
        scene.reset();
        // advancedIAEnabled is static, so it is reset to keep the tests independent.
        OptionsMenuComponent::advancedIAEnabled = false;
        InputManager::resetForTest();
    }

    // Entity 0 holds Camera and RovanCamera, and entity 1 is the parallax background. Each call
    // rewrites the file and replaces the previous scene.
    RovanCamera& load(json settings) {
        json document{{"name", "levels/test"},
                      {"entities",
                       {{{"components",
                          {{"Transform", {{"posX", 0}, {"posY", 0}, {"sizeX", 1}, {"sizeY", 1}}},
                           {"Camera", json::object()},
                           {"RovanCamera", std::move(settings)}}}},
                        {{"components",
                          {{"Transform", {{"posX", 0}, {"posY", 0}, {"sizeX", 1}, {"sizeY", 1}}},
                           {"Sprite", {{"texturePath", "sprites/backgrounds/day.png"}}},
                           {"ParallaxLayer", {{"speed", 0.5}}}}}}}}};
        dir.write("resources/scenes/levels/test.scene", document.dump());
        scene.reset(SceneLoader::getInstance()->loadScene("resources/scenes/levels/test.scene"));
        scene->start();
        // Entity 0 is the first entity in the scene file.
        return *store().getComponent<RovanCamera>(0);
    }

    EntityManager& store() { return scene->getEntityManager(); }
    Transform& cameraPosition() { return *store().getComponent<Transform>(0); }

    // A body the camera can follow: Transform and Health plus the given marker.
    template <class Marker>
    EntityId addBody(float x, float y, std::shared_ptr<Marker> marker) {
        const EntityId id = store().createEntity();
        auto transform = std::make_shared<Transform>(TransformParameters(x, y, 0, 2, 2, CENTER));
        auto health = std::make_shared<HealthComponent>(HealthComponentParameters{200.0f});
        store().addComponent(id, typeid(Transform), transform);
        store().addComponent(id, typeid(HealthComponent), health);
        if constexpr (std::is_same_v<Marker, RovanController>) {
            marker = std::make_shared<RovanController>(
                RovanControllerParameters(transform.get(), &store(), nullptr, nullptr, health.get()));
        } else {
            marker->transform = transform.get();
            marker->health = health.get();
        }
        store().addComponent(id, typeid(Marker), marker);
        return id;
    }
    EntityId addHero(float x, float y) { return addBody<RovanController>(x, y, nullptr); }
    // A default RovanArmorController with only its transform and health pointers set.
    EntityId addSuit(float x, float y) { return addBody(x, y, std::make_shared<RovanArmorController>()); }
    Transform& at(EntityId id) { return *store().getComponent<Transform>(id); }
    HealthComponent& health(EntityId id) { return *store().getComponent<HealthComponent>(id); }

    TempWorkDir dir;
    SoftwareCanvas canvas;
    std::unique_ptr<Scene> scene;
};

// Trigger bounds; the tests pass -100000, the value the loader gives an unset lY, for the sides a
// case does not use.
json box(int gX, int gY, int lX, int lY) { return json{{"gX", gX}, {"gY", gY}, {"lX", lX}, {"lY", lY}}; }

}  // namespace

TEST_F(CameraTest, LoaderReadsIntegersAndDefaults) {
    // 10.9 is read as 10 and -3.7 as -3. Unset fields take defaults: minY -100000, maxX 100000,
    // verticalThreshold 100, bossName glaciorIA. A trigger's texturePath gains a "resources/"
    // prefix, a bound without y gets 0, and loading leaves the Camera's zoom at 1.6.
    RovanCamera& camera = load(json{{"minX", 10.9},
                                    {"maxY", -3.7},
                                    {"followSpeed", 0.25},
                                    {"bossTrigger", 4800},
                                    {"cameraTriggers", {{{"gX", 500}, {"texturePath", "sprites/x.png"}}}},
                                    {"cameraMinBounds", {{{"x", 1}}}}});
    EXPECT_EQ(camera.minX, 10.0f) << "numbers are read as integers";
    EXPECT_EQ(camera.maxY, -3.0f);
    EXPECT_EQ(camera.minY, -100000.0f);
    EXPECT_EQ(camera.maxX, 100000.0f);
    EXPECT_FLOAT_EQ(camera.followSpeed, 0.25f);
    EXPECT_EQ(camera.verticalThreshold, 100.0f);
    EXPECT_EQ(camera.bossTrigger, 4800.0f);
    EXPECT_EQ(camera.bossName, "glaciorIA");
    ASSERT_EQ(camera.cameraTriggers.size(), 1u);
    EXPECT_EQ(camera.cameraTriggers[0].gX, 500.0f);
    EXPECT_EQ(camera.cameraTriggers[0].lY, -100000.0f);
    EXPECT_EQ(camera.cameraTriggers[0].texturePath, "resources/sprites/x.png");
    ASSERT_EQ(camera.cameraMinBounds.size(), 1u);
    EXPECT_EQ(camera.cameraMinBounds[0], Vector2D(1, 0));
    EXPECT_NE(camera.background, nullptr) << "the parallax layer's sprite";
    EXPECT_FLOAT_EQ(store().getComponent<Camera>(0)->zoom, 1.6f);

    // A string where a number belongs, or a cameraTriggers that is not an array, makes the loader
    // throw json's type_error.
    EXPECT_THROW(load(json{{"minX", "left"}}), nlohmann::json::type_error);
    EXPECT_THROW(load(json{{"cameraTriggers", 3}}), nlohmann::json::type_error);
    try {
        // Default parameters carry no EntityManager, so the constructor throws.
        RovanCamera orphan{RovanCameraParameters{}};
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "RovanCamera requires a valid EntityManager");
    }
}

TEST_F(CameraTest, LearningBossSwitchIsReadWhenTheLevelLoads) {
    struct Case {
        std::string name;
        bool learning;
        std::string expected;
    };
    // With the learning option on, a name ending in IA gets "Advanced" inserted before the IA:
    // glaciorIA becomes glaciorAdvancedIA, and IA becomes AdvancedIA. Names without that ending,
    // such as boss or A, are kept. Flipping the option after the load changes nothing, so it is
    // read only at load.
    for (const Case& c : {Case{"glaciorIA", true, "glaciorAdvancedIA"}, Case{"IA", true, "AdvancedIA"},
                          Case{"boss", true, "boss"}, Case{"A", true, "A"}, Case{"glaciorIA", false, "glaciorIA"}}) {
        OptionsMenuComponent::advancedIAEnabled = c.learning;
        RovanCamera& camera = load(json{{"bossName", c.name}});
        OptionsMenuComponent::advancedIAEnabled = !c.learning;  // later changes do not matter
        EXPECT_EQ(camera.bossName, c.expected) << c.name;
    }
}

TEST(CameraTriggerBox, IsOpenAndIgnoresUntestedSides) {
    struct Case {
        CameraTrigger trigger;
        float x, y;
        bool inside;
    };
    CameraTrigger onlyLeft;
    onlyLeft.gX = 500;
    CameraTrigger full;
    full.gX = 0, full.gY = 0, full.lX = 100, full.lY = 50;
    // contains is strict on every tested side, gX < x < lX and gY < y < lY: the full box rejects
    // its edges at 0, 100, 0 and 50. Sides left at their default are ignored, so onlyLeft compares
    // only x with 500 and a default trigger holds any point.
    const Case cases[] = {
        {onlyLeft, 500.0f, 0.0f, false}, {onlyLeft, 500.01f, -90000.0f, true}, {onlyLeft, 501.0f, 90000.0f, true},
        {full, 50.0f, 25.0f, true},      {full, 0.0f, 25.0f, false},           {full, 100.0f, 25.0f, false},
        {full, 50.0f, 0.0f, false},      {full, 50.0f, 50.0f, false},          {CameraTrigger{}, 1e9f, -1e9f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.trigger.contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST_F(CameraTest, FollowsInsideTheBoundsOfEachSectionInTurn) {
    // Starting bounds are x 0 to 1000 and y -500 to 0. Triggers open at x 1000, 2000 and 3000, and
    // trigger k applies min and max bounds k.
    RovanCamera& camera = load(
        json{{"minX", 0},
             {"minY", -500},
             {"maxX", 1000},
             {"maxY", 0},
             {"bossTrigger", 100000},
             {"cameraTriggers",
              {box(1000, -100000, -100000, -100000), box(2000, -100000, -100000, -100000),
               box(3000, -100000, -100000, -100000)}},
             {"cameraMinBounds", {{{"x", 900}, {"y", -800}}, {{"x", 1900}, {"y", -100}}, {{"x", 3100}, {"y", -100}}}},
             {"cameraMaxBounds", {{{"x", 2100}, {"y", 0}}, {{"x", 2900}, {"y", 300}}, {{"x", 3300}, {"y", -100}}}}});
    const EntityId hero = addHero(0, 0);
    // Stdout is captured to count the "section opened" lines.
    testing::internal::CaptureStdout();
    struct Step {
        float x, y;
        float cameraX, cameraY;
        int triggerIndex;
    };
    // The camera reaches the target, clamped to the bounds, in a single update. triggerIndex is
    // the next trigger to test: crossing trigger k applies bounds k and moves the index to k + 1,
    // except after the last, where it stays 2. For example, (3500, 0) is clamped to max (3300,
    // -100), and (800, -700) is held at min x 900.
    const Step steps[] = {
        {-50, 20, 0, 0, 0},                                        // clamped at the first section's corner
        {400, -200, 400, -200, 0},   {1000, -200, 1000, -200, 0},  // on the edge: not yet inside
        {1200, -700, 1200, -700, 1},                               // the first trigger opened the view upwards
        {800, -700, 900, -700, 1},                                 // bounds never go back
        {2500, 200, 2500, 200, 2},  // the second trigger's bounds apply in the same frame
        {3500, 0, 3300, -100, 2},   // the third trigger is the last: it stays current
        {2950, 0, 3100, -100, 2},
    };
    for (const Step& s : steps) {
        at(hero).posX = s.x;
        at(hero).posY = s.y;
        camera.update(kDt);
        EXPECT_EQ(cameraPosition().posX, s.cameraX) << "target " << s.x << ", " << s.y;
        EXPECT_EQ(cameraPosition().posY, s.cameraY) << "target " << s.x << ", " << s.y;
        EXPECT_EQ(camera.triggerIndex, s.triggerIndex) << "target " << s.x << ", " << s.y;
    }
    // The last trigger applies again in every frame the target is inside it.
    camera.minX = 0;
    at(hero).posX = 3500;
    camera.update(kDt);
    // The minX zeroed by hand comes back as 3100, so the last trigger's bounds were applied again.
    EXPECT_EQ(camera.minX, 3100.0f);
    EXPECT_EQ(camera.triggerIndex, 2);
    // Each section is logged once as it opens, the last one too, however long the hero stays in it.
    const std::string log = testing::internal::GetCapturedStdout();
    for (const char* line : {"RovanCamera: section 1 opened", "RovanCamera: section 2 opened",
                             "RovanCamera: section 3 opened"}) {
        const auto first = log.find(line);
        EXPECT_NE(first, std::string::npos) << line;
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << line << " twice";
    }
}

// With no body, the camera keeps its position. A suit alone is followed, and a hero is preferred
// over the suit. Once the hero entity is deleted, the suit is followed again, and the suit itself
// is not moved.
TEST_F(CameraTest, FollowsTheSuitWhenNoHeroAndStandsStillWithNeither) {
    RovanCamera& camera = load(json{{"bossTrigger", 100000}});
    cameraPosition().posX = 7;
    cameraPosition().posY = 8;
    camera.update(kDt);
    EXPECT_EQ(cameraPosition().posX, 7.0f);
    EXPECT_EQ(cameraPosition().posY, 8.0f);

    const EntityId suit = addSuit(300, 40);
    camera.update(kDt);
    EXPECT_EQ(cameraPosition().posX, 300.0f);
    EXPECT_EQ(cameraPosition().posY, 40.0f);

    const EntityId hero = addHero(-20, -30);
    camera.update(kDt);
    EXPECT_EQ(cameraPosition().posX, -20.0f) << "the hero comes first";

    store().deleteEntity(hero);
    store().processDeletion();
    camera.update(kDt);
    EXPECT_EQ(cameraPosition().posX, 300.0f) << "a vanished hero is not followed";
    EXPECT_EQ(at(suit).posX, 300.0f);
}

TEST_F(CameraTest, SpawnsTheLearningBossOnceAndHoldsStillThatFrame) {
    OptionsMenuComponent::advancedIAEnabled = true;
    // The boss spawns from the learning prefab at (1500, -64) in the first frame the hero is past
    // x 1000, and the camera keeps its previous position in that frame. After that it follows
    // again within maxX 1200 and never spawns a second boss.
    RovanCamera& camera = load(json{
        {"bossName", "testBossIA"}, {"bossTrigger", 1000}, {"bossSpawnX", 1500}, {"bossSpawnY", -64}, {"maxX", 1200}});
    const EntityId hero = addHero(900, 0);
    camera.update(kDt);
    ASSERT_EQ(cameraPosition().posX, 900.0f);
    const std::size_t before = store().getEntities().size();

    at(hero).posX = 1000;  // exactly on the line: not past it
    camera.update(kDt);
    EXPECT_EQ(store().getEntities().size(), before);

    at(hero).posX = 1100;
    camera.update(kDt);
    ASSERT_EQ(store().getEntities().size(), before + 1);
    // getLast names the newest entity, which is the boss.
    const EntityId boss = store().getLast();
    EXPECT_EQ(health(boss).getMaxHealth(), float(std::string("testBossAdvancedIA").size())) << "the learning prefab";
    EXPECT_EQ(at(boss).posX, 1500.0f);
    EXPECT_EQ(at(boss).posY, -64.0f);
    EXPECT_EQ(cameraPosition().posX, 1000.0f) << "the camera did not move in the spawn frame";
    EXPECT_TRUE(camera.bossSpawned);

    for (float x : {500.0f, 1100.0f, 2000.0f}) {
        at(hero).posX = x;
        camera.update(kDt);
    }
    EXPECT_EQ(store().getEntities().size(), before + 1) << "spawned once per level load";
    // The hero at 2000 is clamped to maxX 1200.
    EXPECT_EQ(cameraPosition().posX, 1200.0f);
}

TEST_F(CameraTest, FallKillsOnlyTheFollowedBody) {
    struct Case {
        const char* what;
        bool hero;  // follow a hero (else only the suit exists)
        float y;
        float heroLeft;  // health after two frames
        float suitLeft;
    };
    // A hero dies below y 10000 and a suit below 8000, both by a strict greater-than test: 9999
    // and 8000 are safe, while 10001 and 8001 drop health to 0. heroLeft is -1 where there is no
    // hero to check.
    const Case cases[] = {
        {"hero at 9000", true, 9000.0f, 200.0f, 200.0f},    {"hero just above 10000", true, 9999.0f, 200.0f, 200.0f},
        {"hero below 10000", true, 10001.0f, 0.0f, 200.0f}, {"suit at 8000", false, 8000.0f, -1.0f, 200.0f},
        {"suit below 8000", false, 8001.0f, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RovanCamera& camera = load(json{{"bossTrigger", 100000}});
        // With a hero, the suit stands safe at y 0; without one, the suit itself is placed at the
        // tested height.
        const EntityId suit = addSuit(0, c.hero ? 0.0f : c.y);
        // 0 is the camera's own entity, and it is never read when there is no hero.
        const EntityId hero = c.hero ? addHero(0, c.y) : 0;
        camera.update(kDt);
        camera.update(kDt);
        if (c.hero) {
            EXPECT_EQ(health(hero).getCurrentHealth(), c.heroLeft);
        }
        EXPECT_EQ(health(suit).getCurrentHealth(), c.suitLeft)
            << "a suit standing safe is never hurt by the hero's fall";
    }
}

TEST_F(CameraTest, TriggerPicturesChangeTheBackgroundAndBadOnesNeverCrash) {
    // Triggers at x 100, 200, 300 and 400 carry, in turn, a good picture, a missing file, an empty
    // path and no path. The background is judged by the pixel at the canvas centre.
    const json pictures = json::array({json{{"gX", 100}, {"texturePath", "sprites/backgrounds/night.png"}},
                                       json{{"gX", 200}, {"texturePath", "sprites/nowhere.png"}},
                                       json{{"gX", 300}, {"texturePath", ""}}, json{{"gX", 400}}});
    RovanCamera& camera = load(json{{"bossTrigger", 100000}, {"cameraTriggers", pictures}});
    const EntityId hero = addHero(0, 0);
    SpriteRenderer* background = camera.background;
    ASSERT_NE(background, nullptr);
    auto* layer = store().getComponent<ParallaxLayer>(1);
    auto draw = [&] {
        canvas.clear(Rgba{255, 255, 255, 255});
        scene->render(canvas.renderer);
        return canvas.pixel(400, 300);
    };
    // Blue: the day picture is drawn after loading.
    EXPECT_EQ(draw(), (Rgba{0, 0, 255, 255}));

    at(hero).posX = 150;
    camera.update(kDt);
    EXPECT_EQ(background->texture,
              TextureManager::getInstance()->getTexture("resources/sprites/backgrounds/night.png"));
    EXPECT_EQ(background->textureWidth, 50);
    EXPECT_EQ(background->textureHeight, 20);
    EXPECT_EQ(draw(), (Rgba{0, 0, 60, 255}));
    EXPECT_EQ(layer->tileWidth, 1050) << "the layer measured the new picture";

    at(hero).posX = 250;  // a missing file: warned about, picture kept
    testing::internal::CaptureStdout();
    camera.update(kDt);
    const std::string warned = testing::internal::GetCapturedStdout();
    EXPECT_NE(warned.find("[WARNING] RovanCamera: background resources/sprites/nowhere.png"), std::string::npos);
    EXPECT_EQ(background->textureWidth, 50);
    // The index still advanced to 2, so the trigger was used even though its picture failed to
    // load.
    EXPECT_EQ(camera.triggerIndex, 2);

    at(hero).posX = 350;  // an empty picture: nothing to show, and no size read from it
    camera.update(kDt);
    EXPECT_EQ(background->texture, nullptr);
    EXPECT_EQ(background->textureWidth, 0);
    EXPECT_EQ(background->textureHeight, 0);
    // White: nothing is drawn over the cleared canvas.
    EXPECT_EQ(draw(), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(camera.triggerIndex, 3);
}

TEST_F(CameraTest, F1JumpsToTheCurrentTriggerOncePerPress) {
    // An F1 press moves the hero to the current trigger's x and y plus 1 on each axis, applies
    // that trigger's bounds, and advances triggerIndex until the last trigger. For example, the
    // first press moves the hero to (1101, -49) and the index to 1.
    RovanCamera& camera = load(json{
        {"bossTrigger", 100000},
        {"cameraTriggers", {json{{"gX", 1000}, {"x", 1100}, {"y", -50}}, json{{"gX", 2000}, {"x", 2200}, {"y", -80}}}},
        {"cameraMinBounds", {{{"x", 1000}, {"y", -1000}}, {{"x", 2000}, {"y", -1000}}}}});
    const EntityId hero = addHero(0, 0);
    InputManager::setKeyStateForTest(SDL_SCANCODE_F1, true);
    camera.update(kDt);
    EXPECT_EQ(at(hero).posX, 1101.0f);
    EXPECT_EQ(at(hero).posY, -49.0f);
    EXPECT_EQ(camera.triggerIndex, 1);
    EXPECT_EQ(camera.minX, 1000.0f);
    EXPECT_EQ(cameraPosition().posX, 1101.0f);

    camera.update(kDt);  // still held
    EXPECT_EQ(at(hero).posX, 1101.0f);

    InputManager::setKeyStateForTest(SDL_SCANCODE_F1, false);
    // The frame with F1 released rearms the key, so the next press counts.
    camera.update(kDt);
    InputManager::setKeyStateForTest(SDL_SCANCODE_F1, true);
    camera.update(kDt);
    EXPECT_EQ(at(hero).posX, 2201.0f);
    EXPECT_EQ(camera.minX, 2000.0f);
    EXPECT_EQ(camera.triggerIndex, 1) << "the last trigger stays current";
}

// start checks its entity in order: without a Camera that is reported first, and once a Camera is
// added, the missing Transform is reported.
TEST_F(CameraTest, StartNeedsCameraAndTransform) {
    EntityManager bare("bare");
    const EntityId id = bare.createEntity();
    RovanCameraParameters p;
    p.entityManager = &bare;
    auto camera = std::make_shared<RovanCamera>(p);
    camera->entityId = id;
    bare.addComponent(id, typeid(RovanCamera), camera);
    try {
        camera->start();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "RovanCamera requires a Camera component on its entity");
    }
    bare.addComponent(id, typeid(Camera), std::make_shared<Camera>());
    try {
        camera->start();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "RovanCamera requires a Transform component on its entity");
    }
}
