#pragma once

#include <string>

#include <nlohmann/json.hpp>

class Scene;

// Turns a level scene into the same level under the terrain editor: the editor
// ("CDC") takes the place of the level camera ("RovanCamera") on the first
// entity that holds the "Camera" (both would steer its Transform), and a
// ray-test entity ("CDP") hangs at the centre of the starting view. The stage
// managers, which require the level camera, are left out (with them the stage
// music and the boss fight's set-up).
namespace EditorScene {

// Whether `name` is a scene name that stays inside the scene folder: segments
// of letters, digits, '_' and '-', separated by single '/'.
bool validName(const std::string& name);

// The edited scene; throws std::runtime_error when no inline entity holds a
// "Camera" with a "Transform".
nlohmann::ordered_json build(const nlohmann::ordered_json& level);

// The level scene `name` (a valid name) read from its file and built under the
// editor; a data error names that file, the one to mend. Needs the component
// keys registered.
Scene* load(const std::string& name);

}  // namespace EditorScene
