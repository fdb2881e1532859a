// The real hero on the real stages under a seeded random stream of inputs and
// frame times (1/240 s to 1/15 s, with rare stalls of 0.25, 0.5 and 1 s):
// after every frame its box sits no deeper than two pixels in any terrain
// piece and it has gone through none. Seeds that once failed stay listed.
// ROVAN_FOOTING_SEEDS (comma separated) and ROVAN_FOOTING_SECONDS widen a run.
#include "HealthComponent.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Footing.h"
#include "InputManager.h"
#include "Rigidbody.h"
#include "Scene.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "player/RovanArmorController.h"
#include "player/RovanCamera.h"
#include "player/RovanController.h"
#include "support/RealGame.h"

namespace {

struct FootingRun {
    const char* level;
    unsigned seed;
    float seconds;
    float fromX = 0, fromY = 0;  // where the walk begins (feet), if not where the hero starts
    bool intoTheArena = false;   // the walk must get into the boss arena
};

std::vector<FootingRun> runs() {
    // 5, 8, 10 and 12 once found a hero inside a slope or a ledge's corner.
    std::vector<unsigned> seeds = {1, 5, 8, 10, 12};
    if (const char* env = std::getenv("ROVAN_FOOTING_SEEDS")) {
        seeds.clear();
        std::stringstream list(env);
        for (std::string s; std::getline(list, s, ',');) seeds.push_back(static_cast<unsigned>(std::stoul(s)));
    }
    const char* env = std::getenv("ROVAN_FOOTING_SECONDS");
    const float seconds = env ? std::stof(env) : 24.0f;
    std::vector<FootingRun> out;
    for (const char* level : {"levels/frostling", "levels/tuskar"})
        for (unsigned seed : seeds) out.push_back({level, seed, seconds});
    // Long walks that once ended with the hero inside the ice arena's wall:
    // squeezed there by the boss, or knocked back into the lip. They begin on the
    // calm run before the shaft and must get into the arena, as they once did
    // from the stage's start.
    if (!std::getenv("ROVAN_FOOTING_SEEDS"))
        for (unsigned seed : {14u, 89u, 186u, 249u})
            out.push_back({"levels/frostling", seed, 60.0f, 3000.0f, -640.0f, true});
    return out;
}

class Footing : public testing::TestWithParam<FootingRun> {};

Rect heroBox(EntityManager& store, EntityId hero) {
    auto* collider = store.getComponent<Collider>(hero);
    collider->updateBoundingBox();
    return collider->getBoundingBox();
}

}  // namespace

