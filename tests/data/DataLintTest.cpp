// Checks over every shipped scene, prefab and asset reference. Most data
// mistakes in this engine fail silently at run time (an undeclared animator
// parameter reads false, a trigger past the last frame never fires, terrain
// without a Rigidbody pushes nothing); these tests make them loud.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <tuple>
#include <utility>
#include <sstream>

#include "Camera.h"
#include "EditorScene.h"
#include "EntityManager.h"
#include "PrefabManager.h"
#include "Rigidbody.h"
#include "Scene.h"
#include "SceneLoader.h"
#include "SceneSnapshot.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "physics/Collider.h"
#include "player/RovanCamera.h"
#include "ui/CameraDebugController.h"
#include "ui/ComponenteDePrueba.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = ROVAN_SOURCE_DIR;

std::vector<fs::path> filesUnder(const fs::path& root, const std::string& extension) {
    std::vector<fs::path> found;
    if (!fs::exists(root)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

nlohmann::ordered_json readJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::ordered_json::parse(in);
}

std::string sceneName(const fs::path& file) {
    auto relative = fs::relative(file, kSource / "resources" / "scenes");
    relative.replace_extension();
    return relative.generic_string();
}

std::string prefabName(const fs::path& file) { return file.stem().string(); }

// Runs the game's own scenes from a scratch working directory whose resources/
// is the repository's, so files the game writes land in the scratch folder.
class DataLint : public testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        work = fs::temp_directory_path() / ("rovan-lint-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "logs");
        fs::create_directory_symlink(kSource / "resources", work / "resources");
        fs::current_path(work);
        AnimatorComponent::onUndeclaredParameter = [this](const std::string& name, AnimatorParameter::Type type) {
            undeclared.insert(context + ": " + name + " (type " + std::to_string(int(type)) + ")");
        };
    }
    void TearDown() override {
        AnimatorComponent::onUndeclaredParameter = nullptr;
        fs::current_path(previous);
        std::error_code ec;
        fs::remove_all(work, ec);
    }

    // Every frame trigger the code registered must land on a frame that exists.
    void checkAnimators(EntityManager& store, const std::string& where) {
        for (EntityId id : store.getEntities()) {
            auto* animator = store.getComponent<AnimatorComponent>(id);
            if (!animator) continue;
            for (const auto& [stateName, state] : animator->stateMachine.states)
                for (const auto& [frame, callback] : state.frameTriggers)
                    EXPECT_LT(frame, static_cast<int>(state.frames.size()))
                        << where << ": trigger on frame " << frame << " of state \"" << stateName << "\" which has "
                        << state.frames.size() << " frames";
        }
    }

    void checkTerrain(EntityManager& store, const std::string& where) {
        for (EntityId id : store.getEntities()) {
            auto* collider = store.getComponent<Collider>(id);
            if (!collider || collider->getTag() != "Terrain") continue;
            auto* body = store.getComponent<Rigidbody>(id);
            ASSERT_NE(body, nullptr) << where << ": terrain entity " << id << " has no Rigidbody";
            EXPECT_TRUE(body->kinematic) << where << ": terrain entity " << id << " is not kinematic";
            EXPECT_EQ(body->velocityX, 0.0f) << where << ": terrain entity " << id;
            EXPECT_EQ(body->velocityY, 0.0f) << where << ": terrain entity " << id;
        }
    }

    fs::path previous;
    fs::path work;
    std::string context;
    std::set<std::string> undeclared;
};

}  // namespace

