/*
 * Checks the pickup spawned from the "drop" prefab inside the headless HeroWorld level. It covers
 * how a roll in [0, 1) picks the drop's kind and healing, that a seeded engine or a seeded
 * RandomSource makes rolls repeat, who can pick the drop up, and how long an untouched drop lasts.
 * Most tests start from spawnDrop, which keeps spawning until a drop survives its own first roll
 * and then clears its kind flags. Each case can then set a kind with chooseKind, or reseed and
 * call start. Removal is checked only after frames(1), once pending deletions have been processed.
 */
#include <random>

#include "HealthComponent.h"
#include "RandomSource.h"
#include "game/player/HeroWorld.h"
#include "player/DropController.h"

namespace {

class Drops : public HeroWorld {
protected:
    // A drop whose own first roll kept it (0.72 or more removes it), its kind cleared.
    DropController* spawnDrop() {
        // Loops because a drop whose first roll removes it is already pending deletion when
        // spawned; that id is skipped and left to go on the next frame.
        for (;;) {
            const EntityId id = PrefabManager::getInstance()->spawn("drop", store());
            if (store().isPendingDeletion(id)) continue;
            auto* drop = store().getComponent<DropController>(id);
            // Clearing all three flags gives every test a kindless drop, whatever the kept roll
            // chose.
            drop->isSmallLife = drop->isBigLife = drop->isExtraLife = false;
            return drop;
        }
    }
};

}  // namespace

TEST_F(Drops, RollsPickTheKindAndTheHealing) {
    struct Case {
        float roll;
        const char* parameter;  // null: no drop
        float healed;
    };
    // Roll bands: below 0.4 is small life and heals 30; from 0.4 to below 0.67 is big life and
    // heals 75; up to below 0.72 is extra life, which heals nothing here; 0.72 and up removes the
    // drop. For example, 0.66 is still big life and 0.7 is extra life.
    const Case cases[] = {{0.0f, "isSmallLife", 30}, {0.39f, "isSmallLife", 30}, {0.4f, "isBigLife", 75},
                          {0.66f, "isBigLife", 75},  {0.7f, "isExtraLife", 0},   {0.72f, nullptr, 0},
                          {0.99f, nullptr, 0}};
    // The hero is landed first so its health and collider are live; its collider is handed to each
    // drop as the partner for the pickup.
    RovanController* hero = groundedHero();
    Collider* heroCollider = store().getComponent<Collider>(hero->entityId);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        DropController* drop = spawnDrop();
        const EntityId id = drop->entityId;
        drop->chooseKind(c.roll);
        // Reset in every case so the expected health is 100 plus the healing, for example 175 for
        // big life.
        hero->health->currentHealth = 100.0f;
        // A null parameter means the roll removed the drop, so only its absence after one frame is
        // checked.
        if (!c.parameter) {
            frames(1);
            EXPECT_FALSE(store().hasEntity(id));
            continue;
        }
        EXPECT_TRUE(drop->animator->getBool(c.parameter));
        // Calls the drop collider's callback directly, as the collision pass would, instead of
        // moving the bodies until they touch.
        drop->collider->onCollisionEnter(heroCollider, CollisionResult{});
        EXPECT_FLOAT_EQ(hero->health->getCurrentHealth(), 100.0f + c.healed);
        frames(1);
        EXPECT_FALSE(store().hasEntity(id)) << "consumed";
    }
}

TEST_F(Drops, ASeededRollIsTheGeneratorsFirstDraw) {
    for (unsigned seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        DropController* drop = spawnDrop();
        const EntityId id = drop->entityId;
        // Seeding the drop's engine right before start makes start's roll the first draw of an
        // mt19937 through a [0, 1) float distribution, which the test repeats with `same` to
        // predict the result.
        drop->engine.seed(seed);
        std::mt19937 same(seed);
        const float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(same);
        drop->start();
        EXPECT_EQ(drop->isSmallLife, r < 0.4f);
        EXPECT_EQ(drop->isBigLife, r >= 0.4f && r < 0.67f);
        EXPECT_EQ(drop->isExtraLife, r >= 0.67f && r < 0.72f);
        // A roll of 0.72 or more sets no flag and schedules deletion instead.
        EXPECT_EQ(store().isPendingDeletion(id), r >= 0.72f);
        // Lets a drop that rolled removal be deleted before the next seed is tried.
        frames(1);
    }
}

