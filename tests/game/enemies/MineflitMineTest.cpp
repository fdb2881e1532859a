#include "HealthComponent.h"
#include "enemies/BigExplosionComponent.h"
#include "enemies/EnemyComponent.h"
#include "enemies/MineflitMineComponent.h"
#include "game/player/HeroWorld.h"

namespace {

class MineflitMine : public HeroWorld {
protected:
    // Frame times vary as in the game.
    float step(int i) {
        static constexpr float dts[] = {1.0f / 60.0f, 1.0f / 45.0f, 1.0f / 120.0f, 1.0f / 30.0f};
        const float dt = dts[i % 4];
        run->run(1, dt);
        return dt;
    }

    // A mine thrown as the Mineflit throws it.
    MineflitMineComponent* throwMine(float x, float y, float vx) {
        const EntityId id = EnemyComponent::spawnAt("mineflitmine", store(), x, y);
        auto* mine = store().getComponent<MineflitMineComponent>(id);
        mine->start();
        mine->rigidbody->velocityX = vx;
        return mine;
    }

    // Plays until the mine has landed; returns where.
    Transform landed(MineflitMineComponent* mine) {
        for (int i = 0; i < 600 && !mine->getBool("isLanded"); ++i) step(i);
        EXPECT_TRUE(mine->getBool("isLanded"));
        return *mine->transform;
    }

    EntityId blast() {
        for (EntityId id : store().getEntities())
            if (store().getComponent<BigExplosionComponent>(id)) return id;
        return 0;
    }
    int blastFrame(EntityId id) {
        return store().getComponent<AnimatorComponent>(id)->stateMachine.states.at("bigExplosion").currentFrame;
    }
};

}  // namespace

// Thrown sideways, it carries until it lands on the floor, stops dead there
// and blows up 2.3 s after landing into one big explosion at its place.
TEST_F(MineflitMine, LandsStopsAndBlowsUpAfterItsFuse) {
    auto* mine = throwMine(-300, 300, 100);
    const EntityId id = mine->entityId;
    const Transform at = landed(mine);
    EXPECT_GT(at.posX, -300.0f + 20.0f) << "the throw carried";
    EXPECT_NEAR(at.posY, kFloorTop - 7.0f, 1.0f) << "resting on the floor";
    EXPECT_EQ(mine->rigidbody->velocityX, 0.0f);
    float t = 0.0f;
    for (int i = 0; store().hasEntity(id) && t < 5.0f; ++i) {
        ASSERT_EQ(blast(), 0u);
        EXPECT_NEAR(mine->transform->posX, at.posX, 0.5f) << "it never moves again";
        t += step(i);
    }
    EXPECT_FALSE(store().hasEntity(id));
    EXPECT_NEAR(t, 2.3f, 1.0f / 30.0f + 1e-3f);
    const EntityId b = blast();
    ASSERT_NE(b, 0u);
    EXPECT_FLOAT_EQ(store().getComponent<Transform>(b)->posX, at.posX);
    EXPECT_NEAR(store().getComponent<Transform>(b)->posY, at.posY, 1.0f);
}

// The blast hurts a hero within its reach while it is young; once it has
// shrunk (frame 5) a hero standing in its middle is safe, and it is gone
// at frame 10.
TEST_F(MineflitMine, BlastReachAndEnd) {
    struct Case {
        float dx;
        bool late;  // the hero steps into the middle after the shrink
        bool hurt;
    };
    const Case cases[] = {{30, false, true}, {60, false, true}, {120, false, false}, {0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("hero " + std::to_string(c.dx) + (c.late ? " late" : ""));
        for (EntityId id : store().getEntities())
            if (store().getComponent<RovanController>(id)) store().deleteEntity(id);
        frames(1);
        const float x = -1500.0f + 400.0f * static_cast<float>(&c - cases);
        RovanController* hero = groundedHero(x + (c.late ? 300.0f : c.dx));
        const float full = hero->health->getCurrentHealth();
        auto* mine = throwMine(x, kFloorTop - 40.0f, 0);
        const EntityId id = mine->entityId;
        landed(mine);
        for (int i = 0; store().hasEntity(id); ++i) step(i);
        const EntityId b = blast();
        ASSERT_NE(b, 0u);
        if (c.late) {
            for (int i = 0; blastFrame(b) < BigExplosionComponent::shrinkFrame; ++i) step(i);
            step(0);
            hero->transform->posX = x;
        }
        for (int i = 0; store().hasEntity(b) && i < 200; ++i) {
            step(i);
            if (c.late) hero->transform->posX = x;
        }
        EXPECT_FALSE(store().hasEntity(b));
        EXPECT_EQ(hero->health->getCurrentHealth() < full, c.hurt);
    }
}
