// The game's component keys: the vocabulary every scene and prefab file is
// written in, registered by Game::registro in one fixed order.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Game.h"
#include "SceneLoader.h"

namespace {

// Pairs a scene-file key with the class name its registered type must demangle to.
struct Slot {
    const char* key;
    const char* component;
};

// Slot n of the registry is kKeys[n - 1].
const std::vector<Slot> kKeys = {
    {"DropController", "DropController"},
    {"CDP", "ComponenteDePrueba"},
    {"CDC", "CameraDebugController"},
    {"RovanController", "RovanController"},
    {"RovanArmorController", "RovanArmorController"},
    {"RovanBulletComponent", "RovanBulletComponent"},
    {"RovanMediumBulletComponent", "RovanMediumBulletComponent"},
    {"RovanStrongBulletComponent", "RovanStrongBulletComponent"},
    {"GlaciorController", "GlaciorController"},
    {"GlaciorBlizzardComponent", "GlaciorBlizzardComponent"},
    {"GlaciorBulletComponent", "GlaciorBulletComponent"},
    {"GlaciorIceBulletComponent", "GlaciorIceBulletComponent"},
    {"GlaciorFrostlingComponent", "GlaciorFrostlingComponent"},
    {"LepronController", "LepronController"},
    {"LepronBulletComponent", "LepronBulletComponent"},
    {"SmallExplosionComponent", "SmallExplosionComponent"},
    {"BigExplosionComponent", "BigExplosionComponent"},
    {"MineflitController", "MineflitController"},
    {"MineflitMineComponent", "MineflitMineComponent"},
    {"CleavorController", "CleavorController"},
    {"BaseComponent", "BaseComponent"},
    {"BlockComponent", "BlockComponent"},
    {"DuskflapController", "DuskflapController"},
    {"FrostlobController", "FrostlobController"},
    {"FrostlobBulletComponent", "FrostlobBulletComponent"},
    {"EmberwadeController", "EmberwadeController"},
    {"EmberwadeBulletComponent", "EmberwadeBulletComponent"},
    {"RondakController", "RondakController"},
    {"MainMenu", "MainMenuComponent"},
    {"Health", "HealthComponent"},
    {"BossSelectMenu", "BossSelectComponent"},
    {"RovanMainMenu", "RovanMainMenuComponent"},
    {"BulletMainMenu", "BulletMainMenuComponent"},
    {"SelectorMenu", "SelectorMenuComponent"},
    {"BossMenu", "BossMenuComponent"},
    {"PointMapMenu", "PointMapMenuComponent"},
    {"MapMenu", "MapMenuComponent"},
    {"StageMenu", "StageMenuComponent"},
    {"SpecMenu", "SpecMenuComponent"},
    {"MapBgMenu", "MapBgMenuComponent"},
    {"BuzzletController", "BuzzletController"},
    {"RovanLevelsManager", "RovanLevelsManager"},
    {"PauseMenu", "PauseMenuComponent"},
    {"BarMenu", "FullBarMenuComponent"},
    {"RovanCamera", "RovanCamera"},
    {"PowerMenu", "PowerMenuComponent"},
    {"MiniBarMenu", "MiniBarMenuComponent"},
    {"OptionsMenuComponent", "OptionsMenuComponent"},
    {"GlaciorManager", "GlaciorManager"},
    {"BarLifeComponent", "BarLifeComponent"},
    {"BarPowerUpsComponent", "BarPowerUpsComponent"},
    {"GlisserController", "GlisserController"},
    {"GlisserBootsController", "GlisserBootsController"},
    {"IglooController", "IglooController"},
    {"CrawlixController", "CrawlixController"},
    {"CrawlixBullet", "CrawlixBullet"},
    {"DelvonPickAxe", "DelvonPickAxe"},
    {"Delvon", "DelvonController"},
    {"TumblorController", "TumblorController"},
    {"FlailorController", "FlailorController"},
    {"FlailorBall", "FlailorBall"},
    {"PyrodonLava", "LavaComponent"},
    {"PyrodonFire", "FireComponent"},
    {"PyrodonController", "PyrodonController"},
    {"PyrodonManager", "PyrodonManager"},
    {"Crusher", "Crusher"},
    {"RovanCharge", "RovanChargeComponent"},
    {"GrapplorController", "GrapplorController"},
    {"CindrelMenuComponent", "CindrelMenuComponent"},
    {"PyrodonControllerAdvancedIA", "PyrodonAdvancedIA"},
    {"GlaciorAdvancedIA", "GlaciorAdvancedIA"},
};

// Slots whose component has not been built yet, in slot order. Whoever fills a
// slot removes its key here; once the list is empty all 71 keys are required.
const std::vector<std::string> kStillEmpty = {};

// The loader's first ten registrations, in this order, which come before any game key.
const std::vector<std::string> kEngineKeys = {"Transform", "Rigidbody", "Collider",     "Sprite",   "Camera",
                                              "Animator",  "UIComponent", "ClassicIA", "ParallaxLayer", "ReinforcementIA"};

// Demangles with __cxa_demangle, which returns a malloc'd buffer, so the unique_ptr frees it with
// std::free. On a nonzero status the raw mangled name is returned, which will not match the table.
std::string className(const std::type_index& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? name.get() : type.name();
}

// Returns the 1-based slot of a key, for example "CDP" gives 2, or 0 when the key is not in kKeys.
int slotOf(const std::string& key) {
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (key == kKeys[i].key) return static_cast<int>(i) + 1;
    return 0;
}

// The keys one call of Game::registro registers, in call order.
std::vector<std::string> registeredByGame() {
    // The loader is a singleton that keeps the registrations of earlier calls and tests, so the
    // count is taken first and only the newer entries are returned.
    SceneLoader* loader = SceneLoader::getInstance();
    const std::size_t before = loader->getRegistrations().size();
    Game("test", 800, 600).registro();
    const auto& all = loader->getRegistrations();
    return {all.begin() + static_cast<long>(before), all.end()};
}

}  // namespace

