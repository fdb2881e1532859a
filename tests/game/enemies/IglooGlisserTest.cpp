#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "Camera.h"
#include "PrefabManager.h"
#include "enemies/GlisserBootsController.h"
#include "enemies/GlisserController.h"
#include "enemies/IglooController.h"
#include "game/enemies/EnemyBench.h"
#include "support/TestFiles.h"

namespace {

class IglooGlisser : public EnemyBench {
protected:
    // The igloo stands at (500, 300) unless a test moves it.
    IglooController* igloo() {
        if (!built) built = spawn<IglooController>("igloo", 500, 300);
        return built;
    }
    std::vector<GlisserController*> glissers() { return all<GlisserController>(); }
    std::string state(GlisserController* g) { return g->ia->getCurrentState(); }

    // The view the out-of-play clean-up measures from, centred on (x, y).
    void camera(float x, float y) {
        const EntityId id = store().createEntity();
        auto at = std::make_shared<Transform>(TransformParameters(x, y, 0, 1, 1, CENTER));
        store().addComponent(id, typeid(Transform), at);
        store().addComponent(id, typeid(Camera), std::make_shared<Camera>(CameraParameters(at.get(), 1, 800, 600)));
    }

    IglooController* built = nullptr;
};

}  // namespace

// With the hero within 200 px either way the igloo sends a Glisser every 4 s of
// that time, toward the hero's side (left when the hero is straight above);
// time out of range is not counted, but what was counted is kept.
TEST_F(IglooGlisser, SendsAGlisserEveryFourSecondsInRange) {
    struct Case {
        const char* what;
        std::optional<float> dx;  // none: no hero
        float leaveAt, backAt;    // out of range (dx 400) between these times
        std::vector<float> sent;  // when Glissers come out within 9 s
        bool right;
    };
    const Case cases[] = {
        {"150 px right", 150.0f, 99, 99, {4, 8}, true},
        {"150 px left", -150.0f, 99, 99, {4, 8}, false},
        {"straight above", 0.0f, 99, 99, {4, 8}, false},
        {"at the edge of reach", 200.0f, 99, 99, {4, 8}, true},
        {"just beyond it", 201.0f, 99, 99, {}, true},
        {"leaves after 3 s, back at 5 s", 150.0f, 3, 5, {6}, true},
        {"no hero", std::nullopt, 99, 99, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshScene();
        built = nullptr;
        IglooController* i = igloo();
        Transform* h = c.dx ? hero(500 + *c.dx, 100) : nullptr;
        std::vector<float> sent;
        float t = 0.0f;
        for (int k = 0; t < 9.0f; ++k) {
            const float dt = kDts[k % 5];
            if (h) h->posX = 500 + (t >= c.leaveAt && t < c.backAt ? 400.0f : *c.dx);
            const std::size_t before = glissers().size();
            i->update(dt);
            t += dt;
            if (glissers().size() > before) sent.push_back(t);
        }
        ASSERT_EQ(sent.size(), c.sent.size());
        for (std::size_t k = 0; k < sent.size(); ++k) EXPECT_NEAR(sent[k], c.sent[k], 0.05f);
        for (GlisserController* g : glissers()) {
            EXPECT_EQ(g->facingRight, c.right);
            EXPECT_EQ(g->flip(), c.right ? 1 : 0);
        }
    }
}

// A new Glisser comes out 40 px to the chosen side at the igloo's height,
// drifting out at 50 px/s, started there: it rises from that height.
TEST_F(IglooGlisser, PlacesAndLaunchesItsGlisser) {
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "left");
        freshScene();
        built = nullptr;
        igloo()->spawnGlisser(right);
        ASSERT_EQ(glissers().size(), 1u);
        GlisserController* g = glissers().front();
        EXPECT_FLOAT_EQ(g->transform->posX, right ? 540.0f : 460.0f);
        EXPECT_FLOAT_EQ(g->transform->posY, 300.0f);
        EXPECT_FLOAT_EQ(g->startY, 300.0f);
        EXPECT_FLOAT_EQ(g->rigidbody->velocityX, right ? 50.0f : -50.0f);
        EXPECT_EQ(state(g), "Idle");
    }
}

