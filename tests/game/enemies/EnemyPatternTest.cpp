/*
 * Checks behaviour shared by the enemy components. Prefab files are written into a temporary
 * directory with one required sibling left out at a time, and each must make spawning throw a
 * runtime_error naming the first missing sibling. Shipped prefabs with their state machine or
 * collider erased must fail the same way when created. A third test spawns each walking enemy
 * through the EnemyBench fixture and feeds its collider tagged hits to check damage per tag. It
 * then kills the enemy and expects one small explosion and one drop at that spot, counting drop
 * rolls in captured stdout.
 */
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "PrefabManager.h"
#include "enemies/CleavorController.h"
#include "enemies/CrawlixController.h"
#include "enemies/DelvonController.h"
#include "enemies/EmberwadeController.h"
#include "enemies/FrostlobController.h"
#include "enemies/LepronController.h"
#include "enemies/RondakController.h"
#include "game/enemies/EnemyBench.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"

namespace {

// Spawns the prefab into the given store and returns the runtime_error text, or "(loaded)" when
// spawning succeeds, so a missing throw shows up as a mismatch in EXPECT_EQ; exceptions of other
// types are not caught here.
std::string errorOf(const std::string& prefab, EntityManager& store) {
    try {
        PrefabManager::getInstance()->spawn(prefab, store);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(loaded)";
}

}  // namespace

using EnemyPattern = EnemyBench;

// Each loader reports the first missing sibling in the order Transform,
// AnimatorComponent, Rigidbody, HealthComponent, whatever follows it.
TEST_F(EnemyPattern, LoadersNameTheFirstMissingSibling) {
    // checks lists the required siblings as letters looked up in the siblings map below; texts
    // holds per-position overrides, where an empty string keeps the generated message.
    struct Case {
        const char* key;
        const char* checks;  // letters of the siblings it needs, in order
        std::vector<const char*> texts;
    };
    const Case cases[] = {
        {"LepronController", "TARH", {}},
        {"LepronBulletComponent", "TAR", {}},
        {"FrostlobController", "TARH", {}},
        {"FrostlobBulletComponent", "TAR", {}},
        {"EmberwadeController", "TARH", {}},
        {"EmberwadeBulletComponent", "TAR", {}},
        {"CrawlixController", "TARH", {}},
        {"CrawlixBullet", "TR", {}},
        {"RondakController", "TARH", {"", "", "", "RondakController requires a Health component"}},
        {"CleavorController", "TARH", {}},
        {"BaseComponent", "T", {}},
        {"BlockComponent", "TARH", {"", "BlockComponent requires an AnimatorComponent component"}},
        {"FlailorController", "TARH", {}},
        {"FlailorBall", "TAR", {}},
        {"Delvon",
         "TARH",
         {"DelvonController requires a Transform component", "DelvonController requires a AnimatorComponent component",
          "DelvonController requires a Rigidbody component", "DelvonController requires a HealthComponent component"}},
        {"DelvonPickAxe", "TR", {}},
        {"IglooController", "TARH", {}},
        {"GlisserController", "TARH", {}},
        {"GlisserBootsController", "TR", {}},
    };
    // Two 4x4 images under sprites/fx give the Sprite its texture path and the Animator state's
    // folder files to load, so the siblings that are present have what they point to.
    TempWorkDir dir;
    for (int i = 0; i < 2; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "resources/sprites/fx/%02d.png", i);
        writePng(name, 4, 4, Rgba{255, 128, 0, 255});
    }
    // Each letter maps to the JSON fragment added to the prefab and to the component name the
    // error text uses; the Transform fragment also carries a Sprite.
    const std::map<char, std::pair<std::string, std::string>> siblings = {
        {'T', {R"("Transform": {"sizeX": 2, "sizeY": 2}, "Sprite": {"texturePath": "sprites/fx/00.png"})",
               "Transform"}},
        {'A', {R"("Animator": {"states": {"s": {"folder": "sprites/fx", "duration": 0.1}}, "initialState": "s"})",
               "AnimatorComponent"}},
        {'R', {R"("Rigidbody": {"kinematic": true})", "Rigidbody"}},
        {'H', {R"("Health": {"maxHealth": 10})", "HealthComponent"}},
    };
    // A running counter gives every generated prefab a distinct file name across all cases.
    int n = 0;
    for (const Case& c : cases) {
        const std::string checks = c.checks;
        // For checks "TR" (CrawlixBullet) this runs twice: first with an empty body, expecting
        // "CrawlixBullet requires a Transform component", then with the Transform and Sprite
        // fragments, expecting the Rigidbody message.
        for (std::size_t missing = 0; missing < checks.size(); ++missing) {
            std::string body;
            // Only the siblings before the missing one are written, so the one left out is the
            // first the loader can find missing.
            for (std::size_t k = 0; k < missing; ++k) body += siblings.at(checks[k]).first + ", ";
            const std::string prefab = "loader" + std::to_string(n++);
            dir.write("resources/prefabs/" + prefab + ".prefab",
                      "{\"components\": {" + body + "\"" + c.key + "\": {}}}");
            std::string expected = std::string(c.key) + " requires a " + siblings.at(checks[missing]).second +
                                   " component";
            // An override applies only when texts reaches this position and its entry is
            // non-empty, e.g. RondakController at position 3 expects "Health" where the map would
            // give "HealthComponent".
            if (missing < c.texts.size() && *c.texts[missing]) expected = c.texts[missing];
            // Each attempt spawns into a scene of its own.
            Scene scratch("loaders");
            EXPECT_EQ(errorOf(prefab, scratch.getEntityManager()), expected) << c.key << " without " << checks[missing];
        }
    }
}

