// The ice boss fight on the real ice stage: the hero walks into the arena, the
// boss rises and attacks, charged shots defeat it and the stage gives way to
// the stage select.
#include <set>

#include "DynamicInputManager.h"
#include "bosses/GlaciorController.h"
#include "game/levels/Footing.h"
#include "game/levels/LevelPlay.h"

namespace {

class GlaciorFight : public LevelPlay {
protected:
    std::string level() const override { return "levels/frostling"; }

    // The F1 debug key: jumps the hero to the current section's point.
    void pressF1() {
        InputManager::setKeyStateForTest(SDL_SCANCODE_F1, true);
        step();
        InputManager::setKeyStateForTest(SDL_SCANCODE_F1, false);
        step();
    }
    // Section by section through the stage, into the shaft and onto the ledge before the arena.
    void toTheLedge() {
        const int arena = static_cast<int>(camera->cameraTriggers.size()) - 1;  // the last section's trigger
        while (camera->triggerIndex < arena) pressF1();
    }
};

}  // namespace

TEST_F(GlaciorFight, ChargedShotsDefeatTheBossAndTheStageEndsAtTheStageSelect) {
    leaveOnlyTheHero(*store);  // the boss alone: the stage's enemies stay out of the fight
    landAtStart();
    toTheLedge();
    ASSERT_TRUE(until([&] { return standing(); }, 240));
    EXPECT_FALSE(camera->bossSpawned);

    keys(false, true, false);
    ASSERT_TRUE(until([&] { return camera->bossSpawned; }, 600)) << "stuck at " << x() << ", " << y();
    keys(false, false, false);
    EXPECT_GT(x(), camera->bossTrigger);
    std::shared_ptr<GlaciorController> found;
    const EntityId bossId = store->findComponent(found);
    ASSERT_TRUE(found) << "the scripted ice boss rose";
    GlaciorController* boss = found.get();
    found.reset();  // the scene owns it
    EXPECT_NEAR(boss->transform->posX, camera->bossSpawnX, 10.0f) << "placed at the spawn point";

    // Fight: turn towards the boss, charge, let go; the scripted player never dies.
    std::set<std::string> attacks;
    bool hurt = false;
    const float full = hero->health->getMaxHealth();
    auto alive = [&] { return store->hasEntity(bossId) && !store->isPendingDeletion(bossId); };
    for (int cycle = 0; cycle < 60 && alive(); ++cycle) {
        const bool right = boss->transform->posX > x();
        keys(!right, right, false);
        step();
        keys(false, false, false);
        InputManager::setKeyStateForTest(SDL_SCANCODE_X, true);
        for (int i = 0; i < 100 && alive(); ++i) {
            if (!step()) FAIL() << "the hero is gone";
            if (!alive()) break;  // removed by this step: its components are gone
            const std::string state = boss->animator->currentState();
            if (state == "idleShooting" || state == "ice" || state == "dash" || state == "jump") attacks.insert(state);
            if (hero->health->getCurrentHealth() < full) hurt = true;
            hero->health->heal(full);
            // Not beaten before it has shown it can hurt: its attacks come at random.
            if (!hurt) boss->health->heal(boss->health->getMaxHealth());
        }
        InputManager::setKeyStateForTest(SDL_SCANCODE_X, false);
        for (int i = 0; i < 20 && alive(); ++i) step();
    }
    EXPECT_FALSE(attacks.empty()) << "the boss attacked";
    EXPECT_TRUE(hurt) << "and hurt the hero";
    ASSERT_FALSE(alive()) << "the boss is still standing";

    // Defeat: the fader covers the screen, loads the stage select and drops the stage.
    RovanLevelsManager* fader = RovanLevelsManager::getInstance();
    EXPECT_EQ(fader->sceneToLoad, "levelSelectorMenu");
    EXPECT_EQ(fader->sceneToRemove, "levels/frostling");
    SceneManager& scenes = game.run->scenes();
    for (int i = 0; i < 600 && (scenes.getScene("levels/frostling") || !scenes.getScene("levelSelectorMenu")); ++i)
        game.run->run(1, kDt);
    EXPECT_EQ(scenes.getScene("levels/frostling"), nullptr);
    EXPECT_NE(scenes.getScene("levelSelectorMenu"), nullptr);
}

// The arena's entrance is a lip the hero walks under and the boss is too tall
// for: a hero waiting on the ledge outside draws dashes and jumps towards it,
// and the boss must still be in its arena, not down the shaft.
TEST_F(GlaciorFight, TheHeroMayStepOutButTheBossStaysInItsArena) {
    leaveOnlyTheHero(*store);  // the boss alone: the stage's enemies stay out of the fight
    landAtStart();
    toTheLedge();
    ASSERT_TRUE(until([&] { return standing(); }, 240));
    keys(false, true, false);
    ASSERT_TRUE(until([&] { return camera->bossSpawned; }, 600)) << "stuck at " << x() << ", " << y();
    std::shared_ptr<GlaciorController> found;
    store->findComponent(found);
    ASSERT_TRUE(found);
    GlaciorController* boss = found.get();
    found.reset();

    const float entrance = 61 * 64.0f;  // right side of the wall the lip hangs from
    keys(true, false, false);
    ASSERT_TRUE(until([&] { return x() < entrance - 128.0f; }, 300)) << "the hero walks back out under the lip";
    keys(false, false, false);
    const float full = hero->health->getMaxHealth();
    float leftmost = boss->transform->posX;
    for (int i = 0; i < 60 * 20; ++i) {
        ASSERT_TRUE(step());
        hero->health->heal(full);
        leftmost = std::min(leftmost, boss->transform->posX);
    }
    EXPECT_GE(leftmost - 40.0f, entrance - 1.0f) << "the boss's box never passes the entrance";
    EXPECT_LT(boss->transform->posY, -18 * 64.0f) << "and it stands on the arena floor";
}