// Shots do nothing to the igloo. Brought down by other damage (the suit's
// punch), it shows its ruin 27 px lower with a 20-unit collider, its base where
// it stood, and sends nothing more.
TEST_F(IglooGlisser, ShotsDoNothingAndTheRuinSendsNoMore) {
    IglooController* i = igloo();
    auto* collider = store().getComponent<Collider>(i->entityId);
    collider->onCollisionEnter(tagged("rovanStrongBullet"), CollisionResult{});
    EXPECT_FLOAT_EQ(i->health->getCurrentHealth(), i->health->getMaxHealth());

    hero(600, 300);
    collider->updateBoundingBox();
    const float base = collider->getBoundingBox().y + collider->getBoundingBox().h;
    i->health->takeDamage(i->health->getMaxHealth(), 0.0f);
    ASSERT_TRUE(until([&] { return i->destroyed; }, 0.1f));
    EXPECT_TRUE(i->getBool("isDestroyed"));
    EXPECT_FLOAT_EQ(i->transform->posY, 327.0f);
    EXPECT_FLOAT_EQ(collider->scaleY, 20.0f);
    collider->updateBoundingBox();
    EXPECT_NEAR(collider->getBoundingBox().y + collider->getBoundingBox().h, base, 1.0f);
    until([] { return false; }, 9.0f);
    EXPECT_TRUE(glissers().empty());
    EXPECT_FLOAT_EQ(i->transform->posY, 327.0f) << "sinks once";
}

