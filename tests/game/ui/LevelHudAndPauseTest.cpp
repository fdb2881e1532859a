// The HUD and the pause screen over the real first ice stage with its hero.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HealthComponent.h"
#include "InputManager.h"
#include "Scene.h"
#include "SpriteRenderer.h"
#include "TextureManager.h"
#include "player/RovanController.h"
#include "support/RealGame.h"
#include "ui/BarLifeComponent.h"
#include "ui/PauseMenuComponent.h"

namespace {

class LevelHudAndPause : public testing::Test {
protected:
    void SetUp() override {
        run->load("loading_scene");
        run->load("pauseMenu");
        run->load("levels/frostling");
        level = run->scenes().getScene("levels/frostling");
        pause = run->scenes().getScene("pauseMenu");
        run->run(2, kDt);
    }

    template <class T>
    std::shared_ptr<T> find(Scene* scene) {
        std::shared_ptr<T> found;
        scene->getEntityManager().findComponent(found);
        return found;
    }

    static constexpr float kDt = 1.0f / 60.0f;
    RealGame game;
    std::unique_ptr<SceneSnapshot>& run = game.run;
    Scene* level = nullptr;
    Scene* pause = nullptr;
};

}  // namespace

TEST_F(LevelHudAndPause, EscapePausesAndASecondPressResumes) {
    ASSERT_TRUE(level->isActive());
    ASSERT_FALSE(pause->isActive());

    InputManager::setKeyStateForTest(SDL_SCANCODE_ESCAPE, true);
    run->run(5, kDt);
    EXPECT_FALSE(level->isActive());
    EXPECT_TRUE(pause->isActive()) << "the press that paused does not also resume";
    EXPECT_EQ(PauseMenuComponent::levelName, "levels/frostling");

    InputManager::setKeyStateForTest(SDL_SCANCODE_ESCAPE, false);
    run->run(1, kDt);
    InputManager::setKeyStateForTest(SDL_SCANCODE_ESCAPE, true);
    run->run(1, kDt);
    EXPECT_TRUE(level->isActive());
    EXPECT_FALSE(pause->isActive());
    run->run(3, kDt);
    EXPECT_TRUE(level->isActive()) << "held Escape does not pause again at once";
}

TEST_F(LevelHudAndPause, LifeBarShowsTheHerosHealth) {
    auto bar = find<BarLifeComponent>(level);
    auto hero = find<RovanController>(level);
    ASSERT_TRUE(bar && hero && hero->health);
    const float max = hero->health->getMaxHealth();
    hero->health->takeDamage(max * 3 / 8, 0);
    run->run(1, kDt);
    EXPECT_EQ(bar->sprite->texture, TextureManager::getInstance()->getTexture("resources/sprites/barlife/barlife_10.png"));
}
