// The hero meets the enemies in the test scenes of tests/scenes and kills
// each with charged shots, which leaves an explosion and a drop: the walkers
// once they have hurt it, the flyers and the claw as they come at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "AudioManager.h"
#include "EntityManager.h"
#include "HealthComponent.h"
#include "InputManager.h"
#include "Scene.h"
#include "SceneSnapshot.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "enemies/BuzzletController.h"
#include "enemies/CleavorController.h"
#include "enemies/CrawlixController.h"
#include "enemies/DelvonController.h"
#include "enemies/DuskflapController.h"
#include "enemies/EmberwadeController.h"
#include "enemies/FlailorController.h"
#include "enemies/FrostlobController.h"
#include "enemies/GrapplorController.h"
#include "enemies/LepronController.h"
#include "enemies/MineflitController.h"
#include "enemies/RondakController.h"
#include "enemies/SmallExplosionComponent.h"
#include "physics/Collider.h"
#include "player/RovanController.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

class EnemyTrial : public testing::Test {
protected:
    void SetUp() override {
        const fs::path source = ROVAN_SOURCE_DIR;
        linkLevelWorld(dir);
        for (const auto& entry : fs::directory_iterator(source / "tests/scenes"))
            if (entry.path().extension() == ".scene")
                fs::copy_file(entry.path(), dir.path / "resources/scenes" / entry.path().filename());
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        InputManager::resetForTest();
        AudioManager::resetInstance();
        run = std::make_unique<SceneSnapshot>();
        run->scenes().setClock([] { return 0u; });
        run->load("loading_scene");
        run->load("pauseMenu");
        AnimatorComponent::onUndeclaredParameter = [](const std::string& name, AnimatorParameter::Type) {
            ADD_FAILURE() << "animator parameter used by code but not declared by data: " << name;
        };
    }
    void TearDown() override {
        AnimatorComponent::onUndeclaredParameter = nullptr;
        InputManager::resetForTest();
        run.reset();
        AudioManager::resetInstance();
    }

