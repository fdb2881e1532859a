// The boss fights on the real stages: F1 section by section to the arena, a
// scripted player that turns to the boss and lets charged shots go until it
// falls, and the stage giving way to the stage select.
#pragma once

#include <set>
#include <string>

#include "HealthComponent.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "game/levels/Footing.h"
#include "game/levels/LevelPlay.h"

class BossFight : public LevelPlay {
protected:
    // The F1 debug key: jumps the hero to the current section's point.
    void pressF1() {
        InputManager::setKeyStateForTest(SDL_SCANCODE_F1, true);
        step();
        InputManager::setKeyStateForTest(SDL_SCANCODE_F1, false);
        step();
    }
    // Section by section through the stage to the last section's trigger, before the arena.
    void toTheArena() {
        while (camera->triggerIndex + 1 < static_cast<int>(camera->cameraTriggers.size())) pressF1();
    }

    // What a fight showed: the boss's attack states seen, whether it hurt the
    // hero and whether it fell.
    struct Fought {
        std::set<std::string> attacks;
        bool hurt = false;
        bool beaten = false;
    };
    // Turns towards the boss, charges, lets go, again and again until the boss's
    // entity is gone; the hero is healed every frame, and the boss too until it
    // has hurt the hero once (its attacks come at random). States in `attackStates`
    // are collected.
    template <class Boss>
    Fought fight(Boss* boss, EntityId bossId, const std::set<std::string>& attackStates) {
        Fought result;
        const float full = hero->health->getMaxHealth();
        auto alive = [&] { return store->hasEntity(bossId) && !store->isPendingDeletion(bossId); };
        for (int cycle = 0; cycle < 60 && alive(); ++cycle) {
            const bool right = boss->transform->posX > x();
            keys(!right, right, false);
            step();
            keys(false, false, false);
            InputManager::setKeyStateForTest(SDL_SCANCODE_X, true);
            for (int i = 0; i < 100 && alive(); ++i) {
                if (!step()) {
                    ADD_FAILURE() << "the hero is gone";
                    InputManager::setKeyStateForTest(SDL_SCANCODE_X, false);
                    return result;
                }
                if (!alive()) break;  // removed by this step: its components are gone
                const std::string state = boss->animator->currentState();
                if (attackStates.count(state)) result.attacks.insert(state);
                if (hero->health->getCurrentHealth() < full) result.hurt = true;
                hero->health->heal(full);
                if (!result.hurt) boss->health->heal(boss->health->getMaxHealth());
            }
            InputManager::setKeyStateForTest(SDL_SCANCODE_X, false);
            for (int i = 0; i < 20 && alive(); ++i) step();
        }
        result.beaten = !alive();
        return result;
    }

    // After the boss's defeat the fader covers the screen, loads the stage
    // select and drops the stage.
    void expectTheStageSelectNext() {
        RovanLevelsManager* fader = RovanLevelsManager::getInstance();
        EXPECT_EQ(fader->sceneToLoad, "levelSelectorMenu");
        EXPECT_EQ(fader->sceneToRemove, level());
        SceneManager& scenes = game.run->scenes();
        for (int i = 0; i < 600 && (scenes.getScene(level()) || !scenes.getScene("levelSelectorMenu")); ++i)
            game.run->run(1, kDt);
        EXPECT_EQ(scenes.getScene(level()), nullptr);
        EXPECT_NE(scenes.getScene("levelSelectorMenu"), nullptr);
    }
};