TEST_F(EnemyPattern, StartWithoutItsStateMachineOrColliderFails) {
    struct Case {
        const char* prefab;
        const char* drop;  // component removed from the shipped prefab
        const char* text;
    };
    const Case cases[] = {
        {"lepron", "ClassicIA", "LepronController requires a ClassicIAComponent component"},
        {"frostlob", "ClassicIA", "FrostlobController requires a ClassicIAComponent component"},
        {"emberwade", "ClassicIA", "EmberwadeController requires a ClassicIAComponent component"},
        {"crawlix", "ClassicIA", "CrawlixController requires a ClassicIAComponent component"},
        {"cleavor", "ClassicIA", "Cleavor requires a ClassicIAComponent component"},
        {"crawlixBullet", "Collider", "CrawlixBullet requires a Collider component"},
        {"flailor", "ClassicIA", "FlailorController requires a ClassicIAComponent component"},
        {"flailor", "Collider", "FlailorController requires a Collider component"},
        {"flailorBall", "Collider", "FlailorBall requires a Collider component"},
        {"delvon", "ClassicIA", "DelvonController requires a ClassicIAComponent component"},
        {"delvonPickAxe", "Collider", "DelvonPickAxe requires a Collider component"},
        {"igloo", "Collider", "IglooController requires a Collider component"},
        {"glisser", "Collider", "GlisserController requires a Collider component"},
        {"glisser", "ClassicIA", "Glisser requires a ClassicIAComponent component"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        // The shipped prefab is parsed as ordered_json so the remaining components keep their file
        // order when handed to createEntityFromPrefab.
        std::ifstream in(PrefabManager::prefabPath(c.prefab));
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(in);
        document["components"].erase(c.drop);
        try {
            PrefabManager::getInstance()->createEntityFromPrefab(document, store());
            ADD_FAILURE() << "started";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

// A hit by each of the hero's shots takes 35, 50 or 100 once, however often
// the enemy was started; any other tag none.
// Killed, an enemy leaves one small explosion and one drop where it was.
TEST_F(EnemyPattern, ShotsHurtByTagAndDeathLeavesExplosionAndDrop) {
    // Each maker spawns its enemy through the fixture's typed spawn at the given position and
    // returns it as the common EnemyComponent.
    const std::vector<std::pair<const char*, std::function<EnemyComponent*(float, float)>>> enemies = {
        {"lepron", [&](float x, float y) { return spawn<LepronController>("lepron", x, y); }},
        {"frostlob", [&](float x, float y) { return spawn<FrostlobController>("frostlob", x, y); }},
        {"emberwade", [&](float x, float y) { return spawn<EmberwadeController>("emberwade", x, y); }},
        {"crawlix", [&](float x, float y) { return spawn<CrawlixController>("crawlix", x, y); }},
        {"rondak", [&](float x, float y) { return spawn<RondakController>("rondak", x, y); }},
        {"cleavor", [&](float x, float y) { return spawn<CleavorController>("cleavor", x, y); }},
        {"delvon", [&](float x, float y) { return spawn<DelvonController>("delvon", x, y); }},
    };
    const std::pair<const char*, float> shots[] = {
        {"rovanBullet", 35.0f}, {"rovanMediumBullet", 50.0f}, {"rovanStrongBullet", 100.0f}, {"Player", 0.0f}};
    for (const auto& [name, make] : enemies) {
        SCOPED_TRACE(name);
        EnemyComponent* enemy = make(100.0f, 200.0f);
        ASSERT_NE(enemy, nullptr);
        enemy->start();  // a third start: still one handler, so one hit costs once
        auto* collider = store().getComponent<Collider>(enemy->entityId);
        const float full = enemy->health->getMaxHealth();
        for (const auto& [tag, damage] : shots) {
            // Health is reset to full before every hit, so each expectation is full minus one
            // damage value, e.g. full - 50 for rovanMediumBullet and full - 0 for the Player tag.
            enemy->health->currentHealth = full;
            collider->onCollisionEnter(tagged(tag), CollisionResult{});
            EXPECT_FLOAT_EQ(enemy->health->getCurrentHealth(), full - damage) << tag;
        }
        // At 100 health one rovanStrongBullet (100 damage) brings it to 0, which must count as
        // dead.
        enemy->health->currentHealth = 100.0f;
        if (enemy->rigidbody) enemy->rigidbody->kinematic = true;  // no floor here: stay put
        const EntityId id = enemy->entityId;
        // The explosion count is taken before the kill, so only the one this death adds is
        // compared.
        const std::size_t explosionsBefore = all<SmallExplosionComponent>().size();
        // Stdout is captured around the kill and the wait and read back before ASSERT_TRUE(gone),
        // so a failed assertion returning early never leaves the capture running.
        testing::internal::CaptureStdout();
        collider->onCollisionEnter(tagged("rovanStrongBullet"), CollisionResult{});
        EXPECT_TRUE(enemy->isDead());
        const bool gone = until([&] { return !store().hasEntity(id); }, 2.0f);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(gone);
        const auto explosions = all<SmallExplosionComponent>();
        ASSERT_EQ(explosions.size(), explosionsBefore + 1);
        // The explosion sits where the enemy was spawned, which the kinematic body makes hold by
        // keeping it in place.
        EXPECT_FLOAT_EQ(transformOf(explosions.back())->posX, 100.0f);
        EXPECT_FLOAT_EQ(transformOf(explosions.back())->posY, 200.0f);
        // The drop rolls its kind when started (twice) and may remove itself at once.
        int rolls = 0;
        // Counts every occurrence of "Random: ", restarting the search one character past each
        // match.
        for (auto at = out.find("Random: "); at != std::string::npos; at = out.find("Random: ", at + 1)) ++rolls;
        EXPECT_EQ(rolls, 2) << "one drop, started by its spawn and by the death routine";
        // The drop may already have removed itself, so this loop can check none; any drop still
        // present must be at the death spot.
        for (DropController* drop : all<DropController>()) {
            EXPECT_FLOAT_EQ(transformOf(drop)->posX, 100.0f);
            EXPECT_FLOAT_EQ(transformOf(drop)->posY, 200.0f);
        }
        // Explosions and drops are deleted, and processDeletion applies the removals, so the next
        // enemy's counts start clean.
        for (auto* e : all<SmallExplosionComponent>()) store().deleteEntity(e->entityId);
        for (auto* d : all<DropController>()) store().deleteEntity(d->entityId);
        store().processDeletion();
    }
}