    EntityManager& store() { return run->scenes().getScene(level)->getEntityManager(); }
    RovanController* hero() {
        std::shared_ptr<RovanController> found;
        store().findComponent(found);
        return found.get();
    }
    // Frame times vary as in the game.
    float step() {
        static constexpr float dts[] = {1.0f / 60.0f, 1.0f / 45.0f, 1.0f / 120.0f, 1.0f / 30.0f};
        const float dt = dts[frame++ % 4];
        run->run(1, dt);
        return dt;
    }
    bool until(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    static void hold(SDL_Scancode key, bool down) { InputManager::setKeyStateForTest(key, down); }

    template <class Enemy>
    void meet(const char* what) {
        SCOPED_TRACE(what);
        std::shared_ptr<Enemy> found;
        const EntityId id = store().findComponent(found);
        ASSERT_TRUE(found) << "no " << what << " in " << level;
        RovanController* h = hero();
        ASSERT_NE(h, nullptr);
        h->health->heal(1000.0f);
        const float full = h->health->getCurrentHealth();

        // Walk toward it until it hurts the hero.
        hold(SDL_SCANCODE_RIGHT, true);
        const bool hurt = until([&] { return hero() && hero()->health->getCurrentHealth() < full; }, 60 * 20);
        hold(SDL_SCANCODE_RIGHT, false);
        ASSERT_TRUE(hurt) << "never attacked";
        ASSERT_TRUE(store().hasEntity(id));
        // Close in to shooting distance, at its height.
        Transform* target = store().getComponent<Transform>(id);
        hold(SDL_SCANCODE_RIGHT, true);
        until([&] { return !store().hasEntity(id) || target->posX - hero()->transform->posX < 170.0f; }, 60 * 3);
        hold(SDL_SCANCODE_RIGHT, false);

        // Charged shots until it is gone; the drop rolls its kind as it spawns.
        testing::internal::CaptureStdout();
        bool gone = false;
        for (int shot = 0; shot < 8 && !gone; ++shot) {
            hold(SDL_SCANCODE_X, true);
            gone = until([&] { return !store().hasEntity(id); }, 100);
            hold(SDL_SCANCODE_X, false);
            gone = gone || until([&] { return !store().hasEntity(id); }, 40);
            hero()->health->heal(1000.0f);  // the trial is about the enemy, not the hero's survival
        }
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(gone) << "still alive after eight charged shots";
        EXPECT_NE(out.find("Random: "), std::string::npos) << "a drop was spawned and rolled";
        int explosions = 0;
        for (EntityId e : store().getEntities())
            if (store().getComponent<SmallExplosionComponent>(e)) ++explosions;
        EXPECT_EQ(explosions, 1);
        until([&] { return false; }, 40);  // let the explosion and any drop go
    }

    // For enemies that come at the hero or wait above its path: the hero
    // charges from the start while it walks on until it is within `reach`,
    // and lets a charged shot go whenever the enemy is ahead at the height a
    // shot flies at; again until the enemy is gone.
    template <class Enemy>
    void ambush(const char* what, float reach) {
        SCOPED_TRACE(what);
        std::shared_ptr<Enemy> found;
        const EntityId id = store().findComponent(found);
        ASSERT_TRUE(found) << "no " << what << " in " << level;
        found.reset();
        testing::internal::CaptureStdout();
        float charged = 0.0f;
        int shots = 0;
        for (int i = 0; i < 60 * 40 && store().hasEntity(id); ++i) {
            RovanController* h = hero();
            if (!h) break;
            h->health->heal(1000.0f);  // the trial is about the enemy, not the hero's survival
            const Transform* target = store().getComponent<Transform>(id);
            const float dx = target->posX - h->transform->posX;
            hold(SDL_SCANCODE_RIGHT, dx > reach);
            // A charged shot flies 4 px above the hero's centre and is 60 px tall.
            const Rect body = store().getComponent<Collider>(id)->getBoundingBox();
            const float shotY = h->transform->posY - 4.0f;
            const bool level = body.y < shotY + 26.0f && body.y + body.h > shotY - 26.0f;
            const bool ahead = dx > 0.0f && dx < 320.0f && level;
            const bool letGo = ahead && charged >= 1.6f;
            hold(SDL_SCANCODE_X, !letGo);
            const float dt = step();
            charged = letGo ? 0.0f : charged + dt;
            shots += letGo;
        }
        hold(SDL_SCANCODE_RIGHT, false);
        hold(SDL_SCANCODE_X, false);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_FALSE(store().hasEntity(id)) << "still there after " << shots << " charged shots";
        EXPECT_GE(shots, 1);
        EXPECT_NE(out.find("Random: "), std::string::npos) << "a drop was spawned and rolled";
        int explosions = 0;
        for (EntityId e : store().getEntities())
            if (store().getComponent<SmallExplosionComponent>(e)) ++explosions;
        EXPECT_EQ(explosions, 1);
        until([&] { return false; }, 40);  // let the explosion and any drop go
    }

    void play(const std::string& name) {
        if (!level.empty()) run->scenes().removeScene(level);
        level = name;
        run->load(level);
        step();
    }

    TempWorkDir dir;
    std::unique_ptr<SceneSnapshot> run;
    std::string level;
    int frame = 0;
};

}  // namespace

TEST_F(EnemyTrial, TheHeroMeetsAndBeatsEachEnemy) {
    play("enemyTrialHopper");
    meet<LepronController>("hopping shooter");
    meet<EmberwadeController>("fire thrower");
    play("enemyTrialIce");
    meet<FrostlobController>("ice thrower");
    play("enemyTrialCrawlers");
    meet<CrawlixController>("crawler");
    meet<RondakController>("roller");
    play("enemyTrialBuilder");
    meet<CleavorController>("block builder");
}

// The enemies that fly at the hero or wait above its path, each in a test
// scene of its own: the hero walks on charging and beats each with charged shots.
TEST_F(EnemyTrial, TheHeroPassesAndBeatsEachFlyer) {
    play("enemyTrialBuzzlet");
    ambush<BuzzletController>("homing flyer", 200.0f);
    play("enemyTrialDuskflap");
    ambush<DuskflapController>("swooping flyer", 200.0f);
    play("enemyTrialMineflit");
    ambush<MineflitController>("mine layer", 200.0f);
    play("enemyTrialGrapplor");
    ambush<GrapplorController>("claw dropper", 40.0f);
}

// The chain enemy is hurt only while its chain is out: the charged shots
// that land then finish it.
TEST_F(EnemyTrial, TheHeroBeatsTheChainEnemy) {
    play("enemyTrialFlailor");
    meet<FlailorController>("ball-and-chain enemy");
}

TEST_F(EnemyTrial, TheHeroBeatsThePickAxeThrower) {
    play("enemyTrialDelvon");
    meet<DelvonController>("pick-axe thrower");
}
