#include "enemies/DelvonController.h"
#include "enemies/DelvonPickAxe.h"
#include "game/enemies/EnemyBench.h"

class Delvon : public EnemyBench {
protected:
    static constexpr float kX = 500.0f, kY = 300.0f;

    DelvonController* delvon() {
        auto* d = spawn<DelvonController>("delvon", kX, kY);
        d->rigidbody->kinematic = true;  // no floor here: stay put
        return d;
    }
    static void touch(Component* c, Collider* other, EntityManager& store) {
        store.getComponent<Collider>(c->entityId)->onCollisionEnter(other, CollisionResult{});
    }
};

TEST_F(Delvon, ThrowsAtAHeroWithinReachAndLaughsAfterAHit) {
    struct Case {
        int hero;  // 0 none, 1 present, 2 gone
        float dx;
        bool canAttack, hit;
        const char* next;
        int flip;
    };
    const Case cases[] = {
        {1, -300, true, false, "Attack", 0}, {1, 499, true, false, "Attack", 1}, {1, 100, false, false, "Idle", 0},
        {1, 0, true, false, "Idle", 0},      {1, 500, true, false, "Idle", 0},  {1, -500, true, false, "Idle", 0},
        {0, 0, true, false, "Idle", 0},      {2, 100, true, false, "Idle", 0},  {0, 0, false, true, "Laugh", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hero " + std::to_string(c.hero) + " at " + std::to_string(c.dx) +
                     (c.canAttack ? " ready" : "") + (c.hit ? " hit" : ""));
        freshScene();
        auto* d = delvon();
        if (c.hero) hero(kX + c.dx, kY - 200);  // its height plays no part
        if (c.hero == 2) removeHero();
        d->canAttack = c.canAttack;
        d->haDadoGolpe = c.hit;
        d->ia->update(1.0f / 60.0f);
        EXPECT_EQ(d->ia->getCurrentState(), c.next);
        EXPECT_EQ(d->getBool("isAttacking"), std::string(c.next) == "Attack");
        EXPECT_EQ(d->getBool("isLaughing"), std::string(c.next) == "Laugh");
        EXPECT_FALSE(d->haDadoGolpe) << "a hit makes one laugh";
        EXPECT_EQ(d->flip(), c.flip);
    }
}

// Four seconds of rest, then the "attack" animation throws on its frame 4:
// the pick-axe leaves 10 px to the facing side and 15 px up, aimed to reach
// where the hero stood in 2 s, spinning the way it flies.
TEST_F(Delvon, ThrowsASpinningPickAxeEveryFourSecondsOfRest) {
    auto* d = delvon();
    Transform* h = hero(kX - 300, kY);
    float t = 0.0f;
    for (int i = 0; d->ia->getCurrentState() != "Attack" && t < 5.0f; ++i) {
        tick(kDts[i % 5]);
        t += kDts[i % 5];
    }
    EXPECT_NEAR(t, 4.0f, 0.06f);
    ASSERT_TRUE(until([&] { return !all<DelvonPickAxe>().empty(); }, 1.0f));
    EXPECT_EQ(all<DelvonPickAxe>().size(), 1u);
    EXPECT_FALSE(d->canAttack);
    ASSERT_TRUE(until([&] { return d->ia->getCurrentState() == "Idle"; }, 0.2f));
    // No throw before another 4 s of rest.
    EXPECT_FALSE(until([&] { return all<DelvonPickAxe>().size() > 1; }, 3.5f));

    freshScene();
    d = delvon();
    h = hero(kX - 300, kY);
    d->setFlip(0);
    d->generarPickAxe();
    ASSERT_EQ(all<DelvonPickAxe>().size(), 1u);
    DelvonPickAxe* axe = all<DelvonPickAxe>()[0];
    EXPECT_FLOAT_EQ(axe->transform->posX, kX - 10);
    EXPECT_FLOAT_EQ(axe->transform->posY, kY - 15);
    EXPECT_FLOAT_EQ(axe->rigidbody->velocityX, -145.0f);
    EXPECT_FLOAT_EQ(axe->rigidbody->velocityY, -300.0f);
    EXPECT_FALSE(axe->spinRight);
    // Two seconds later it comes down where the hero stood, at its own height.
    float flown = 0.0f;
    for (int i = 0; flown < 2.0f - 1e-4f; ++i) {
        const float dt = std::min(kDts[i % 5], 2.0f - flown);
        tick(dt);
        flown += dt;
    }
    EXPECT_NEAR(axe->transform->rotZ, -370.0f * flown, 0.05f);
    EXPECT_NEAR(axe->transform->posX, h->posX, 0.5f);
    EXPECT_NEAR(axe->transform->posY, kY - 15, 300.0f * 0.05f);
}

