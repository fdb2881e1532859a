#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MenuScenes.h"
#include "Transform.h"
#include "ui/BarPowerUpsComponent.h"
#include "ui/FullBarMenuComponent.h"
#include "ui/MenuSupport.h"
#include "ui/MiniBarMenuComponent.h"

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
    auto frame = [&] { bar->update(kDt); };

    press(SDL_SCANCODE_3, frame);
    EXPECT_EQ(bar->weapon, 7);
    EXPECT_TRUE(shows(7, 0));
    press(SDL_SCANCODE_A, frame);
    EXPECT_TRUE(shows(7, 1));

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

TEST_F(BarsTest, LoadersNameTheMissingSprite) {
    const struct {
        const char* key;
        const char* message;
    } cases[] = {
        {"BarMenu", "FullBarMenuComponent requires a SpriteRenderer component"},
        {"MiniBarMenu", "MiniBarMenuComponent requires a SpriteRenderer component"},
        {"BarPowerUpsComponent", "BarPowerUpsComponent requires a SpriteRenderer component"},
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
