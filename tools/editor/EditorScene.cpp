/*
 * Rewrites a level's scene JSON for the editor, then loads it. build edits a copy: it strips both
 * stage-manager components from every inline entity, then changes only the first entity holding a
 * "Camera" and appends one probe entity. load resolves, reads and parses the file, runs build, and
 * passes the result to the scene loader.
 */
#include "EditorScene.h"

#include <regex>
#include <stdexcept>

#include "SceneLoader.h"
#include "SceneManager.h"

namespace EditorScene {

bool validName(const std::string& name) {
    // Compiled once. Dots and empty segments fail, so "levels/frostling" matches while "../x" and
    // "a//b" do not.
    static const std::regex segments("[A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)*");
    return std::regex_match(name, segments);
}

namespace {

// Stage managers insist on the level camera being there.
const char* const kNeedTheLevelCamera[] = {"GlaciorManager", "PyrodonManager"};

}  // namespace

nlohmann::ordered_json build(const nlohmann::ordered_json& level) {
    nlohmann::ordered_json scene = level;
    if (!scene.contains("entities") || !scene["entities"].is_array())
        throw std::runtime_error("the scene has no entities");
    for (auto& entity : scene["entities"])
        if (entity.is_object() && entity.contains("components") && entity["components"].is_object())
            for (const char* key : kNeedTheLevelCamera) entity["components"].erase(key);
    for (auto& entity : scene["entities"]) {
        if (!entity.is_object() || !entity.contains("components")) continue;
        auto& components = entity["components"];
        if (!components.is_object() || !components.contains("Camera")) continue;
        // Only the first camera entity counts: if it has no Transform, the loop ends and the throw
        // below is reached.
        if (!components.contains("Transform")) break;
        components.erase("RovanCamera");
        components["CDC"] = nlohmann::ordered_json::object();

        const auto& view = components["Transform"];
        nlohmann::ordered_json probe;
        // Missing coordinates count as 0: a view at (120, 400) puts the probe at (120, 350).
        probe["components"]["Transform"] = {{"posX", view.value("posX", 0.0)},
                                            {"posY", view.value("posY", 0.0) - 50.0},
                                            {"rotZ", 0},
                                            {"sizeX", 1},
                                            {"sizeY", 1}};
        probe["components"]["CDP"] = nlohmann::ordered_json::object();
        // The push may reallocate the array that entity, components and view point into, so
        // nothing is read after it.
        scene["entities"].push_back(std::move(probe));
        return scene;
    }
    throw std::runtime_error("the scene has no camera entity with a Transform");
}

Scene* load(const std::string& name) {
    const std::string path = SceneManager::scenePath(name);
    const std::string text = SceneLoader::readDataFile(path, DataFileReader::Kind::Scene, "no scene file ");
    return SceneLoader::getInstance()->buildScene(build(SceneLoader::parseDocument(text, "Scene")), path);
}

}  // namespace EditorScene
