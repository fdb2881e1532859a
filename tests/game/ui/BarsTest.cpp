/*
 * Checks the bars of the HUD and the pause menu. MenuSupport::seriesIndex maps a value and its
 * maximum to a picture number between 0 and the number of steps. The bars use that number to pick
 * a texture from a numbered file series. Other tests cover the weapon bar's key gate and the
 * loader errors for a missing sprite. They also cover a life bar that follows the hero and then
 * the armour suit, and where the HUD bars land on screen. The fixture spawns prefabs into an empty
 * "host" scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HealthComponent.h"
#include "MenuScenes.h"
#include "Transform.h"
#include "player/RovanArmorController.h"
#include "player/RovanController.h"
#include "ui/BarLifeComponent.h"
#include "ui/BarPowerUpsComponent.h"
#include "ui/FullBarMenuComponent.h"
#include "ui/MenuSupport.h"
#include "ui/MiniBarMenuComponent.h"

// Worked: 100 of 160 in 16 steps gives 10, while 99.9 of 100 gives 15.98 and 6 of 10 gives 9.6,
// both rounded down to 15 and 9. A maximum of 0 or below, a NaN or a negative value gives 0, and
// values over the maximum, including infinity, clamp to the step count.
TEST(BarPictures, NumberStaysInsideTheSeries) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        int steps;
        float current, max;
        int expected;
    } cases[] = {
        {16, 160, 160, 16}, {16, 100, 160, 10}, {16, 0, 160, 0},   {16, -30, 160, 0},
        {16, 99.9f, 100, 15}, {16, 6, 10, 9},   {28, 10, 10, 28},  {28, 1, 28, 1},
        {16, 50, 0, 0},       {16, 50, -5, 0},  {16, 200, 160, 16}, {28, nan, 10, 0},
        {16, 5, nan, 0},      {16, INFINITY, 10, 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuSupport::seriesIndex(c.steps, c.current, c.max), c.expected)
            << c.current << " of " << c.max << " in " << c.steps;
}

class BarsTest : public MenuSceneTest {
protected:
    // Spawns the prefab into the host scene's store and returns the component of type T from the
    // new entity.
    template <class T>
    std::shared_ptr<T> spawn(const std::string& prefab) {
        auto& store = host->getEntityManager();
        const EntityId id = PrefabManager::getInstance()->spawn(prefab, store);
        return std::static_pointer_cast<T>(store.getEntityComponents(id).getShared(typeid(T)));
    }

    void SetUp() override {
        MenuSceneTest::SetUp();
        host = emptyScene("host");
    }

    Scene* host = nullptr;
};

// With a first argument of 1 the full bar uses the 28-step "fullBar" series, so 10 of 10 gives 28;
// a 2 switches to "fullBarDisable", where 5 of 10 gives 14. The mini bar has 16 steps, so 6 of 10
// gives 9 and 25 of 10 clamps to 16.
TEST_F(BarsTest, PauseBarsPickTheirSeries) {
    auto bar = spawn<FullBarMenuComponent>("lifeBarMenu");
    auto mini = spawn<MiniBarMenuComponent>("minilifeBarMenu");
    ASSERT_TRUE(bar && mini);
    bar->actualizarBarraVida(1, 10, 10);
    EXPECT_EQ(bar->sprite->texture, picture("resources/sprites/pauseMenu/fullBar/fullBar_28.png"));
    bar->actualizarBarraVida(2, 5, 10);
    EXPECT_EQ(bar->sprite->texture, picture("resources/sprites/pauseMenu/fullBarDisable/fullBarDisable_14.png"));
    bar->actualizarBarraVida(1, 3, 0);
    EXPECT_EQ(bar->sprite->texture, picture("resources/sprites/pauseMenu/fullBar/fullBar_0.png"));
    mini->actualizarBarraVida(6, 10);
    EXPECT_EQ(mini->sprite->texture, picture("resources/sprites/pauseMenu/miniBar/miniBar_9.png"));
    mini->actualizarBarraVida(25, 10);
    EXPECT_EQ(mini->sprite->texture, picture("resources/sprites/pauseMenu/miniBar/miniBar_16.png"));
}

TEST_F(BarsTest, WeaponBarKeysPickTheWeaponOncePerPress) {
    auto bar = spawn<BarPowerUpsComponent>("hudWeaponBar");
    ASSERT_TRUE(bar);
    auto shows = [&](int weapon, int n) {
        const std::string w = std::to_string(weapon);
        return bar->sprite->texture == picture("resources/sprites/powerUpsbar/powerUp" + w + "/powerUp" + w + "_" +
                                               std::to_string(n) + ".png");
    };
    // Each call runs one bar update.
    auto frame = [&] { bar->update(kDt); };

    // Key 3 selects weapon 7 at picture 0, and A then moves the same weapon to picture 1.
    press(SDL_SCANCODE_3, frame);
    EXPECT_EQ(bar->weapon, 7);
    EXPECT_TRUE(shows(7, 0));
    press(SDL_SCANCODE_A, frame);
    EXPECT_TRUE(shows(7, 1));

    // Key 1 selects weapon 1; while any key is down no new choice is taken, so 4 is ignored until
    // both keys are released.
    hold(SDL_SCANCODE_1);
    frame();
    hold(SDL_SCANCODE_4);  // still held 1 keeps the gate shut
    frame();
    EXPECT_EQ(bar->weapon, 1);
    release(SDL_SCANCODE_1);
    frame();
    EXPECT_EQ(bar->weapon, 1) << "the gate opens only with every key up";
    release(SDL_SCANCODE_4);
    frame();
    press(SDL_SCANCODE_4, frame);
    EXPECT_EQ(bar->weapon, 8);
    EXPECT_TRUE(shows(8, 0));
}

// Writes a one-entity scene holding only a Transform and the named component; loading must throw
// exactly the given message.
TEST_F(BarsTest, LoadersNameTheMissingSprite) {
    const struct {
        const char* key;
        const char* message;
    } cases[] = {
        {"BarMenu", "FullBarMenuComponent requires a SpriteRenderer component"},
        {"MiniBarMenu", "MiniBarMenuComponent requires a SpriteRenderer component"},
        {"BarPowerUpsComponent", "BarPowerUpsComponent requires a SpriteRenderer component"},
        {"BarLifeComponent", "BarLifeComponent requires a SpriteRenderer component"},
        {"PowerMenu", "PowerMenuComponent requires a SpriteRenderer component"},
    };
    for (const auto& c : cases) {
        dir.write("resources/scenes/bad.scene", std::string(R"({"name": "bad", "entities": [{"components": {
            "Transform": {}, ")") + c.key + R"(": {}}}]})");
        try {
            std::unique_ptr<Scene> scene(Scene::loadFromFile("resources/scenes/bad.scene"));
            ADD_FAILURE() << c.key << " loaded without a sprite";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

namespace {

// Builds an entity with a Transform and a HealthComponent of the given maximum, with the damage
// applied once.
EntityId addBody(EntityManager& store, float maxHealth, float damage) {
    const EntityId id = store.createEntity();
    auto transform = std::make_shared<Transform>(TransformParameters(0, 0, 0, 2, 2, CENTER));
    store.addComponent(id, typeid(Transform), transform);
    auto health = std::make_shared<HealthComponent>(HealthComponentParameters{maxHealth});
    health->takeDamage(damage, 0);
    store.addComponent(id, typeid(HealthComponent), health);
    return id;
}

}  // namespace

TEST_F(BarsTest, LifeBarFollowsTheHeroThenTheArmourSuit) {
    auto& store = host->getEntityManager();
    auto bar = spawn<BarLifeComponent>("hudLifeBar");
    ASSERT_TRUE(bar);
    auto shows = [&](int n) {
        return bar->sprite->texture == picture("resources/sprites/barlife/barlife_" + std::to_string(n) + ".png");
    };

    // The hero is wired to its own Transform, Health and the store; the suit entity starts at 50
    // of 100.
    const EntityId heroId = addBody(store, 160, 60);
    RovanControllerParameters p;
    p.transform = store.getComponent<Transform>(heroId);
    p.entityManager = &store;
    p.health = store.getComponent<HealthComponent>(heroId);
    store.addComponent(heroId, typeid(RovanController), std::make_shared<RovanController>(p));
    const EntityId armorId = addBody(store, 100, 50);
    store.addComponent(armorId, typeid(RovanArmorController), std::make_shared<RovanArmorController>());

    const struct {
        float health;
        int picture;
    } heroCases[] = {{160, 16}, {100, 10}, {159.9f, 15}, {0, 0}};
    for (const auto& c : heroCases) {
        store.getComponent<HealthComponent>(heroId)->currentHealth = c.health;
        bar->update(kDt);
        EXPECT_TRUE(shows(c.picture)) << c.health << " of 160";
    }

    // processDeletion makes the removal visible to the bar before its next update.
    store.deleteEntity(heroId);  // the hero climbs into the suit
    store.processDeletion();
    bar->update(kDt);
    // The suit's 50 of 100 gives 8 of 16.
    EXPECT_TRUE(shows(8)) << "the suit's 50 of 100";

    store.deleteEntity(armorId);
    store.processDeletion();
    bar->update(kDt);
    EXPECT_TRUE(shows(8)) << "with nobody to follow the bar keeps its picture";
}

// Writes a scene with a camera at (400, 300), a parallax background and both HUD prefabs, then
// draws one frame.
TEST_F(BarsTest, HudBarsDrawInTheTopLeftCorner) {
    dir.write("resources/scenes/hud.scene", R"({"name": "hud", "entities": [
        {"components": {"Transform": {"posX": 400, "posY": 300}, "Camera": {}}},
        {"components": {"Transform": {"posX": 0, "posY": 0, "sizeX": 1, "sizeY": 1},
                        "Sprite": {"texturePath": "sprites/backgrounds/ice/iceMountains.png"},
                        "ParallaxLayer": {"x": 0, "speed": 0.2}}},
        {"prefab": "hudLifeBar"},
        {"prefab": "hudWeaponBar"}]})");
    scenes.addScene("hud");
    Scene* hud = scenes.getScene("hud");
    frames(1);
    draw(hud, "hud");
    // Both bars sit inside the view's top-left corner at twice their native size.
    const SDL_Rect life{static_cast<int>(0.04f * 800), static_cast<int>(0.06f * 600), 20, 120};
    const SDL_Rect weapon{static_cast<int>(0.075f * 800), static_cast<int>(0.06f * 600), 20, 136};
    for (const SDL_Rect& r : {life, weapon}) {
        // The centre of each bar must differ from the pixel 12 px to its right, which shows the
        // bar was drawn there.
        const Rgba outside = canvas.pixel(r.x + r.w + 12, r.y + r.h / 2);
        EXPECT_NE(canvas.pixel(r.x + r.w / 2, r.y + r.h / 2), outside) << r;
    }
}