// Exactly 71 keys with no repeats, none equal to an engine key. The loader's first ten
// registrations must equal kEngineKeys.
TEST(GameKeys, TheTableHas71DistinctKeysApartFromTheEngineKeys) {
    ASSERT_EQ(kKeys.size(), 71u);
    std::set<std::string> keys;
    for (const Slot& slot : kKeys) {
        EXPECT_TRUE(keys.insert(slot.key).second) << slot.key;
        EXPECT_EQ(std::count(kEngineKeys.begin(), kEngineKeys.end(), slot.key), 0) << slot.key;
    }
    const auto& first = SceneLoader::getInstance()->getRegistrations();
    ASSERT_GE(first.size(), kEngineKeys.size());
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 10), kEngineKeys);
}

TEST(GameKeys, EveryRegisteredKeyStandsInItsSlotInOrder) {
    const std::vector<std::string> registered = registeredByGame();
    SceneLoader* loader = SceneLoader::getInstance();
    // previous holds the highest slot seen so far, and each key must exceed it. With slots 1, 3, 2
    // the 2 fails and previous stays 3, so a repeat or a step back is reported once without hiding
    // later errors.
    int previous = 0;
    for (const std::string& key : registered) {
        const int slot = slotOf(key);
        if (slot == 0) {
            ADD_FAILURE() << "\"" << key << "\" is registered but is no game key";
            continue;
        }
        EXPECT_GT(slot, previous) << "\"" << key << "\" (slot " << slot << ") is registered out of order or twice";
        previous = std::max(previous, slot);
        // The registered type must be the expected class. For example "Health" must demangle to
        // HealthComponent.
        EXPECT_EQ(className(loader->typeOf(key)), kKeys[slot - 1].component) << key;
    }

    // The unregistered keys are printed in slot order and compared with kStillEmpty. Since that
    // list is empty, all 71 keys must be registered.
    std::vector<std::string> empty;
    for (const Slot& slot : kKeys)
        if (std::find(registered.begin(), registered.end(), slot.key) == registered.end()) empty.push_back(slot.key);
    std::cout << "Empty slots: " << empty.size() << " of " << kKeys.size() << "\n";
    for (const std::string& key : empty) std::cout << "  " << slotOf(key) << " \"" << key << "\"\n";
    EXPECT_EQ(empty, kStillEmpty) << "a slot was filled or emptied: bring kStillEmpty up to date";
}

TEST(GameKeys, KeysAreCaseSensitive) {
    // Called so that the game keys are present even when this test runs alone.
    registeredByGame();
    EXPECT_TRUE(SceneLoader::getInstance()->hasKey("RovanController"));
    EXPECT_FALSE(SceneLoader::getInstance()->hasKey("rovanController"));
    // HealthComponent is the class behind the key "Health", not a key itself, so the lookup fails.
    // The lowercase form of a real key fails as well.
    EXPECT_FALSE(SceneLoader::getInstance()->hasKey("HealthComponent"));
}