// A pick-axe that misses is gone 5 s after the throw and makes no laugh; one
// that lands on the hero goes at once, and its thrower laughs 1.5 s.
TEST_F(Delvon, APickAxeEndsOnTheHeroOrAfterFiveSeconds) {
    auto* d = delvon();
    hero(kX + 200, kY);
    d->setFlip(1);
    d->generarPickAxe();
    DelvonPickAxe* axe = all<DelvonPickAxe>()[0];
    const EntityId missed = axe->entityId;
    touch(axe, tagged("Terrain"), store());
    float t = 0.0f;
    for (int i = 0; store().hasEntity(missed) && t < 6.0f; ++i) {
        tick(kDts[i % 5]);
        t += kDts[i % 5];
    }
    EXPECT_NEAR(t, 5.0f, 0.06f);
    EXPECT_FALSE(d->haDadoGolpe);
    EXPECT_NE(d->ia->getCurrentState(), "Laugh");

    freshScene();
    d = delvon();
    hero(kX + 200, kY);
    d->generarPickAxe();
    axe = all<DelvonPickAxe>()[0];
    touch(axe, tagged("Player"), store());
    tick(1.0f / 60.0f);
    EXPECT_TRUE(all<DelvonPickAxe>().empty());
    tick(1.0f / 60.0f);
    EXPECT_EQ(d->ia->getCurrentState(), "Laugh");
    EXPECT_TRUE(d->getBool("isLaughing"));
    // It takes shots while it laughs.
    touch(d, tagged("rovanBullet"), store());
    EXPECT_FLOAT_EQ(d->health->getCurrentHealth(), d->health->getMaxHealth() - 35.0f);
    float laughed = 0.0f;
    for (int i = 0; d->ia->getCurrentState() == "Laugh" && laughed < 3.0f; ++i) {
        tick(kDts[i % 5]);
        laughed += kDts[i % 5];
    }
    EXPECT_NEAR(laughed, 1.5f, 0.11f);
    EXPECT_FALSE(d->getBool("isLaughing"));
}

// A pick-axe landing after its thrower died used to call into the removed
// Delvon; now it only removes itself. Without a thrower to tell, the hero's
// touch leaves it flying.
TEST_F(Delvon, APickAxeOutlivingItsThrowerOnlyRemovesItself) {
    auto* d = delvon();
    hero(kX + 200, kY);
    d->generarPickAxe();
    DelvonPickAxe* axe = all<DelvonPickAxe>()[0];
    const EntityId axeId = axe->entityId;
    store().deleteEntity(d->entityId);
    store().processDeletion();
    touch(axe, tagged("Player"), store());
    store().processDeletion();
    EXPECT_FALSE(store().hasEntity(axeId));

    auto* loose = spawn<DelvonPickAxe>("delvonPickAxe", kX, kY);
    touch(loose, tagged("Player"), store());
    store().processDeletion();
    EXPECT_TRUE(store().hasEntity(loose->entityId));
}

TEST_F(Delvon, RepeatedStartKeepsOneTriggerAndRestsAgain) {
    auto* d = delvon();
    hero(kX - 100, kY);
    ASSERT_TRUE(until([&] { return d->ia->getCurrentState() == "Attack"; }, 5.0f));
    d->start();
    EXPECT_EQ(d->ia->getCurrentState(), "Idle");
    EXPECT_EQ(d->animator->stateMachine.states.at("attack").frameTriggers.size(), 1u);
}
