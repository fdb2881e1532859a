/*
 * Tests scene and prefab loading from JSON files written into a temporary working directory. It
 * covers which loader runs for each component key, the order components are built in, defaults for
 * missing fields, how prefab entries are merged and started, and the exact text of each failure. A
 * test-only NeedsTransform component, registered once for the suite beside the built-in loaders,
 * shows that a component can only reach siblings added before it in the same entry. The range test
 * builds some entries with the project's level editor and from the real fire stage file, so the
 * limits are checked against lengths those sources produce.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <typeindex>

#include "EntityManager.h"
#include "Game.h"
#include "HealthComponent.h"
#include "PrefabManager.h"
#include "Rigidbody.h"
#include "Scene.h"
#include "SceneLoader.h"
#include "Transform.h"
#include "physics/Collider.h"
#include "support/TestFiles.h"
#include "ui/CameraDebugController.h"

namespace {

// Needs a Transform sibling, like most real components.
struct NeedsTransform : Component {
    // The Transform of the same entity, found by the loader when this component is built.
    Transform* transform;
    explicit NeedsTransform(Transform* t) : transform(t) {}
    // Counts start calls, so tests can tell when and how often an entity was started.
    int starts = 0;
    void start() override { ++starts; }
};

struct NeedsTransformLoader {
    // The entity being loaded is the store's last one, so getLast finds it. A Transform listed
    // after this key in the file is not yet attached, and the load throws.
    static Transform* fromJSON(const nlohmann::json&, EntityManager& store) {
        auto* t = store.getComponent<Transform>(store.getLast());
        if (!t) throw std::runtime_error("NeedsTransform requires a Transform component");
        return t;
    }
};

class SceneLoaderTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The cases rely on registro on a temporary Game for the built-in loaders (Transform,
        // Rigidbody, Health, Camera, Collider and others). NeedsTransform then joins them in the
        // SceneLoader singleton, so this runs once per suite.
        Game("test", 800, 600).registro();
        SceneLoader::getInstance()->registerComponentLoader<NeedsTransform, Transform*>(
            "NeedsTransform", makeFactory<NeedsTransform, NeedsTransformLoader>());
    }

    // Writes text as bad.scene, loads it, and returns the exception's message or "no error". A
    // scene that loads is destroyed at once.
    std::string loadError(const std::string& text) {
        dir.write("resources/scenes/bad.scene", text);
        try {
            std::unique_ptr<Scene> scene(Scene::loadFromFile("resources/scenes/bad.scene"));
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    }

    TempWorkDir dir;
};

using nlohmann::ordered_json;

// The entry the level editor saves for a box it made between two corners.
ordered_json editorSavedBox(float width, float height) {
    // The editor works on a store holding one centred Transform at the origin with scale 1.
    EntityManager store("editor");
    const EntityId view = store.createEntity();
    auto transform = std::make_shared<Transform>(TransformParameters(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, CENTER));
    store.addComponent(view, std::type_index(typeid(Transform)), transform);
    CameraDebugController editor({transform.get(), &store});
    // Setting both corners and calling update once makes the editor build the box; for (0, 0) to
    // (12000, 64) the saved entry later loads with a collider 12000 wide.
    editor.firstCorner = Vector2D{0.0f, 0.0f};
    editor.secondCorner = Vector2D{width, height};
    editor.update(0.0f);
    std::filesystem::create_directories("resources");
    // The save prints to stdout, which is captured and thrown away.
    testing::internal::CaptureStdout();
    editor.saveTerrainToJson(store);
    testing::internal::GetCapturedStdout();
    std::ifstream saved(CameraDebugController::exportPath);
    // Only the first saved entry is returned, which is the one box made here.
    return ordered_json::parse(saved).at(0);
}

// The fire stage's longest floor as the level script writes it, made `cells` long.
ordered_json levelScriptFloor(int cells) {
    // Reads the real level file from the source tree, so this helper fails the test if that floor
    // is changed or removed.
    std::ifstream in(std::string(ROVAN_SOURCE_DIR) + "/resources/scenes/levels/tuskar.scene");
    ordered_json stage = ordered_json::parse(in);
    for (ordered_json& entry : stage.at("entities")) {
        if (!entry.contains("components") || !entry["components"].contains("Collider")) continue;
        ordered_json& collider = entry["components"]["Collider"];
        // The floor is picked by its Terrain tag and its 7104 px width. scaleX then becomes cells
        // * 64, so 200 cells gives 12800.
        if (collider.value("tag", "") != "Terrain" || collider.value("scaleX", 0.0) != 7104.0) continue;
        collider["scaleX"] = cells * 64;
        return entry;
    }
    ADD_FAILURE() << "the fire stage has no 7104 px floor";
    return {};
}

// `entry` as text with one field of one component replaced.
std::string with(ordered_json entry, const char* component, const char* field, double value) {
    entry["components"][component][field] = value;
    return entry.dump();
}

}  // namespace

TEST_F(SceneLoaderTest, ErrorsCarryTheirMessages) {
    struct Case {
        std::string file;
        std::string message;
    };
    // Sprit is a misspelt key. HealthComponent is the class name, but its loader is registered as
    // Health. NeedsTransform before Transform fails because siblings are found in file order. A
    // prefab with no file fails when the file is opened.
    const std::vector<Case> cases = {
        {R"({"name":"s","entities":[{"components":{"Sprit":{}}}]})", "Component loader not found: Sprit"},
        {R"({"name":"s","entities":[{"components":{"HealthComponent":{}}}]})",
         "Component loader not found: HealthComponent"},
        {R"({"name":"s","entities":[{"components":{"NeedsTransform":{},"Transform":{}}}]})",
         "NeedsTransform requires a Transform component"},
        {R"({"name":"s","entities":[{"prefab":"missing"}]})",
         "Failed to open prefab file: resources/prefabs/missing.prefab"},
    };
    for (const auto& c : cases) EXPECT_EQ(loadError(c.file), c.message) << c.file;

    // The JSON library's own exceptions pass through unchanged, so only their type_error tag is
    // matched.
    EXPECT_NE(loadError(R"({"name":"s","entities":[{"components":{"Transform":{"posX":"left"}}}]})").find(
                  "type_error"),
              std::string::npos)
        << "wrong JSON type aborts the load";
    // The scene's own name must be a string: missing, of another type, or in a
    // document that is no object, it is the JSON library's type error.
    for (const char* file : {R"({"entities":[]})", R"({"name":7})", R"(["name"])"})
        EXPECT_NE(loadError(file).find("[json.exception.type_error."), std::string::npos) << file;

    testing::internal::CaptureStdout();
    const std::string parse = loadError("{ not json");
    const std::string out = testing::internal::GetCapturedStdout();
    // rfind at position 0 tests that the message starts with the prefix, and the same message must
    // also appear in the log.
    EXPECT_EQ(parse.rfind("JSON Scene Parse Error: ", 0), 0u);
    EXPECT_NE(out.find("[LOG] " + parse), std::string::npos);

    // A missing scene file throws before any parsing.
    try {
        Scene::loadFromFile("resources/scenes/nothere.scene");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Failed to open scene file: resources/scenes/nothere.scene");
    }
}

TEST_F(SceneLoaderTest, FileOrderDefaultsAndPrefabEntries) {
    // NeedsTransform follows Transform in the prefab, so its sibling lookup succeeds, and the
    // Health key builds a HealthComponent.
    dir.write("resources/prefabs/crate.prefab",
              R"({"components":{"Transform":{"posX":5,"posY":7,"sizeX":2,"sizeY":2},"NeedsTransform":{},
                 "Health":{"maxHealth":30}}})");
    // Four entries: an inline entity, a prefab entry with an x override and ignored components, a
    // plain prefab entry, and an empty object that still makes an entity.
    dir.write("resources/scenes/level.scene", R"({
      "name": "levels/test",
      "entities": [
        {"components": {"Transform": {"posX": 12.5, "anchor": "TOP_LEFT"}, "NeedsTransform": {}, "Rigidbody": {}}},
        {"prefab": "crate", "posX": 100, "components": {"Rigidbody": {}}},
        {"prefab": "crate"},
        {}
      ]})");
    testing::internal::CaptureStdout();
    std::unique_ptr<Scene> scene(Scene::loadFromFile("resources/scenes/level.scene"));
    const std::string out = testing::internal::GetCapturedStdout();
    EntityManager& store = scene->getEntityManager();
    EXPECT_EQ(store.sceneName, "levels/test");
    EXPECT_EQ(store.getEntities().size(), 4u);

    auto* t0 = store.getComponent<Transform>(0);
    ASSERT_NE(t0, nullptr);
    EXPECT_FLOAT_EQ(t0->posX, 12.5f) << "numbers are read as floats";
    EXPECT_EQ(t0->anchor, TOP_LEFT);
    EXPECT_EQ(store.getComponent<NeedsTransform>(0)->transform, t0) << "sibling found in file order";
    auto* body = store.getComponent<Rigidbody>(0);
    ASSERT_NE(body, nullptr);
    // Rigidbody fields left out of the file take these defaults.
    EXPECT_FLOAT_EQ(body->mass, 1.0f);
    EXPECT_FLOAT_EQ(body->gravity, 9.8f);
    EXPECT_FLOAT_EQ(body->drag, 0.01f);
    EXPECT_FLOAT_EQ(body->bounceFactor, 0.5f);
    EXPECT_FALSE(body->kinematic);
    // Inline entities are not started while loading; scene->start does that later.
    EXPECT_EQ(store.getComponent<NeedsTransform>(0)->starts, 0) << "inline entries start with the scene";

    EXPECT_FLOAT_EQ(store.getComponent<Transform>(1)->posX, 100.0f);
    EXPECT_FLOAT_EQ(store.getComponent<Transform>(1)->posY, 7.0f) << "prefab's own y kept";
    EXPECT_EQ(store.getComponent<Rigidbody>(1), nullptr) << "components of a prefab entry are ignored";
    // Prefab entities start on instantiation, and scene->start below starts them again, which
    // gives 2.
    EXPECT_EQ(store.getComponent<NeedsTransform>(1)->starts, 1) << "prefab entities start on instantiation";
    EXPECT_FLOAT_EQ(store.getComponent<HealthComponent>(2)->getMaxHealth(), 30.0f);
    EXPECT_TRUE(store.getEntityComponents(3).empty());

    EXPECT_EQ(std::count(out.begin(), out.end(), '\n') > 0, true);
    EXPECT_NE(out.find("[LOG] Loaded prefab: crate from resources/prefabs/crate.prefab"), std::string::npos);
    // find and rfind agree only when the message appears once, so the second crate entry reuses
    // the already loaded prefab.
    EXPECT_EQ(out.find("Loaded prefab"), out.rfind("Loaded prefab")) << "a prefab file is read once";
    EXPECT_NE(out.find("[LOG] Component Transform added to entity 0"), std::string::npos);
    EXPECT_NE(out.find("[LOG] Component Health added to prefab entity 1"), std::string::npos);

    scene->start();
    EXPECT_EQ(store.getComponent<NeedsTransform>(0)->starts, 1);
    EXPECT_EQ(store.getComponent<NeedsTransform>(1)->starts, 2);
}

TEST_F(SceneLoaderTest, PrefabManagerErrors) {
    // instantiatePrefab only uses prefabs already loaded, so never.prefab is not found even though
    // it is on disk. spawn, used below, loads the file first.
    PrefabManager* prefabs = PrefabManager::getInstance();
    dir.write("resources/prefabs/never.prefab", R"({"components":{}})");
    EntityManager store("s");
    try {
        prefabs->instantiatePrefab("never", store);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Prefab not found: never");
    }

    dir.write("resources/prefabs/typo.prefab", R"({"components":{"Transform":{},"Helth":{}}})");
    try {
        // Helth fails after Transform was already added, and that entity is not removed.
        prefabs->spawn("typo", store);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Component loader not found in prefab: Helth");
    }
    EXPECT_NE(store.getComponent<Transform>(store.getLast()), nullptr) << "the half-built entity stays";

    dir.write("resources/prefabs/broken.prefab", "{");
    // A file that is not valid JSON throws and leaves no prefab registered under that name.
    EXPECT_THROW(prefabs->loadPrefab("broken"), std::runtime_error);
    EXPECT_FALSE(prefabs->hasPrefab("broken"));

    dir.write("resources/prefabs/empty.prefab", "{}");
    // An object without a components key still spawns an entity, which has no components.
    const EntityId id = prefabs->spawn("empty", store);
    EXPECT_TRUE(store.getEntityComponents(id).empty());
}

// A number no field can sensibly hold fails the load like a value of the wrong
// type, and both errors say which file, entry, component and field to mend.
// Values at the edge of a field's range load as they are.
TEST_F(SceneLoaderTest, NumbersOutOfRangeFailTheLoadNamingFileAndField) {
    // Limits seen in the cases: Transform positions and sizes ±1e7, Rigidbody velocity ±1e6,
    // Camera windowWidth ±1e5 and zoom ±1e4, Health maxHealth ±1e9. Values exactly at a bound
    // load. Collider width is also checked as sizeX times scaleX, so 2 * 6e6 = 1.2e7 fails
    // although each field is in range.
    const ordered_json editorBox = editorSavedBox(12000.0f, 64.0f);
    const ordered_json floor = levelScriptFloor(200);
    struct Case {
        std::string entity;
        std::string message;  // empty: loads
    };
    // Entry 0 of every test scene is an empty object, so the entry under test is always entity 1.
    const std::string at = "resources/scenes/bad.scene: entity 1: ";
    // Messages echo the parsed value. An unsigned integer keeps its digits, while
    // -123456789012345678901 fits only a double and prints rounded. A prefab entry's own posY
    // override is checked without any component name, and type errors keep the library's
    // type_error.302 prefix ahead of the file and field.
    const std::vector<Case> cases = {
        {R"({"components": {"Transform": {"posX": 1e308}}})",
         at + "Transform: field \"posX\" is 1e+308, outside -1e+07 to 1e+07"},
        {R"({"components": {"Transform": {"posY": -10000000.5}}})",
         at + "Transform: field \"posY\" is -10000000.5, outside -1e+07 to 1e+07"},
        {R"({"components": {"Transform": {"sizeX": 1e38}}})",
         at + "Transform: field \"sizeX\" is 1e+38, outside -1e+07 to 1e+07"},
        {R"({"components": {"Transform": {}, "Rigidbody": {"velocityY": 12345678901234567890}}})",
         at + "Rigidbody: field \"velocityY\" is 12345678901234567890, outside -1e+06 to 1e+06"},
        {R"({"components": {"Transform": {}, "Camera": {"windowWidth": -123456789012345678901}}})",
         at + "Camera: field \"windowWidth\" is -1.2345678901234568e+20, outside -100000 to 100000"},
        {R"({"prefab": "crate", "posY": -1e308})", at + "field \"posY\" is -1e+308, outside -1e+07 to 1e+07"},
        {R"({"components": {"Transform": {"rotZ": "left"}}})",
         "[json.exception.type_error.302] " + at + "Transform: field \"rotZ\": type must be number, but is string"},
        {R"({"components": {"Transform": {"posX": -1e7, "posY": 1e7, "sizeX": 1e7}, "Health": {"maxHealth": 1e9}}})",
         ""},
        {R"({"components": {"Transform": {}, "Camera": {"zoom": 10001}}})",
         at + "Camera: field \"zoom\" is 10001, outside -10000 to 10000"},
        {R"({"components": {"Transform": {}, "RovanCamera": {"cameraMinBounds": [{"x": 0}, {"x": 1e8}]}}})",
         at + "RovanCamera: cameraMinBounds entry 1: field \"x\" is 100000000.0, outside -1e+07 to 1e+07"},

        // Lengths as the project's own tools write them: a box drawn 12,000 px
        // wide in the level editor, and a floor of 200 cells from the level
        // script; then the same fields at 1e8, and a width that only the
        // product of two fields takes out of the world.
        {editorBox.dump(), ""},
        {floor.dump(), ""},
        {with(editorBox, "Transform", "sizeX", 1e8),
         at + "Transform: field \"sizeX\" is 100000000.0, outside -1e+07 to 1e+07"},
        {with(floor, "Collider", "scaleX", 1e8),
         at + "Collider: field \"scaleX\" is 100000000.0, outside -1e+07 to 1e+07"},
        {with(ordered_json::parse(with(floor, "Transform", "sizeX", 2)), "Collider", "scaleX", 6e6),
         at + "Collider: width (sizeX times scaleX) is 1.2e+07, outside -1e+07 to 1e+07"},
    };
    // The prefab case above needs this file. It is written before the loop because loadError
    // writes only the scene.
    dir.write("resources/prefabs/crate.prefab", R"({"components":{"Transform":{"posX":5}}})");
    for (const Case& c : cases) {
        const std::string error = loadError(R"({"name": "s", "entities": [{}, )" + c.entity + "]}");
        EXPECT_EQ(error, c.message.empty() ? "no error" : c.message) << c.entity;
    }

    // Loaded back, the long pieces keep their lengths.
    dir.write("resources/scenes/long.scene",
              R"({"name": "s", "entities": [)" + editorBox.dump() + ", " + floor.dump() + "]}");
    // The editor box's 12000 and the floor's 200 * 64 = 12800 survive loading unchanged.
    std::unique_ptr<Scene> scene(Scene::loadFromFile("resources/scenes/long.scene"));
    EntityManager& store = scene->getEntityManager();
    EXPECT_FLOAT_EQ(store.getComponent<Collider>(0)->getBoundingBox().w, 12000.0f);
    EXPECT_FLOAT_EQ(store.getComponent<Collider>(1)->getBoundingBox().w, 200.0f * 64.0f);

    // A prefab's own field names the prefab's file too.
    dir.write("resources/prefabs/far.prefab",
              R"({"components":{"Transform":{"posX":5},"Health":{"maxHealth":-1e10}}})");
    // An error inside a prefab names the scene file and entry first, then the prefab file, then
    // the component and field.
    EXPECT_EQ(loadError(R"({"name": "s", "entities": [{"prefab": "far"}]})"),
              "resources/scenes/bad.scene: entity 0: resources/prefabs/far.prefab: Health: field \"maxHealth\" is "
              "-10000000000.0, outside -1e+09 to 1e+09");
}