// A replayed run seeds the game's random source: the drops then roll alike.
TEST_F(Drops, OnceTheGameIsSeededDropsRollTheSameKinds) {
    // Spawns eight drops under one RandomSource seed and writes '-' for removed, 's' for small,
    // 'b' for big and 'x' otherwise. unseed comes after the loop, so the second call starts from
    // the same seed.
    auto kinds = [&] {
        RandomSource::seed(5);
        std::string out;
        for (int i = 0; i < 8; ++i) {
            const EntityId id = PrefabManager::getInstance()->spawn("drop", store());
            const auto* d = store().getComponent<DropController>(id);
            out += store().isPendingDeletion(id) ? '-' : d->isSmallLife ? 's' : d->isBigLife ? 'b' : 'x';
        }
        RandomSource::unseed();
        return out;
    };
    const std::string first = kinds();
    EXPECT_EQ(kinds(), first);
    // Guards against a constant result: some character must differ from the first.
    EXPECT_NE(first.find_first_not_of(first[0]), std::string::npos) << "the rolls differ from drop to drop";
}

// Colliders tagged Enemy, rovanBullet or Terrain leave the drop in place as a kinematic trigger.
// The hero consumes it even at full health, and its health stays at the maximum.
TEST_F(Drops, OnlyTheHeroPicksItUpAndAFullHeroStillUsesIt) {
    RovanController* hero = groundedHero();
    DropController* drop = spawnDrop();
    const EntityId id = drop->entityId;
    drop->isSmallLife = true;
    for (const char* tag : {"Enemy", "rovanBullet", "Terrain"}) drop->onCollisionEnter(colliderTagged(tag), {});
    frames(1);
    ASSERT_TRUE(store().hasEntity(id));
    EXPECT_TRUE(drop->collider->isTriggerCol());
    EXPECT_TRUE(store().getComponent<Rigidbody>(id)->kinematic);

    const float full = hero->health->getMaxHealth();
    drop->onCollisionEnter(store().getComponent<Collider>(hero->entityId), {});
    EXPECT_FLOAT_EQ(hero->health->getCurrentHealth(), full);
    frames(1);
    EXPECT_FALSE(store().hasEntity(id));
}

TEST_F(Drops, WithoutAHeroTheDropStaysAndAnUntouchedOneIsGoneAfterSevenSeconds) {
    DropController* drop = spawnDrop();
    const EntityId id = drop->entityId;
    // Repeats start's roll for a seed: the first value of mt19937 through a [0, 1) float
    // distribution.
    auto firstDraw = [](unsigned seed) {
        std::mt19937 generator(seed);
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator);
    };
    unsigned seed = 0;  // one whose first draw is below 0.72, so the second start keeps the drop
    while (firstDraw(seed) >= 0.72f) ++seed;
    drop->engine.seed(seed);
    drop->start();  // the spawning enemy starts it again: the lifetime still counts from the first start
    ASSERT_FALSE(store().isPendingDeletion(id));
    // A separate collider tagged "Player" is not the hero, and the drop stays.
    drop->onCollisionEnter(colliderTagged("Player"), {});
    frames(1);
    // About 414 more frames at 1/60 s, so the total is still under seven seconds.
    frames(static_cast<int>(6.9f / kDt));
    EXPECT_TRUE(store().hasEntity(id));
    // Twelve more frames (0.2 s) carry the drop past seven seconds.
    frames(12);
    EXPECT_FALSE(store().hasEntity(id));
}