// A "glisser" prefab without its controller still comes out, placed and
// launched, but unstarted and unaimed; the igloo says so once.
TEST_F(IglooGlisser, AGlisserPrefabWithoutItsControllerIsReportedOnce) {
    IglooController* i = igloo();
    std::ifstream in(PrefabManager::prefabPath("glisser"));
    auto document = nlohmann::ordered_json::parse(in);
    document["components"].erase("GlisserController");
    {
        TempWorkDir dir;
        dir.write("resources/prefabs/glisser.prefab", document.dump());
        PrefabManager::getInstance()->loadPrefab("glisser");
    }
    testing::internal::CaptureStdout();
    i->spawnGlisser(true);
    i->spawnGlisser(false);
    const std::string out = testing::internal::GetCapturedStdout();
    PrefabManager::getInstance()->loadPrefab("glisser");  // the shipped one again

    std::vector<Rigidbody*> launched;
    for (EntityId id : store().getEntities())
        if (id != i->entityId && store().getComponent<Rigidbody>(id)) launched.push_back(store().getComponent<Rigidbody>(id));
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_FLOAT_EQ(launched[0]->velocityX, 50.0f);
    EXPECT_FLOAT_EQ(launched[1]->velocityX, -50.0f);
    std::size_t warnings = 0;
    for (auto at = out.find("has no GlisserController"); at != std::string::npos;
         at = out.find("has no GlisserController", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << out;
}

// Woken by a hero within 500 px it rises 100 px at 75 px/s, dashes 2 s at
// 75 px/s the way it was sent, drops its boots 17 px below itself and homes in
// at 100 px/s, a fifth of that vertically; all at varied frame times.
TEST_F(IglooGlisser, RisesDashesDropsItsBootsThenHomesIn) {
    hero(100, 500);
    auto* g = spawn<GlisserController>("glisser", 400, 300);
    g->setDirection(false);
    EXPECT_TRUE(until([&] { return state(g) == "Start"; }, 0.1f));
    ASSERT_TRUE(until([&] { return state(g) == "Turbo"; }, 2.0f));
    EXPECT_NEAR(300.0f - g->transform->posY, 100.0f, 75.0f * 0.05f + 0.01f);
    EXPECT_FLOAT_EQ(g->rigidbody->velocityY, 0.0f);
    const float dashFrom = g->transform->posX;
    ASSERT_TRUE(until([&] { return state(g) == "Fly"; }, 2.2f));
    EXPECT_NEAR(dashFrom - g->transform->posX, 150.0f, 75.0f * 0.1f);
    EXPECT_FLOAT_EQ(g->rigidbody->velocityX, 0.0f);
    EXPECT_TRUE(g->getBool("isFlying"));
    EXPECT_FALSE(g->getBool("isTurbo"));
    const auto boots = all<GlisserBootsController>();
    ASSERT_EQ(boots.size(), 1u);
    EXPECT_FLOAT_EQ(boots[0]->rigidbody->velocityY, 200.0f);
    EXPECT_NEAR(boots[0]->transform->posX, g->transform->posX, 0.01f);
    EXPECT_NEAR(boots[0]->transform->posY, g->transform->posY + 17.0f, 200.0f * 0.05f + 0.01f);

    const float x0 = g->transform->posX, y0 = g->transform->posY;
    const float dx = 100 - x0, dy = 500 - y0, length = std::sqrt(dx * dx + dy * dy);
    float t = 0.0f;
    for (int k = 0; t < 0.5f; ++k) {
        tick(kDts[k % 5]);
        t += kDts[k % 5];
    }
    EXPECT_EQ(state(g), "Fly");
    // The aim turns a little as it closes in.
    EXPECT_NEAR(g->transform->posX - x0, 100.0f * dx / length * t, 2.0f);
    EXPECT_NEAR(g->transform->posY - y0, 20.0f * dy / length * t, 2.0f);
}

// The turn: from "Fly", a hero behind it within 300 px (or none: dx 0) starts
// two passes of "turn1" and three of "turn2"; then it faces the other way and
// flies on. A hero ahead, or beyond reach, starts none.
TEST_F(IglooGlisser, TurnsAroundWhenTheHeroGetsBehindIt) {
    struct Case {
        const char* what;
        int flip;
        std::optional<float> dx;
        bool turns;
    };
    const Case cases[] = {
        {"facing left, hero 100 px right", 0, 100.0f, true},  {"facing left, hero 100 px left", 0, -100.0f, false},
        {"facing right, hero 100 px left", 1, -100.0f, true}, {"facing right, hero 300 px left", 1, -300.0f, true},
        {"facing right, hero 301 px left", 1, -301.0f, false}, {"no hero", 0, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshScene();
        auto* g = spawn<GlisserController>("glisser", 400, 300);
        g->ia->setInitialState("Fly");
        g->setFlip(c.flip);
        g->setBool("isFlying", true);
        g->flySpeed = 0.0f;  // hold the distance while it turns
        if (c.dx) hero(400 + *c.dx, 300);
        tick(1.0f / 60.0f);
        EXPECT_EQ(state(g), c.turns ? "Turn" : "Fly");
        if (!c.turns) continue;
        EXPECT_TRUE(until([&] { return g->getBool("isTurning2"); }, 2.0f));
        EXPECT_EQ(g->flip(), c.flip) << "the first phase keeps the facing";
        ASSERT_TRUE(until([&] { return state(g) == "Fly"; }, 3.0f));
        EXPECT_EQ(g->flip(), 1 - c.flip);
        EXPECT_TRUE(g->getBool("isFlying"));
        EXPECT_FALSE(g->getBool("isTurning"));
        EXPECT_FALSE(g->getBool("isTurning2"));
        EXPECT_TRUE(g->getBool("isTurn"));
        EXPECT_EQ(g->turnCounter, 3);
    }
}

// The hero's shots hurt it by their tags; once awake, its health gone, it dies
// leaving an explosion.
TEST_F(IglooGlisser, ShotsHurtItAndAwakeItDies) {
    auto* g = spawn<GlisserController>("glisser", 400, 300);
    auto* collider = store().getComponent<Collider>(g->entityId);
    const float full = g->health->getMaxHealth();
    for (const auto& [tag, damage] : {std::pair{"rovanBullet", 35.0f}, {"rovanMediumBullet", 50.0f},
                                      {"rovanStrongBullet", 100.0f}, {"Player", 0.0f}}) {
        g->health->currentHealth = full;
        collider->onCollisionEnter(tagged(tag), CollisionResult{});
        EXPECT_FLOAT_EQ(g->health->getCurrentHealth(), std::max(0.0f, full - damage)) << tag;
    }
    hero(400, 500);
    ASSERT_TRUE(until([&] { return state(g) == "Start"; }, 0.1f));
    const EntityId id = g->entityId;
    collider->onCollisionEnter(tagged("rovanStrongBullet"), CollisionResult{});
    EXPECT_TRUE(until([&] { return !store().hasEntity(id); }, 0.2f));
    EXPECT_EQ(all<SmallExplosionComponent>().size(), 1u);
}

// Dropped boots fall at 200 px/s and go once more than a screen below the view.
TEST_F(IglooGlisser, BootsFallAndAreClearedOutOfPlay) {
    camera(400, 300);
    auto* g = spawn<GlisserController>("glisser", 400, 300);
    g->attack();
    const auto boots = all<GlisserBootsController>();
    ASSERT_EQ(boots.size(), 1u);
    const EntityId id = boots[0]->entityId;
    Transform* at = boots[0]->transform;
    EXPECT_FLOAT_EQ(at->posY, 317.0f);
    // The view reaches 300 px below its centre; one more screen is 600.
    ASSERT_TRUE(until([&] { return at->posY > 300 + 300 + 600 - 20; }, 5.0f));
    EXPECT_TRUE(store().hasEntity(id)) << "still in play";
    EXPECT_TRUE(until([&] { return !store().hasEntity(id); }, 0.3f));
}
