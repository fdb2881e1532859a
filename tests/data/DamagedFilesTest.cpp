/*
 * Each test writes variants of a file into a DataSandbox through check(). check() times the load,
 * confirms the file still reads back unchanged, and counts the case. SetUp snapshots every shipped
 * scene, prefab and input file, and TearDown compares against that snapshot and prints the Tally
 * of loads, errors and fallbacks. The variant builders make the damaged texts: jsonVariants for
 * any JSON kind, outOfRangeVariants for numeric fields, and volumeVariants for the plain-text
 * volume file. Scenes and prefabs are also played for a few frames; bindings, volumes and Q-tables
 * are checked against the values in use before the load.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AudioManager.h"
#include "DataFileReader.h"
#include "DynamicInputManager.h"
#include "EntityManager.h"
#include "InputManager.h"
#include "PrefabManager.h"
#include "Scene.h"
#include "SceneLoader.h"
#include "SceneSnapshot.h"
#include "ai/ReinforcementIAComponent.h"
#include "support/DataSandbox.h"

// Every kind of file the game reads, damaged and hostile in every way the
// table below knows, loaded through the real loaders in-process: each load
// ends in a clear error or in its fallback, never in a crash or a stall, and
// no file on disk is changed by it.

namespace fs = std::filesystem;

namespace {

// name labels the trace, and the tests match on it to pick which error text they expect; text is
// written as the whole file.
struct Variant {
    std::string name;
    std::string text;
};

// Rewrites every value of one JSON type: wrong types everywhere at once.
nlohmann::ordered_json retype(const nlohmann::ordered_json& j, const std::function<bool(const nlohmann::ordered_json&)>& is,
                              const nlohmann::ordered_json& with) {
    // A matching value is replaced whole, the root included. Otherwise the node is copied and each
    // child is rebuilt, so {"a": [1, "x"]} with numbers replaced by "1" becomes {"a": ["1", "x"]}.
    if (is(j)) return with;
    nlohmann::ordered_json out = j;
    if (j.is_object())
        for (auto& [key, value] : out.items()) value = retype(j.at(key), is, with);
    else if (j.is_array())
        for (std::size_t i = 0; i < j.size(); ++i) out[i] = retype(j[i], is, with);
    return out;
}

// Replaces the first number of a JSON text.
std::string firstNumber(const std::string& text, const std::string& with) {
    // A quote not preceded by a backslash toggles the string state, so digits in keys and names
    // are skipped. The number runs from a digit or '-' over characters a JSON number can hold:
    // {"a1": [-2.5e3, 4]} with "NaN" gives {"a1": [NaN, 4]}. Text with no number comes back
    // unchanged.
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' && (i == 0 || text[i - 1] != '\\')) inString = !inString;
        if (inString || !(std::isdigit(static_cast<unsigned char>(c)) || c == '-')) continue;
        std::size_t end = i;
        while (end < text.size() && std::string("+-.eE0123456789").find(text[end]) != std::string::npos) ++end;
        return text.substr(0, i) + with + text.substr(end);
    }
    return text;
}

// The same seed always gives the same bytes: the low byte of each mt19937 output.
std::string garbage(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(rng() & 0xFF);
    return out;
}

// shipped must itself parse, since parse throws otherwise. The oversize variant appends
// maxBytes(kind) spaces, which puts it over the limit whatever the shipped length.
std::vector<Variant> jsonVariants(const std::string& shipped, DataFileReader::Kind kind) {
    const auto document = nlohmann::ordered_json::parse(shipped);
    const std::size_t limit = DataFileReader::maxBytes(kind);
    return {
        {"empty", ""},
        {"truncated in the middle", shipped.substr(0, shipped.size() / 2)},
        {"last byte cut", shipped.substr(0, shipped.size() - 2)},
        {"null", "null"},
        {"an array", "[]"},
        {"a string", "\"text\""},
        {"an empty object", "{}"},
        {"a number", "1e308"},
        {"NaN literal", firstNumber(shipped, "NaN")},
        {"huge number", firstNumber(shipped, "1e308")},
        {"number beyond double", firstNumber(shipped, "-1e999")},
        {"a member beyond double", "{\"Jump\": {\"input\": -1e999}, \"q_table\": [1e999]}"},
        {"huge integer", firstNumber(shipped, "123456789012345678901234567890")},
        {"numbers become strings", retype(document, [](const auto& v) { return v.is_number(); }, "1").dump()},
        {"strings become numbers", retype(document, [](const auto& v) { return v.is_string(); }, 1e308).dump()},
        {"arrays become objects",
         retype(document, [](const auto& v) { return v.is_array(); }, nlohmann::ordered_json::object()).dump()},
        {"objects inside become null",
         document.is_object() ? [&] {
             // Top-level members that are objects, and objects inside top-level arrays, become
             // null while the root stays an object; a document that is not an object is replaced
             // by {}.
             nlohmann::ordered_json out = document;
             for (auto& [key, value] : out.items()) value = retype(value, [](const auto& v) { return v.is_object(); }, nullptr);
             return out.dump();
         }() : std::string("{}")},
        {"deep nesting, unclosed", std::string(100000, '[')},
        {"deep nesting, closed", std::string(100000, '[') + std::string(100000, ']')},
        {"deep nesting inside the document", "{\"x\": " + std::string(5000, '[') + std::string(5000, ']') + "}"},
        {"oversize", shipped + std::string(limit, ' ')},
        {"binary garbage", garbage(4096, 11)},
    };
}

// Each kind of number field a scene or prefab holds (a component's field, an
// animator state's duration, a prefab entry's place), its first occurrence set
// in turn to each value no field can hold. Every such file must fail to load,
// naming the file and the field.
struct NumberVariant {
    // field is empty when any outcome is accepted; otherwise it is the key the error message must
    // name.
    Variant variant;
    std::string field;
};

// walk gives each number a kind path, and emplace keeps only its first place per kind. A top-level
// components wrapper adds nothing, member names under states or parameters collapse to *, and
// array items add [] except entities, whose items restart from "". So posX in {"entities":
// [{"components": {"Transform": {"posX": 3}}}]} has kind /Transform/posX and field posX.
std::vector<NumberVariant> outOfRangeVariants(const std::string& shipped) {
    using json = nlohmann::ordered_json;
    const json document = json::parse(shipped);
    std::map<std::string, std::pair<json::json_pointer, std::string>> firstOfKind;
    std::function<void(const json&, const json::json_pointer&, const std::string&, const std::string&)> walk =
        [&](const json& j, const json::json_pointer& at, const std::string& kind, const std::string& key) {
            if (j.is_number()) {
                firstOfKind.emplace(kind, std::make_pair(at, key));
            } else if (j.is_object()) {
                const bool named = key == "states" || key == "parameters";  // names of the author's choosing
                for (const auto& [k, v] : j.items()) {
                    const bool wrapper = kind.empty() && k == "components";
                    walk(v, at / k, wrapper ? kind : kind + "/" + (named ? "*" : k), k);
                }
            } else if (j.is_array()) {
                for (std::size_t i = 0; i < j.size(); ++i)
                    walk(j[i], at / i, key == "entities" ? "" : kind + "[]", key);
            }
        };
    walk(document, json::json_pointer(), "", "");
    // Each kind gets one variant per value here, and four more variants damage the whole file, so
    // the count is kinds times 4 plus 4.
    const std::pair<const char*, json> values[] = {
        {"1e308", 1e308}, {"-1e308", -1e308}, {"a 20-digit integer", 12345678901234567890ull}, {"1e38", 1e38}};
    std::vector<NumberVariant> out;
    for (const auto& [kind, place] : firstOfKind)
        for (const auto& [name, value] : values) {
            json damaged = document;
            damaged[place.first] = value;
            // The field is the last key on the path, such as posX, which is what the loader's
            // message must quote.
            out.push_back({{"out of range: " + kind + " = " + name, damaged.dump()}, place.second});
        }
    // Every number of the file at once.
    for (const auto& [name, value] : values)
        out.push_back({{std::string("every number ") + name,
                        retype(document, [](const auto& v) { return v.is_number(); }, value).dump()},
                       ""});
    return out;
}

// Plain text rather than JSON: damaged forms of the two volume numbers, with oversize going past
// maxBytes(Volume) whatever else it holds.
std::vector<Variant> volumeVariants() {
    return {
        {"empty", ""},
        {"not a number", "loud quiet"},
        {"one number", "70"},
        {"number then text", "70 loud"},
        {"out of range", "300 -5"},
        {"beyond int", "99999999999999999999 -99999999999999999999"},
        {"huge float", "1e308 1e308"},
        {"NaN", "NaN NaN"},
        {"oversize", "50 50" + std::string(DataFileReader::maxBytes(DataFileReader::Kind::Volume), ' ')},
        {"binary garbage", garbage(48, 5)},
    };
}

// A two-state brain whose qTableFile names the table.json file that the Q-table test damages.
const char* const kBrain = R"({"states": [{"name": "Idle", "actions": ["Jump", "Stay"]},
                                          {"name": "Fall", "actions": ["Dive"]}],
                               "qTableFile": "table.json"})";
// One entry per state and action pair of kBrain, with finite values.
const char* const kTable = R"({"q_table": [{"action": "Jump", "q_value": -3.0, "state": "Idle"},
                                           {"action": "Stay", "q_value": 0.5, "state": "Idle"},
                                           {"action": "Dive", "q_value": 1.25, "state": "Fall"}]})";

// Keys are absolute paths under the source resources folder; values are DataSandbox::shippedText
// of the path relative to the source directory.
std::map<std::string, std::string> shippedData() {
    std::map<std::string, std::string> files;
    const fs::path root = fs::path(ROVAN_SOURCE_DIR) / "resources";
    for (const char* folder : {"scenes", "prefabs", "input_config"})
        for (const auto& file : fs::recursive_directory_iterator(root / folder))
            if (file.is_regular_file()) files[file.path().string()] = DataSandbox::shippedText(fs::relative(file.path(), ROVAN_SOURCE_DIR).string());
    return files;
}

// Reads the path as given, in binary, so the bytes compare exactly with the variant text.
std::string readBack(const std::string& relative) {
    std::ifstream in(relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// cases counts every check; loaded, errors and fallbacks split the outcomes by test.
struct Tally {
    int cases = 0, loaded = 0, errors = 0, fallbacks = 0;
};

}  // namespace

class DamagedFiles : public testing::Test {
protected:
    void SetUp() override { before = shippedData(); }
    void TearDown() override {
        EXPECT_EQ(shippedData(), before) << "a shipped file changed";
        std::printf("damaged-file cases: %d (loaded %d, clear errors %d, fallbacks %d)\n", tally.cases, tally.loaded,
                    tally.errors, tally.fallbacks);
    }

    // Runs one case and checks it is quick and leaves its file as it was.
    template <class Load>
    void check(const std::string& file, const Variant& v, Load load) {
        // Every failure inside the case is labelled with the file and the variant name.
        SCOPED_TRACE(file + ": " + v.name);
        sandbox.put(file, v.text);
        const auto t0 = std::chrono::steady_clock::now();
        load(v);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Twenty seconds per case is the bound a damaged file may take to load, or fail to load,
        // before the test calls it a stall.
        EXPECT_LT(seconds, 20.0) << "a damaged file must not stall the game";
        EXPECT_EQ(readBack(file), v.text) << "loading changed the file";
        ++tally.cases;
    }

    DataSandbox sandbox;
    std::map<std::string, std::string> before;
    Tally tally;
};

TEST_F(DamagedFiles, ScenesAndPrefabsLoadOrFailWithAClearError) {
    // Captured only to keep the output quiet; the text is thrown away at the end.
    testing::internal::CaptureStdout();  // loaders log every component
    SceneSnapshot renderer;
    // What loads must also play: a few frames of varying length, drawn.
    auto play = [&](Scene* scene) {
        SceneManager& scenes = renderer.scenes();
        scenes.adoptScene("damaged", scene);
        auto leave = [&] {
            scenes.removeScene("damaged");
            scenes.update(0.0f);  // unregistered
            scenes.update(0.0f);  // destroyed
        };
        try {
            for (const float dt : {1.0f / 60.0f, 1.0f / 240.0f, 0.1f, 1.0f / 30.0f, 0.25f}) {
                scenes.update(dt);
                renderer.render();
                InputManager::resetInputState();
            }
        } catch (...) {
            try {
                leave();
            } catch (...) {
            }
            throw;
        }
        leave();
    };
    struct File {
        std::string shipped;
        DataFileReader::Kind kind;
    };
    int prefabCount = 0;
    // Two stages and the hero prefab; tuskar gets only the general variants.
    for (const File& f : {File{"resources/scenes/levels/frostling.scene", DataFileReader::Kind::Scene},
                          File{"resources/scenes/levels/tuskar.scene", DataFileReader::Kind::Scene},
                          File{"resources/prefabs/rovan.prefab", DataFileReader::Kind::Prefab}}) {
        const std::string shipped = DataSandbox::shippedText(f.shipped);
        std::vector<NumberVariant> variants;
        for (Variant& v : jsonVariants(shipped, f.kind)) variants.push_back({std::move(v), ""});
        // Every kind of number field once per file kind: the two stages hold the same kinds.
        if (f.shipped != "resources/scenes/levels/tuskar.scene")
            for (NumberVariant& v : outOfRangeVariants(shipped)) variants.push_back(std::move(v));
        for (const NumberVariant& nv : variants) {
            const bool isScene = f.kind == DataFileReader::Kind::Scene;
            // Prefabs are cached by name for the run: each case gets its own.
            const std::string name = isScene ? "damaged" : "damaged" + std::to_string(prefabCount++);
            const std::string file = isScene ? "resources/scenes/damaged.scene" : "resources/prefabs/" + name + ".prefab";
            check(file, nv.variant, [&](const Variant& variant) {
                try {
                    if (isScene) {
                        std::unique_ptr<Scene> scene(SceneLoader::getInstance()->loadScene(file));
                        play(scene.release());
                    } else {
                        EntityManager store("damaged");
                        // The prefab is spawned on its own first. Then it is loaded as the hero of
                        // the ice stage, with the stage's rovan reference renamed to it.
                        PrefabManager::getInstance()->spawn(name, store);
                        // The damaged hero in the ice stage.
                        std::string stage = DataSandbox::shippedText("resources/scenes/levels/frostling.scene");
                        const std::string hero = "\"prefab\": \"rovan\"";
                        stage.replace(stage.find(hero), hero.size(), "\"prefab\": \"" + name + "\"");
                        sandbox.put("resources/scenes/hero.scene", stage);
                        play(SceneLoader::getInstance()->loadScene("resources/scenes/hero.scene"));
                    }
                    // Reaching here means the file loaded and played. That is accepted only for
                    // variants with no field whose name does not start with "every number".
                    ++tally.loaded;
                    EXPECT_TRUE(nv.field.empty() && variant.name.rfind("every number", 0) != 0)
                        << "a number out of range loaded";
                } catch (const std::exception& e) {
                    ++tally.errors;
                    EXPECT_NE(std::string(e.what()), "") << "an error must say what is wrong";
                    const std::string what = e.what();
                    if (variant.name == "oversize") {
                        EXPECT_NE(what.find("is larger than"), std::string::npos) << what;
                    }
                    if (variant.name.rfind("deep nesting", 0) == 0) {
                        EXPECT_NE(what.find("nests deeper than"), std::string::npos) << what;
                    }
                    if (variant.name == "empty" || variant.name.rfind("trunc", 0) == 0 ||
                        variant.name == "last byte cut") {
                        EXPECT_NE(what.find("Parse Error"), std::string::npos) << what;
                    }
                    // An out-of-range field must be reported as, for example,
                    // "resources/scenes/damaged.scene: ... field \"posX\" is ...".
                    if (!nv.field.empty()) {
                        EXPECT_EQ(what.rfind(file + ": ", 0), 0u) << what;
                        EXPECT_NE(what.find("field \"" + nv.field + "\" is "), std::string::npos) << what;
                    }
                }
            });
        }
    }
    testing::internal::GetCapturedStdout();
}

// Each variant is tried on both binding files. Before each load the bindings are cleared and Jump
// is bound to K, which a failed load must keep. Loaded or not, all nine actions must answer
// getBind without throwing.
TEST_F(DamagedFiles, BindingsFallBackToTheKeysInUse) {
    testing::internal::CaptureStdout();
    DynamicInputManager& input = DynamicInputManager::getInstance();
    const std::string shipped = DataSandbox::shippedText("resources/input_config/default_controls.config");
    for (const char* fileName : {"controls.config", "default_controls.config"}) {
        const std::string file = std::string("resources/input_config/") + fileName;
        for (const Variant& v : jsonVariants(shipped, DataFileReader::Kind::Bindings)) {
            check(file, v, [&](const Variant&) {
                input.clearBindings();
                input.bindAction("Jump", SDL_SCANCODE_K);  // the keys in use before the load
                const bool loaded = input.loadFromJson(fileName);
                loaded ? ++tally.loaded : ++tally.fallbacks;
                if (!loaded) {
                    EXPECT_EQ(input.getBind("Jump"), SDL_SCANCODE_K) << "the keys in use stay";
                }
                for (const char* action : {"Jump", "Shoot", "Dash", "WeaponNext", "WeaponPrev", "MoveLeft",
                                           "MoveRight", "ExitArmor", "Pause"})
                    EXPECT_NO_THROW(input.getBind(action)) << action << " must stay bound";
            });
        }
    }
    // The shipped defaults are written back and reloaded, so the singleton ends with the shipped
    // bindings.
    sandbox.put("resources/input_config/default_controls.config", shipped);
    input.clearBindings();
    input.loadFromJson("default_controls.config");
    testing::internal::GetCapturedStdout();
}

// Each case rebuilds the AudioManager singleton from the damaged volume.save. Oversize and
// out-of-int values must give 50 for both volumes, and a result of 50 and 50 counts as a fallback.
TEST_F(DamagedFiles, TheVolumeFileIsReadAsFarAsItGoes) {
    testing::internal::CaptureStderr();
    for (const Variant& v : volumeVariants()) {
        check("volume.save", v, [&](const Variant& variant) {
            AudioManager::resetInstance();
            AudioManager* audio = AudioManager::getInstance();
            const int music = audio->getMusicVolume();
            const int sound = audio->getSoundVolume();
            if (variant.name == "oversize") {
                EXPECT_EQ(music, 50);
                EXPECT_EQ(sound, 50);
            }
            if (variant.name == "beyond int") {
                EXPECT_EQ(music, 50) << "a number no int holds is damaged";
                EXPECT_EQ(sound, 50);
            }
            // Stepping from whatever was read stays in range (the options menu does this).
            audio->setMusicVolume(music + 1);
            audio->setSoundVolume(sound - 1);
            EXPECT_GE(audio->getMusicVolume(), 0);
            EXPECT_LE(audio->getMusicVolume(), 128);
            (music == 50 && sound == 50) ? ++tally.fallbacks : ++tally.loaded;
        });
    }
    // The next user of the singleton gets a manager not built from a damaged file.
    AudioManager::resetInstance();
    testing::internal::GetCapturedStderr();
}

// Each case builds a fresh brain from kBrain and plants 7 at Idle/Jump; a failed load must keep
// that 7. Every Q-value must be finite both after the load and after twenty updates.
TEST_F(DamagedFiles, QTablesKeepTheTableInUseOrTheirGoodEntries) {
    testing::internal::CaptureStdout();
    EntityManager store("damaged");
    for (const Variant& v : jsonVariants(kTable, DataFileReader::Kind::QTable)) {
        check("table.json", v, [&](const Variant& variant) {
            ReinforcementIAComponent brain(ReinforcementIALoader::fromJSON(nlohmann::json::parse(kBrain), store));
            brain.qTable[{"Idle", "Jump"}] = 7.0f;  // the table in use before the load
            const bool loaded = brain.loadQTable("table.json");
            loaded ? ++tally.loaded : ++tally.fallbacks;
            if (!loaded) {
                EXPECT_FLOAT_EQ(brain.getQValue("Idle", "Jump"), 7.0f) << variant.name;
            }
            for (const auto& [key, q] : brain.qTable) EXPECT_TRUE(std::isfinite(q)) << key.first << "/" << key.second;
            // A fixed seed makes the twenty updates repeat the same way on each run.
            brain.seed(3);
            for (int i = 0; i < 20; ++i) brain.update(1.0f / 60.0f);
            for (const auto& [key, q] : brain.qTable) EXPECT_TRUE(std::isfinite(q)) << key.first << "/" << key.second;
        });
    }
    testing::internal::GetCapturedStdout();
}
