#include "enemies/FlailorBall.h"
#include "enemies/FlailorController.h"
#include "game/enemies/EnemyBench.h"

class Flailor : public EnemyBench {
protected:
    static constexpr float kX = 400.0f, kY = 300.0f;

    FlailorController* flailor() {
        auto* f = spawn<FlailorController>("flailor", kX, kY);
        f->rigidbody->kinematic = true;  // no floor here: stay put
        return f;
    }
    void shoot(FlailorController* f, const char* tag) {
        store().getComponent<Collider>(f->entityId)->onCollisionEnter(tagged(tag), CollisionResult{});
    }
    // Steps until `done`, returning the time it took (or -1 after `seconds`).
    template <class Fn>
    float timeUntil(Fn done, float seconds) {
        float t = 0.0f;
        for (int i = 0; t < seconds; ++i) {
            if (done()) return t;
            tick(kDts[i % 5]);
            t += kDts[i % 5];
        }
        return done() ? t : -1.0f;
    }
    static bool hidden(FlailorBall* piece) { return !piece->active && piece->animator->spriteRenderer->alpha == 0; }
};

TEST_F(Flailor, AttacksAHeroWithinReachOnEitherSideOnceReady) {
    struct Case {
        int hero;  // 0 none, 1 present, 2 gone
        float dx, dy;
        bool ready;
        const char* next;
        int flip;
    };
    const Case cases[] = {
        {1, -150, 0, true, "Attack", 0}, {1, 150, -300, true, "Attack", 1}, {1, 199, 40, true, "Attack", 1},
        {1, 100, 0, false, "Idle", 0},   {1, 0, -50, true, "Idle", 0},      {1, 200, 0, true, "Idle", 0},
        {1, -200, 0, true, "Idle", 0},   {1, -250, 0, true, "Idle", 0},     {0, 0, 0, true, "Idle", 0},
        {2, 100, 0, true, "Idle", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hero " + std::to_string(c.hero) + " at " + std::to_string(c.dx) + ", " + std::to_string(c.dy) +
                     (c.ready ? " ready" : " not ready"));
        freshScene();
        auto* f = flailor();
        if (c.hero) hero(kX + c.dx, kY + c.dy);
        if (c.hero == 2) removeHero();
        f->ready = c.ready;
        f->ia->update(1.0f / 60.0f);
        EXPECT_EQ(f->ia->getCurrentState(), c.next);
        EXPECT_EQ(f->getBool("isCharging"), std::string(c.next) == "Attack");
        EXPECT_EQ(f->flip(), c.flip);
    }
}

// Two seconds of rest, the charge, then the ball and five links fly out at
// graded speeds, turn after 2 s and are gathered in 4 s after the throw.
TEST_F(Flailor, ThrowsTheChainAndGathersItIn) {
    auto* f = flailor();
    hero(kX + 100, kY);
    EXPECT_NEAR(timeUntil([&] { return f->ia->getCurrentState() == "Attack"; }, 3.0f), 2.0f, 0.06f);
    ASSERT_GE(timeUntil([&] { return f->vulnerable; }, 1.0f), 0.0f);
    EXPECT_EQ(f->getBool("isAttacking"), true);
    EXPECT_FALSE(f->ready);
    ASSERT_EQ(f->balls.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        FlailorBall* piece = f->ball(i);
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->active);
        EXPECT_EQ(piece->animator->spriteRenderer->alpha, 255);
        EXPECT_NEAR(piece->rigidbody->velocityX, 200.0f - 200.0f / 6.0f * i, 1e-3) << i;
        EXPECT_EQ(piece->rigidbody->velocityY, 0.0f);
        EXPECT_EQ(store().getComponent<Collider>(piece->entityId)->getTag(), i == 0 ? "EnemyBullet" : "NoDamage");
    }
    // Thrown from 30 px ahead: each piece is where its speed took it since.
    FlailorBall* ball = f->ball(0);
    FlailorBall* last = f->ball(5);
    const float out = ball->transform->posX - (kX + 30);
    EXPECT_NEAR(last->transform->posX - (kX + 30), out / 6.0f, 0.5f);

    float farthest = 0.0f;
    const float back = timeUntil(
        [&] {
            farthest = std::max(farthest, ball->transform->posX - (kX + 30));
            return !f->vulnerable;
        },
        5.0f);
    EXPECT_NEAR(back + out / 200.0f, 4.0f, 0.06f);
    EXPECT_NEAR(farthest, 400.0f, 200.0f * 0.05f);
    EXPECT_NEAR(ball->transform->posX, kX + 30, 200.0f * 0.05f) << "back where it was thrown from";
    ASSERT_TRUE(until([&] { return f->ia->getCurrentState() == "Idle"; }, 1.0f));
    for (int i = 0; i < 6; ++i) {
        FlailorBall* piece = f->ball(i);
        EXPECT_TRUE(hidden(piece)) << i;
        EXPECT_FLOAT_EQ(piece->transform->posX, kX) << i;
        EXPECT_FLOAT_EQ(piece->transform->posY, kY) << i;
        EXPECT_EQ(piece->rigidbody->velocityX, 0.0f) << i;
    }
    // Ready again once two more seconds of rest have added up.
    EXPECT_NEAR(timeUntil([&] { return f->ia->getCurrentState() == "Attack"; }, 3.0f), 2.0f, 0.06f);
}