TEST_F(DataLint, EveryScenePlaysAFewSecondsCleanly) {
    const auto scenes = filesUnder(kSource / "resources" / "scenes", ".scene");
    ASSERT_FALSE(scenes.empty());
    for (const auto& file : scenes) {
        const std::string name = sceneName(file);
        context = "scene " + name;
        SCOPED_TRACE(context);
        EXPECT_EQ(readJson(file).value("name", ""), name) << "a scene's \"name\" must equal its path";
        try {
            SceneSnapshot run;
            if (name != "loading_scene") run.load("loading_scene");
            run.load(name);
            run.run(180);
            run.render();
            Scene* scene = run.scenes().getScene(name);
            ASSERT_NE(scene, nullptr);
            checkAnimators(scene->getEntityManager(), context);
            checkTerrain(scene->getEntityManager(), context);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_TRUE(undeclared.empty()) << "animator parameters used by code but not declared by data:\n"
                                    << [&] {
                                           std::string all;
                                           for (const auto& u : undeclared) all += "  " + u + "\n";
                                           return all;
                                       }();
}

// The editor launcher must be able to open every level: the editor goes onto
// the level's camera entity in place of the level camera, and the level runs.
TEST_F(DataLint, EveryLevelOpensInTheEditor) {
    const auto levels = filesUnder(kSource / "resources" / "scenes" / "levels", ".scene");
    ASSERT_FALSE(levels.empty());
    for (const auto& file : levels) {
        const std::string name = sceneName(file);
        context = "editor on " + name;
        SCOPED_TRACE(context);
        try {
            std::ofstream(work / "edited.scene") << EditorScene::build(readJson(file)).dump();
            SceneSnapshot run;
            run.load("loading_scene");
            Scene* scene = SceneLoader::getInstance()->loadScene((work / "edited.scene").string());
            run.scenes().adoptScene(name, scene);
            scene->start();
            run.run(120);
            run.render();
            EntityManager& store = scene->getEntityManager();
            int editors = 0, probes = 0;
            for (EntityId id : store.getEntities()) {
                if (store.getComponent<CameraDebugController>(id)) {
                    ++editors;
                    EXPECT_NE(store.getComponent<Camera>(id), nullptr);
                    EXPECT_EQ(store.getComponent<RovanCamera>(id), nullptr);
                }
                if (store.getComponent<ComponenteDePrueba>(id)) ++probes;
            }
            EXPECT_EQ(editors, 1);
            EXPECT_EQ(probes, 1);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST_F(DataLint, EveryPrefabInstantiates) {
    const auto prefabs = filesUnder(kSource / "resources" / "prefabs", ".prefab");
    SceneSnapshot run;
    run.load("loading_scene");
    for (const auto& file : prefabs) {
        const std::string name = prefabName(file);
        context = "prefab " + name;
        SCOPED_TRACE(context);
        Scene scene("prefab-check");
        EntityManager& store = scene.getEntityManager();
        store.setSceneManager(&run.scenes());
        try {
            PrefabManager::getInstance()->spawn(name, store);
            for (int i = 0; i < 30; ++i) scene.update(1.0f / 60.0f);
            checkAnimators(store, context);
            checkTerrain(store, context);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_TRUE(undeclared.empty()) << [&] {
        std::string all = "animator parameters used by code but not declared by data:\n";
        for (const auto& u : undeclared) all += "  " + u + "\n";
        return all;
    }();
}

namespace {

bool referenceExists(const std::string& reference) {
    std::string path = reference;
    if (path.rfind("resources/", 0) != 0) path = "resources/" + path;
    const fs::path full = kSource / path;
    if (fs::exists(full)) return true;
    // Code builds numbered names from a prefix ("barlife_" + n + ".png").
    const fs::path dir = full.parent_path();
    if (!fs::is_directory(dir)) return false;
    const std::string stem = full.filename().string();
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(stem, 0) == 0) return true;
    return false;
}

void collectReferences(const nlohmann::ordered_json& j, std::set<std::string>& out) {
    static const std::regex asset("^(resources/)?(sprites|sound_effects|music)/.+");
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (value.is_string() && (key == "texturePath" || key == "folder" || key == "fontPath"))
                out.insert(value.get<std::string>());
            collectReferences(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& value : j) collectReferences(value, out);
    } else if (j.is_string() && std::regex_match(j.get<std::string>(), asset)) {
        out.insert(j.get<std::string>());
    }
}

}  // namespace

TEST(DataReferences, EveryAssetNamedByDataOrCodeExists) {
    std::map<std::string, std::string> references;  // reference -> where
    for (const char* folder : {"scenes", "prefabs"})
        for (const char* ext : {".scene", ".prefab"})
            for (const auto& file : filesUnder(kSource / "resources" / folder, ext)) {
                std::set<std::string> found;
                collectReferences(readJson(file), found);
                for (const auto& r : found) references.emplace(r, fs::relative(file, kSource).string());
            }

    static const std::regex literal(R"re("((?:resources/)?(?:sprites|sound_effects|music)/[^"]+)")re");
    for (const char* folder : {"engine", "game"})
        for (const char* ext : {".cpp", ".h"})
            for (const auto& file : filesUnder(kSource / folder, ext)) {
                std::ifstream in(file);
                std::stringstream text;
                text << in.rdbuf();
                const std::string source = text.str();
                for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
                    references.emplace((*it)[1].str(), fs::relative(file, kSource).string());
            }

    for (const auto& [reference, where] : references)
        EXPECT_TRUE(referenceExists(reference)) << where << " names a missing asset: " << reference;
}

TEST(DataReferences, ExactlyOneSceneFader) {
    int faders = 0;
    for (const char* folder : {"scenes", "prefabs"})
        for (const char* ext : {".scene", ".prefab"})
            for (const auto& file : filesUnder(kSource / "resources" / folder, ext)) {
                const std::string text = readJson(file).dump();
                for (std::size_t at = text.find("\"RovanLevelsManager\""); at != std::string::npos;
                     at = text.find("\"RovanLevelsManager\"", at + 1))
                    ++faders;
            }
    EXPECT_EQ(faders, 1) << "the scene fader lives once, in loading_scene";
}

namespace {

nlohmann::ordered_json prefabComponents(const std::string& name) {
    return readJson(kSource / "resources" / "prefabs" / (name + ".prefab")).at("components");
}

float colliderHeight(const nlohmann::ordered_json& c) {
    return c.at("Collider").at("scaleY").get<float>() * c.at("Transform").at("sizeY").get<float>();
}

}  // namespace

// The ice boss's data rules: what its code relies on and the engine cannot check.
TEST(DataRules, IceBoss) {
    for (const char* boss : {"glaciorIA", "glaciorAdvancedIA"}) {
        SCOPED_TRACE(boss);
        const auto c = prefabComponents(boss);
        // Tagged "Enemy" and solid: the hero's shots stop on it and it hurts the
        // hero on contact; it stands on terrain; and its own rays, cast from
        // inside it, look for "Frostling" only, so they never find the boss.
        EXPECT_EQ(c.at("Collider").at("tag"), "Enemy");
        EXPECT_FALSE(c.at("Collider").value("isTrigger", false));
        // Short enough for its rays: the dash smash (from its centre) and its
        // shot (9 px higher) must meet a sculpture standing on the same floor.
        EXPECT_LT(colliderHeight(c) / 2 + 9.0f, colliderHeight(prefabComponents("glaciorFrostling")));
        EXPECT_EQ(c.at("Rigidbody").at("gravity").get<float>(), 9.8f) << "the blizzard's end restores 9.8";
    }

    // The scripted boss tries "Death" first from every state: a dead boss never attacks again.
    const auto scripted = prefabComponents("glaciorIA");
    for (const auto& state : scripted.at("ClassicIA").at("states")) {
        if (state.at("name") == "Death") continue;
        ASSERT_TRUE(state.contains("transitions")) << state.at("name");
        EXPECT_EQ(state.at("transitions").front().at("nextState"), "Death") << state.at("name");
    }

    // The learning boss keeps its table in "glaciorQTable.json" and declares all six actions.
    const auto learning = prefabComponents("glaciorAdvancedIA").at("ReinforcementIA");  // a copy
    EXPECT_EQ(learning.at("qTableFile"), "glaciorQTable.json");
    const auto& idle = learning.at("states").front();
    EXPECT_EQ(idle.at("name"), "Idle");
    EXPECT_EQ(idle.at("actions"), nlohmann::ordered_json({"Jump", "Dash", "Shoot", "Ice", "Blizzard", "Stay"}));

    // One-shot animations: a looping storm or breath would repeat its frame
    // triggers (a second storm, more sculptures).
    for (const char* piece : {"glaciorBlizzard", "glaciorIceBullet"}) {
        const auto c = prefabComponents(piece);
        for (const auto& [name, state] : c.at("Animator").at("states").items())
            EXPECT_FALSE(state.value("looping", true)) << piece << " state " << name;
    }
    for (const char* boss : {"glaciorIA", "glaciorAdvancedIA"}) {
        const auto c = prefabComponents(boss);
        for (const char* state : {"idleShooting", "ice", "blizzard", "dash", "spawn"})
            EXPECT_FALSE(c.at("Animator").at("states").at(state).value("looping", true)) << boss << " state " << state;
    }
}

// The fire boss's data rules: what its code relies on and the engine cannot check.
TEST(DataRules, FireBoss) {
    for (const char* boss : {"pyrodonIA", "pyrodonAdvancedIA"}) {
        SCOPED_TRACE(boss);
        const auto c = prefabComponents(boss);
        // Tagged "Enemy" and solid: the hero's shots and the suit's punch (a
        // ray for "Enemy" that skips triggers) reach it.
        EXPECT_EQ(c.at("Collider").at("tag"), "Enemy");
        EXPECT_FALSE(c.at("Collider").value("isTrigger", false));
        // Its ground ray reaches 90 px down from its centre: the body must be shorter than twice that.
        EXPECT_LT(colliderHeight(c), 2 * 90.0f);
        const auto& animator = c.at("Animator");
        for (const char* flag : {"isStarting", "isJumping", "isFalling", "isShootingLava", "isShootingFire"})
            EXPECT_EQ(animator.at("parameters").at(flag).at("type"), "bool") << flag;
        EXPECT_TRUE(animator.at("parameters").at("isStarting").at("value").get<bool>()) << "the intro plays first";
        // One-shot animations: a looping throw would throw again.
        for (const char* state : {"start", "shootLava", "shootFire"})
            EXPECT_FALSE(animator.at("states").at(state).value("looping", true)) << state;
    }

    // The scripted brain's states and its ten transitions.
    std::set<std::pair<std::string, std::string>> transitions;
    const auto scripted = prefabComponents("pyrodonIA");
    for (const auto& state : scripted.at("ClassicIA").at("states"))
        for (const auto& t : state.value("transitions", nlohmann::ordered_json::array()))
            transitions.emplace(state.at("name"), t.at("nextState"));
    const std::set<std::pair<std::string, std::string>> expected = {
        {"Idle", "Jump"},      {"Jump", "Idle"},       {"Idle", "ShootLava"}, {"ShootLava", "Idle"},
        {"Idle", "ShootFire"}, {"ShootFire", "Idle"},  {"Idle", "Death"},     {"Jump", "Death"},
        {"ShootLava", "Death"}, {"ShootFire", "Death"}};
    EXPECT_EQ(transitions, expected);

    // The learning boss loads its table from the file it saves to, "pyrodon_qtable.json"
    // (otherwise nothing learned would come back), and declares all four actions
    // (undeclared ones would be dropped from a loaded table).
    const auto learning = prefabComponents("pyrodonAdvancedIA").at("ReinforcementIA");  // a copy
    EXPECT_EQ(learning.at("qTableFile"), "pyrodon_qtable.json");
    const auto& idle = learning.at("states").front();
    EXPECT_EQ(idle.at("name"), "Idle");
    EXPECT_EQ(idle.at("actions"), nlohmann::ordered_json({"Jump", "ShootLava", "ShootFire", "Stay"}));

    // The fire shot carries the tag that sets a pool ablaze; the pool the one that swallows the shot.
    EXPECT_EQ(prefabComponents("pyrodon_fire").at("Collider").at("tag"), "EnemyBullet");
    EXPECT_EQ(prefabComponents("pyrodon_lava").at("Collider").at("tag"), "Lava");
    // Frame triggers end both: the shot going out, the flare.
    EXPECT_FALSE(prefabComponents("pyrodon_fire").at("Animator").at("states").at("extinct").value("looping", true));
    EXPECT_FALSE(prefabComponents("pyrodon_lava").at("Animator").at("states").at("burn").value("looping", true));
}

// The editor steers the Transform of its camera entity: it needs the Camera
// there and cannot share the entity with the level camera.
TEST(DataReferences, TheEditorSitsOnlyOnACameraOfItsOwn) {
    auto check = [](const nlohmann::ordered_json& components, const fs::path& file) {
        if (!components.is_object() || !components.contains("CDC")) return;
        EXPECT_TRUE(components.contains("Camera")) << file << ": \"CDC\" without a \"Camera\"";
        EXPECT_FALSE(components.contains("RovanCamera")) << file << ": \"CDC\" beside \"RovanCamera\"";
    };
    for (const auto& file : filesUnder(kSource / "resources" / "prefabs", ".prefab"))
        check(readJson(file).value("components", nlohmann::ordered_json::object()), file);
    for (const auto& file : filesUnder(kSource / "resources" / "scenes", ".scene"))
        for (const auto& entity : readJson(file).value("entities", nlohmann::ordered_json::array()))
            if (entity.is_object()) check(entity.value("components", nlohmann::ordered_json::object()), file);
}

namespace {

// Projectiles whose behaviour lets them fall under gravity; every other
// enemy projectile flies kinematic.
const std::set<std::string> kFallingProjectiles = {"delvonPickAxe", "pyrodon_fire"};

// States that by design cannot die: the bat climbing back to its ceiling
// takes a hit into account once it hangs again.
// The mine layer waiting in "Idle" has no way to "Death": it dies once it has
// set off; so does the igloo's flyer, once woken.
const std::set<std::pair<std::string, std::string>> kDeathlessStates = {
    {"duskflap", "Bye"}, {"mineflit", "Idle"}, {"glisser", "Idle"}};

bool isDeathState(const std::string& name) { return name == "Death" || name == "Die" || name == "die" || name == "dead"; }

}  // namespace

// Bodies on the enemy side: walking enemies carry the hero's mass scale (the
// bosses have their own), floating things are kinematic, projectiles are
// kinematic triggers.
TEST(DataRules, EnemyBodiesAndProjectiles) {
    const float heroMass = readJson(kSource / "resources/prefabs/rovan.prefab")["components"]["Rigidbody"]["mass"];
    EXPECT_GE(heroMass, 60.0f);
    EXPECT_LE(heroMass, 100.0f);
    for (const auto& file : filesUnder(kSource / "resources" / "prefabs", ".prefab")) {
        const std::string name = prefabName(file);
        const auto components = readJson(file)["components"];
        if (!components.contains("Collider") || !components.contains("Rigidbody")) continue;
        const auto& collider = components["Collider"];
        const auto& body = components["Rigidbody"];
        const std::string tag = collider.value("tag", "Untagged");
        const bool kinematic = body.value("kinematic", false);
        const bool boss = components.contains("GlaciorController") || components.contains("GlaciorAdvancedIA") ||
                          components.contains("PyrodonController") ||
                          components.contains("PyrodonControllerAdvancedIA");
        if (tag == "Enemy" && components.contains("Health") && !kinematic && !boss) {
            const float mass = body.value("mass", 1.0f);
            EXPECT_TRUE(mass >= 60.0f && mass <= 100.0f) << name << ": a walking enemy weighs " << mass
                                                         << ", outside the hero's scale 60 to 100";
        }
        if ((tag == "Enemy" || tag == "EnemyBullet") && !kinematic) {
            EXPECT_NE(body.value("gravity", 9.8f), 0.0f) << name << ": a floating body must be kinematic";
        }
        if (tag == "EnemyBullet") {
            EXPECT_TRUE(collider.value("isTrigger", false)) << name << ": a projectile is a trigger";
            if (!kFallingProjectiles.count(name)) {
                EXPECT_TRUE(kinematic) << name << ": a projectile flies kinematic";
            }
        }
    }
}

// A state machine that must reach its death state from every state tests
// that transition first, so no other transition can hold it back.
TEST(DataRules, DeathTransitionsComeFirst) {
    for (const auto& file : filesUnder(kSource / "resources" / "prefabs", ".prefab")) {
        const std::string name = prefabName(file);
        const auto components = readJson(file)["components"];
        if (components.contains("ClassicIA")) {
            const auto& states = components["ClassicIA"]["states"];
            std::string death;
            for (const auto& state : states)
                if (isDeathState(state.value("name", ""))) death = state.value("name", "");
            if (death.empty()) continue;
            for (const auto& state : states) {
                const std::string from = state.value("name", "");
                if (from == death || kDeathlessStates.count({name, from})) continue;
                const auto transitions = state.value("transitions", nlohmann::ordered_json::array());
                ASSERT_FALSE(transitions.empty()) << name << ": \"" << from << "\" cannot reach \"" << death << "\"";
                EXPECT_EQ(transitions.front().value("nextState", ""), death)
                    << name << ": \"" << from << "\" must test \"" << death << "\" first";
            }
        }
        if (components.contains("Animator")) {
            const auto& transitions = components["Animator"]["transitions"];
            std::set<std::string> seen;
            for (const auto& t : transitions) {
                const std::string from = t.value("from", "");
                if (isDeathState(t.value("to", "")) && seen.count(from))
                    ADD_FAILURE() << name << ": animator state \"" << from << "\" lists \"" << t.value("to", "")
                                  << "\" after other transitions";
                seen.insert(from);
            }
        }
    }
}

// The crusher's sensors start inside its own body: it must never carry a tag
// they look for. Hazards and patrols move on their own and are kinematic; the
// flipping patroller is a trigger, as its jumps would otherwise shove things.
TEST(DataRules, HazardsAndPatrols) {
    const auto crusher = prefabComponents("crusher");
    const std::string tag = crusher.at("Collider").value("tag", "");
    EXPECT_NE(tag, "Enemy");
    EXPECT_NE(tag, "Player");
    EXPECT_TRUE(crusher.at("Rigidbody").value("kinematic", false));
    const auto tumblor = prefabComponents("tumblor");
    EXPECT_TRUE(tumblor.at("Rigidbody").value("kinematic", false));
    EXPECT_TRUE(tumblor.at("Collider").value("isTrigger", false));
    for (const char* flyer : {"buzzlet", "duskflap", "mineflit", "grapplor"})
        EXPECT_TRUE(prefabComponents(flyer).at("Rigidbody").value("kinematic", false)) << flyer;
    // The bat's ceiling ray reaches 23 px from its centre: a solid body any
    // taller meets the ceiling before the ray finds it and never hangs.
    const auto duskflap = prefabComponents("duskflap");
    const auto& collider = duskflap.at("Collider");
    const float halfHeight = collider.value("scaleY", 1.0f) * duskflap.at("Transform").value("sizeY", 1.0f) / 2.0f;
    EXPECT_TRUE(halfHeight < 23.0f || collider.value("isTrigger", false)) << "half-height " << halfHeight;
}

// The mine must land to start its fuse, and landing is terrain stopping its
// fall dead: a solid falling body (a trigger would sink through the ground)
// thrown with some downward speed, so that it does not count as landed in
// the update it is spawned; it rests on terrain only, not on whoever passes.
// Its blast hurts the hero (a damaging tag) as a trigger, never a wall.
TEST(DataRules, MinesAndTheirBlast) {
    const auto mine = prefabComponents("mineflitmine");
    const auto& body = mine.at("Rigidbody");
    EXPECT_FALSE(body.value("kinematic", false));
    EXPECT_GT(body.value("gravity", 9.8f) * body.value("mass", 1.0f), 0.0f);
    EXPECT_GT(body.value("velocityY", 0.0f), 0.0f);
    EXPECT_FALSE(mine.at("Collider").value("isTrigger", false));
    EXPECT_EQ(mine.at("Collider").value("collisionTags", nlohmann::ordered_json::array()),
              nlohmann::ordered_json({"Terrain"}));
    EXPECT_TRUE(mine.at("Animator").at("parameters").contains("isLanded")) << "undeclared, it never blows up";

    const auto blast = prefabComponents("bigExplosion");
    EXPECT_TRUE(blast.at("Collider").value("isTrigger", false));
    EXPECT_EQ(blast.at("Collider").value("tag", ""), "EnemyBullet");
    EXPECT_GT(blast.at("Collider").value("scaleX", 0.0f), 0.0f);
    EXPECT_GT(blast.at("Collider").value("scaleY", 0.0f), 0.0f);
}

namespace {

struct Box {
    float x, y, w, h;
};

// A collider's box as the engine computes it from the scene entry.
Box boxOf(const nlohmann::ordered_json& components) {
    const auto& t = components.at("Transform");
    const auto& c = components.at("Collider");
    const float w = c.value("scaleX", 1.0f) * t.value("sizeX", 1.0f);
    const float h = c.value("scaleY", 1.0f) * t.value("sizeY", 1.0f);
    const float x = t.value("posX", 0.0f), y = t.value("posY", 0.0f);
    if (t.value("anchor", std::string("CENTER")) == "CENTER") return {x - w / 2, y - h / 2, w, h};
    return {x, y, w, h};
}

}  // namespace

// The claw drops 200 px below its patrol height: wherever it patrols (300 px
// to the right of where it is placed and back), the terrain under it lies at
// least that drop plus its half-height below, or the drop would run it into
// the ground. Checked in every scene that places one, the test scenes too.
TEST(DataRules, TheClawHangsHighEnough) {
    const auto claw = prefabComponents("grapplor");
    const Box body = boxOf(claw);
    const float halfWidth = body.w / 2, halfHeight = body.h / 2;
    EXPECT_TRUE(claw.at("Rigidbody").value("kinematic", false));
    int placed = 0;
    for (const fs::path& root : {kSource / "resources" / "scenes", kSource / "tests" / "scenes"})
        for (const auto& file : filesUnder(root, ".scene")) {
            const auto entities = readJson(file).value("entities", nlohmann::ordered_json::array());
            std::vector<Box> terrain;
            for (const auto& e : entities) {
                const auto components = e.value("components", nlohmann::ordered_json::object());
                if (components.contains("Collider") && components.contains("Transform") &&
                    components["Collider"].value("tag", "") == "Terrain")
                    terrain.push_back(boxOf(components));
            }
            for (const auto& e : entities) {
                if (e.value("prefab", "") != "grapplor") continue;
                ++placed;
                const float x = e.value("posX", 0.0f), y = e.value("posY", 0.0f);
                for (const Box& ground : terrain) {
                    const bool under = ground.x < x + 300.0f + halfWidth && ground.x + ground.w > x - halfWidth &&
                                       ground.y + ground.h > y;
                    if (!under) continue;
                    EXPECT_GE(ground.y - y, 200.0f + halfHeight)
                        << file.filename() << ": the claw at (" << x << ", " << y << ") hangs "
                        << ground.y - y << " px over terrain";
                }
            }
        }
    EXPECT_GT(placed, 0) << "no scene places the claw: the rule checks nothing";
}

// The armour suit: what its code relies on from its data.
TEST(DataRules, ArmourSuit) {
    const auto c = prefabComponents("rovanArmor");
    // Anything else would let the suit obey the input before anyone rides it.
    for (const char* flag : {"isPlayable", "isActive"})
        EXPECT_FALSE(c.at("Animator").at("parameters").at(flag).at("value").get<bool>()) << flag;
    EXPECT_EQ(c.at("Collider").at("tag"), "RovanArmor") << "the hero climbs in by touching this tag";
    EXPECT_FALSE(c.at("Collider").value("isTrigger", false));
    EXPECT_LT(colliderHeight(c) / 2, 100.0f) << "the ground rays (100 px from the centre) must reach the floor";
    // Frame triggers on these frames: activation 10, attack and jumpAttack 4, land 0 and 9.
    const struct {
        const char* state;
        std::size_t frames;
    } needs[] = {{"activation", 11}, {"attack", 5}, {"jumpAttack", 5}, {"land", 10}};
    const auto& states = c.at("Animator").at("states");
    for (const auto& n : needs) {
        SCOPED_TRACE(n.state);
        const auto& state = states.at(n.state);
        EXPECT_FALSE(state.value("looping", true));
        const auto pictures = filesUnder(kSource / "resources" / state.at("folder").get<std::string>(), ".png");
        EXPECT_GE(pictures.size(), n.frames);
        if (std::string(n.state) == "attack") {  // held "Shoot" punches every 0.2 s
            EXPECT_LE(state.at("duration").get<float>() * static_cast<float>(pictures.size()), 0.2f);
        }
    }
}

// What the code of the enemies with thrown or dropped pieces reads from their
// data: the animator bools it sets and reads (an undeclared one reads false,
// and an attack would end at once), the states its frame triggers sit on, the
// state-machine states it binds. Their pieces hurt the hero as "EnemyBullet"
// triggers that the hero's shots pass through.
TEST(DataRules, EnemiesWithThrownPieces) {
    struct Rule {
        const char* prefab;
        std::vector<std::string> bools;
        std::vector<std::string> animations;
        std::vector<std::string> states;
    };
    const Rule rules[] = {
        {"flailor", {"isCharging", "isAttacking", "isCollecting"}, {"charge", "collect"}, {"Idle", "Attack", "Death"}},
        {"flailorBall", {"isChain"}, {}, {}},
        {"delvon", {"isAttacking", "isLaughing"}, {"attack"}, {"Idle", "Attack", "Laugh", "Death"}},
        {"igloo", {"isDestroyed"}, {"destroyed"}, {}},
        {"glisser",
         {"isTurbo", "isFlying", "isTurn", "isTurning", "isTurning2"},
         {"turn1", "turn2"},
         {"Idle", "Start", "Turbo", "Fly", "Turn", "Death"}},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.prefab);
        const auto c = prefabComponents(rule.prefab);
        const auto& animator = c.at("Animator");
        for (const std::string& name : rule.bools)
            EXPECT_EQ(animator.at("parameters").value(name, nlohmann::ordered_json::object()).value("type", ""), "bool")
                << name;
        for (const std::string& name : rule.animations) EXPECT_TRUE(animator.at("states").contains(name)) << name;
        std::set<std::string> states;
        if (c.contains("ClassicIA"))
            for (const auto& state : c.at("ClassicIA").at("states")) states.insert(state.value("name", ""));
        for (const std::string& name : rule.states) EXPECT_TRUE(states.count(name)) << name;
    }
    // The ball turns back after a fixed time and must then retrace its way
    // out: it flies unaffected by gravity or drag.
    const auto ball = prefabComponents("flailorBall");
    EXPECT_EQ(ball.at("Collider").value("tag", ""), "EnemyBullet");
    EXPECT_TRUE(ball.at("Collider").value("isTrigger", false));
    EXPECT_TRUE(ball.at("Rigidbody").value("kinematic", false));
    EXPECT_EQ(ball.at("Rigidbody").value("gravity", 1.0f), 0.0f);
    EXPECT_EQ(ball.at("Rigidbody").value("drag", 1.0f), 0.0f);

    // The pick-axe is thrown up at 300 px/s and aimed to cover the way to the
    // hero in 2 s: its gravity must bring it back to its height in about that.
    const auto axe = prefabComponents("delvonPickAxe");
    EXPECT_EQ(axe.at("Collider").value("tag", ""), "EnemyBullet");
    EXPECT_TRUE(axe.at("Collider").value("isTrigger", false));
    const auto& axeBody = axe.at("Rigidbody");
    EXPECT_FALSE(axeBody.value("kinematic", true));
    EXPECT_EQ(axeBody.value("drag", 1.0f), 0.0f);
    const float pull = axeBody.value("mass", 1.0f) * axeBody.value("gravity", 0.0f);
    ASSERT_GT(pull, 0.0f);
    EXPECT_NEAR(2.0f * 300.0f / pull, 2.0f, 0.1f) << "seconds back to its height";

    // The flyer's turn counts passes of its turn animations through frame 2:
    // they loop and have that frame.
    const auto glisser = prefabComponents("glisser");
    for (const char* name : {"turn1", "turn2"}) {
        const auto& state = glisser.at("Animator").at("states").at(name);
        EXPECT_TRUE(state.value("looping", false)) << name;
        EXPECT_GE(filesUnder(kSource / "resources" / state.at("folder").get<std::string>(), ".png").size(), 3u) << name;
    }
    // The suit's punch hurts what is tagged "Enemy", and that is how an igloo
    // falls; the igloo stands where it is placed, the flyer and the boots move
    // at set speeds (no gravity), and the boots hurt as a falling piece.
    const auto igloo = prefabComponents("igloo");
    const auto boots = prefabComponents("glisserboots");
    for (const auto& [name, c, tag] : {std::tuple{"igloo", &igloo, "Enemy"}, std::tuple{"glisser", &glisser, "Enemy"},
                                       std::tuple{"glisserboots", &boots, "EnemyBullet"}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(c->at("Collider").value("tag", ""), tag);
        EXPECT_TRUE(c->at("Rigidbody").value("kinematic", false));
    }
    EXPECT_TRUE(boots.at("Collider").value("isTrigger", false));
}