TEST_P(Footing, TheHeroNeverSinksIntoTerrain) {
    const FootingRun run = GetParam();
    RealGame game;
    game.run->load("loading_scene");
    game.run->load(run.level);
    EntityManager& store = game.run->scenes().getScene(run.level)->getEntityManager();
    const std::vector<TerrainPiece> terrain = terrainOf(store);
    float lowest = -1e9f;
    for (const TerrainPiece& p : terrain) lowest = std::max(lowest, p.box.y + p.box.h);

    std::mt19937 rng(run.seed);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto chance = [&](float p) { return uniform(0, 1) < p; };

    auto hero = [&] {
        std::shared_ptr<RovanController> found;
        const EntityId id = store.findComponent(found);
        return std::make_pair(found.get(), id);
    };
    // A spot on top of a random piece with room for the hero above it.
    auto placeAnywhere = [&](RovanController* h) {
        for (int tries = 0; tries < 1000; ++tries) {
            const TerrainPiece& p = terrain[std::uniform_int_distribution<std::size_t>(0, terrain.size() - 1)(rng)];
            if (p.kind != TerrainPiece::Box || p.box.w < 40) continue;
            const float x = uniform(p.box.x + 18, p.box.x + p.box.w - 18);
            const Rect box(x - 18, p.box.y - 81, 36, 80);
            bool free = true;
            for (const TerrainPiece& q : terrain) free = free && depthIn(box, q) == 0.0f;
            if (!free) continue;
            h->transform->posX = x;
            h->transform->posY = p.box.y - 41;
            h->rigidbody->velocityX = h->rigidbody->velocityY = 0;
            return;
        }
        FAIL() << "no free spot on the level";
    };

    // The random walk is about the hero's own footing: a suit it wanders into would take it
    // out of play, an enemy would end it.
    leaveOnlyTheHero(store);
    game.run->run(1, 1.0f / 60.0f);
    ASSERT_NE(hero().first, nullptr);
    if (run.fromX != 0) {
        hero().first->transform->posX = run.fromX;
        hero().first->transform->posY = run.fromY - 41;
        game.run->run(1, 1.0f / 60.0f);
    }

    bool left = false, right = false, dash = false, jump = false, shoot = false;
    float segment = 0, jumpHold = 0, time = 0;
    int frame = 0;
    Rect before = heroBox(store, hero().second);
    std::string last;
    while (time < run.seconds) {
        auto [h, id] = hero();
        ASSERT_NE(h, nullptr) << "the hero is gone at " << time << " s";
        if (segment <= 0) {
            segment = uniform(0.1f, 1.2f);
            const float move = uniform(0, 1);
            left = move < 0.25f;
            right = move > 0.55f;
            dash = chance(0.3f);
            jump = chance(0.5f);
            jumpHold = uniform(0.02f, 0.5f);
            shoot = chance(0.2f);
        }
        // Against a wall in the air, kick off it now and then.
        if (!jump && h->animator->getBool("touchingWall") && !h->animator->getBool("isGrounded") && chance(0.2f)) {
            jump = true;
            jumpHold = 0.05f;
        }
        InputManager::setKeyStateForTest(SDL_SCANCODE_LEFT, left);
        InputManager::setKeyStateForTest(SDL_SCANCODE_RIGHT, right);
        InputManager::setKeyStateForTest(SDL_SCANCODE_C, dash);
        InputManager::setKeyStateForTest(SDL_SCANCODE_Z, jump && jumpHold > 0);
        InputManager::setKeyStateForTest(SDL_SCANCODE_X, shoot);

        float dt = std::exp(uniform(std::log(1.0f / 240), std::log(1.0f / 15)));
        if (chance(0.004f)) dt = std::vector<float>{0.25f, 0.5f, 1.0f}[frame % 3];
        // The walk may reach the boss arena: the hero must not die of the fight.
        h->health->heal(h->health->getMaxHealth());
        game.run->run(1, dt);
        time += dt, segment -= dt, jumpHold -= dt, ++frame;

        std::tie(h, id) = hero();
        ASSERT_NE(h, nullptr) << "hero gone after " << last;
        const Rect now = heroBox(store, id);
        std::ostringstream where;
        where << run.level << " seed " << run.seed << ", frame " << frame << " (" << time << " s, dt " << dt
              << "): hero at " << h->transform->posX << ", " << h->transform->posY << " v " << h->rigidbody->velocityX
              << ", " << h->rigidbody->velocityY << " keys " << left << right << dash << jump << shoot
              << ", frame before: " << last;
        for (const TerrainPiece& p : terrain) {
            ASSERT_LE(depthIn(now, p), 2.0f) << "inside terrain " << p.entity << " (" << p.box.x << ", " << p.box.y
                                             << ", " << p.box.w << ", " << p.box.h << ") at " << where.str();
            ASSERT_FALSE(passedThrough(before, now, p)) << "through terrain " << p.entity << " at " << where.str();
        }
        last = where.str().substr(0, where.str().find(", frame before"));
        // Out through a pit: start again somewhere else.
        if (now.y > lowest + 200) {
            placeAnywhere(h);
            game.run->run(1, 1.0f / 60.0f);
        }
        before = heroBox(store, id);
    }
    if (run.intoTheArena) {
        std::shared_ptr<RovanCamera> camera;
        store.findComponent(camera);
        ASSERT_TRUE(camera);
        EXPECT_TRUE(camera->bossSpawned) << "the walk got into the arena";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, Footing, testing::ValuesIn(runs()), [](const auto& info) {
    std::string name = info.param.level;
    return name.substr(name.find('/') + 1) + "_seed" + std::to_string(info.param.seed) + "_" +
           std::to_string(static_cast<int>(info.param.seconds)) + "s";
});