// A hero on the Flailor, or gone, at the throw: no direction, so the pieces
// just appear beside it.
TEST_F(Flailor, ThrowsWithoutDirectionWhenTheHeroIsOnItOrGone) {
    for (bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone" : "on it");
        freshScene();
        auto* f = flailor();
        Transform* h = hero(kX - 50, kY);
        ASSERT_TRUE(until([&] { return f->ia->getCurrentState() == "Attack"; }, 3.0f));
        if (gone)
            removeHero();
        else
            h->posX = kX;
        ASSERT_TRUE(until([&] { return f->vulnerable; }, 1.0f));
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(f->ball(i)->rigidbody->velocityX, 0.0f);
            EXPECT_EQ(f->ball(i)->rigidbody->velocityY, 0.0f);
            EXPECT_FLOAT_EQ(f->ball(i)->transform->posX, kX - 30) << "beside it, on the side it faces";
        }
    }
}

// Shots hurt it only while its chain is out; killed, it leaves one explosion,
// one drop and none of its pieces.
TEST_F(Flailor, ShotsHurtOnlyWhileTheChainIsOutAndDeathTakesThePieces) {
    auto* f = flailor();
    hero(kX + 100, kY);
    const float full = f->health->getMaxHealth();
    shoot(f, "rovanStrongBullet");
    ASSERT_TRUE(until([&] { return f->getBool("isCharging"); }, 3.0f));
    shoot(f, "rovanStrongBullet");
    EXPECT_FLOAT_EQ(f->health->getCurrentHealth(), full) << "idle or charging, it takes no harm";
    ASSERT_TRUE(until([&] { return f->vulnerable; }, 1.0f));
    shoot(f, "rovanBullet");
    EXPECT_FLOAT_EQ(f->health->getCurrentHealth(), full - 35.0f);
    shoot(f, "Player");
    EXPECT_FLOAT_EQ(f->health->getCurrentHealth(), full - 35.0f);
    ASSERT_TRUE(until([&] { return !f->vulnerable; }, 5.0f));
    shoot(f, "rovanStrongBullet");
    EXPECT_FLOAT_EQ(f->health->getCurrentHealth(), full - 35.0f) << "the chain is back";

    ASSERT_TRUE(until([&] { return f->vulnerable; }, 5.0f));
    const EntityId id = f->entityId;
    testing::internal::CaptureStdout();
    shoot(f, "rovanStrongBullet");
    const bool gone = until([&] { return !store().hasEntity(id); }, 0.2f);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(gone);
    EXPECT_TRUE(all<FlailorBall>().empty()) << "its pieces go with it";
    const auto explosions = all<SmallExplosionComponent>();
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_FLOAT_EQ(transformOf(explosions[0])->posX, kX);
    int rolls = 0;
    for (auto at = out.find("Random: "); at != std::string::npos; at = out.find("Random: ", at + 1)) ++rolls;
    EXPECT_EQ(rolls, 2) << "one drop, started by its spawn and by the death routine";
}

// Every start used to spawn six more pieces; now the set is made once and the
// pieces at rest are put back at the Flailor, with one handler and one
// callback per trigger.
TEST_F(Flailor, RepeatedStartKeepsOneSetOfPieces) {
    auto* f = flailor();  // made at the prefab's place, then placed and started again
    f->transform->posX += 40;
    f->start();
    f->start();
    ASSERT_EQ(all<FlailorBall>().size(), 6u);
    for (FlailorBall* piece : all<FlailorBall>()) {
        EXPECT_FLOAT_EQ(piece->transform->posX, kX + 40);
        EXPECT_FLOAT_EQ(piece->transform->posY, kY);
        EXPECT_TRUE(hidden(piece));
    }
    EXPECT_EQ(f->ia->getCurrentState(), "Idle");
    EXPECT_EQ(f->animator->stateMachine.states.at("charge").frameTriggers.size(), 1u);
    EXPECT_EQ(f->animator->stateMachine.states.at("collect").frameTriggers.size(), 2u);
    f->vulnerable = true;
    shoot(f, "rovanBullet");
    EXPECT_FLOAT_EQ(f->health->getCurrentHealth(), f->health->getMaxHealth() - 35.0f) << "one handler";
    f->vulnerable = false;

    // A piece removed meanwhile is replaced.
    store().deleteEntity(f->balls[3]);
    store().processDeletion();
    f->start();
    EXPECT_EQ(all<FlailorBall>().size(), 6u);

    // A start during a throw lets the pieces out come back, and the Flailor
    // gathers them in as usual.
    hero(kX + 140, kY);
    ASSERT_TRUE(until([&] { return f->vulnerable; }, 3.0f));
    f->start();
    removeHero();
    EXPECT_EQ(all<FlailorBall>().size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(f->ball(i)->active) << i;
    ASSERT_TRUE(until([&] { return !f->vulnerable; }, 5.0f));
    ASSERT_TRUE(until([&] { return !f->getBool("isCollecting"); }, 1.0f));
    for (FlailorBall* piece : all<FlailorBall>()) EXPECT_TRUE(hidden(piece));
    EXPECT_EQ(all<FlailorBall>().size(), 6u);
}
