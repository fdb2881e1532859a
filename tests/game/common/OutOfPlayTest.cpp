/*
 * Checks which positions count as out of play around the camera's view. Without a camera nothing
 * is out. With an 800 by 600 view, a point is out once it is more than half the view plus one
 * whole screen from the camera: 400 + 800 = 1200 px sideways or 300 + 600 = 900 px vertically.
 * removeIfOut queues the deletion of an entity that is out and returns true. On the real ice
 * stage, forty presses of X must leave no hero shot ten seconds later, while the hero itself
 * survives.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Camera.h"
#include "EntityManager.h"
#include "InputManager.h"
#include "Scene.h"
#include "Transform.h"
#include "common/OutOfPlay.h"
#include "player/RovanBulletComponent.h"
#include "player/RovanController.h"
#include "support/RealGame.h"

namespace {

// The entity gets a centred Transform at (x, y) and nothing else, which is all the out-of-play
// check reads.
EntityId addAt(EntityManager& store, float x, float y) {
    const EntityId id = store.createEntity();
    store.addComponent(id, typeid(Transform), std::make_shared<Transform>(TransformParameters(x, y, 0, 1, 1, CENTER)));
    return id;
}

}  // namespace

TEST(OutOfPlay, OneScreenBeyondTheViewEachWay) {
    EntityManager store("level");
    EXPECT_FALSE(OutOfPlay::isOut(store, 1e6f, 1e6f)) << "no camera, no view: nothing is out";

    const EntityId eye = addAt(store, 1000, 500);
    store.addComponent(eye, typeid(Camera),
                       std::make_shared<Camera>(CameraParameters(store.getComponent<Transform>(eye), 1, 800, 600)));
    // The camera sits at (1000, 500). An offset of 1199 stays inside the 1200 limit and 1201 goes
    // past it; likewise 899 and 901 straddle the 900 limit. 1e30 shows that a huge value still
    // counts as out.
    struct Case {
        float x, y;
        bool out;
    } cases[] = {
        {1000, 500, false},  {1000 + 1199, 500, false}, {1000 + 1201, 500, true}, {1000 - 1201, 500, true},
        {1000, 500 + 899, false}, {1000, 500 + 901, true}, {1000, 500 - 901, true}, {1e30f, 500, true},
    };
    for (const Case& c : cases) EXPECT_EQ(OutOfPlay::isOut(store, c.x, c.y), c.out) << c.x << ", " << c.y;

    // One entity is 4000 px right of the camera and out, and one is 300 px right and in. Only the
    // far one is queued for deletion.
    const EntityId far = addAt(store, 5000, 500), near = addAt(store, 1300, 500);
    EXPECT_TRUE(OutOfPlay::removeIfOut(store, far));
    EXPECT_FALSE(OutOfPlay::removeIfOut(store, near));
    EXPECT_TRUE(store.isPendingDeletion(far));
    EXPECT_FALSE(store.isPendingDeletion(near));
}

// Missed shots on the real ice stage do not pile up: forty presses, and ten
// seconds later none of them is left.
TEST(OutOfPlay, MissedShotsAreRemovedOnTheRealStage) {
    RealGame game;
    game.run->load("loading_scene");
    game.run->load("levels/frostling");
    EntityManager& store = game.run->scenes().getScene("levels/frostling")->getEntityManager();
    auto shots = [&] {
        int n = 0;
        for (EntityId id : store.getEntities()) n += store.getComponent<RovanBulletComponent>(id) != nullptr;
        return n;
    };
    // Sixty frames give the hero time to land before the shooting starts.
    game.run->run(60, 1.0f / 60.0f);  // land
    int most = 0;
    for (int press = 0; press < 40; ++press) {
        InputManager::setKeyStateForTest(SDL_SCANCODE_X, true);
        // X is held for two frames and then released for twelve, at differing frame times, so each
        // press fires separately. The highest shot count seen is kept to prove that shots existed.
        game.run->run(2, 1.0f / 50.0f);
        InputManager::setKeyStateForTest(SDL_SCANCODE_X, false);
        game.run->run(12, 1.0f / 45.0f);
        most = std::max(most, shots());
    }
    EXPECT_GT(most, 1) << "shots were fired";
    // 600 frames at 1/60 s make ten seconds, enough for every shot to leave the view and be
    // removed.
    game.run->run(600, 1.0f / 60.0f);
    EXPECT_EQ(shots(), 0);
    std::shared_ptr<RovanController> hero;
    // The hero must still exist, so the shot removal never took it.
    store.findComponent(hero);
    EXPECT_NE(hero, nullptr) << "the hero is not taken for a shot";
}
