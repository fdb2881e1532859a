// CPU cost of one frame of each real level, at its shipped size (1x) and in a
// generated copy ten times as long (terrain and scenery repeated, 200 extra
// moving bodies). Reported in CPU milliseconds of the main thread per frame:
//   update  scene update (components, physics, collisions, deletions)
//   render  the scene's drawing on an 800 x 600 software renderer, which
//           rasterises inside each draw call, so this includes the fill
// "game" = update + render. Run from the repository root (it reads resources/);
// on a busy machine add --benchmark_repetitions=5 (the quickest is reported).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "InputManager.h"
#include "Scene.h"
#include "SceneSnapshot.h"

namespace {

// CPU time of this thread: other work on the machine does not count.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
constexpr float kDt = 1.0f / 60.0f;
const char* const kLevels[] = {"frostling", "tuskar"};

std::string levelPath(const std::string& level) { return "resources/scenes/levels/" + level + ".scene"; }

// The level with its terrain and scenery repeated `copies` times to the right
// and 200 bodies that walk and fall through the whole length.
std::string makeLongCopy(const std::string& level, int copies) {
    nlohmann::ordered_json scene;
    std::ifstream(levelPath(level)) >> scene;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f;
    for (const auto& entity : scene["entities"]) {
        if (!entity.contains("components") || !entity["components"].contains("Collider")) continue;
        const auto& c = entity["components"];
        const float x = c["Transform"].value("posX", 0.0f);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + c["Collider"].value("scaleX", 1.0f));
        minY = std::min(minY, c["Transform"].value("posY", 0.0f));
    }
    const float span = std::ceil((maxX - minX) / 32.0f) * 32.0f;
    nlohmann::ordered_json repeated = nlohmann::ordered_json::array();
    for (int k = 1; k < copies; ++k) {
        for (const auto& entity : scene["entities"]) {
            if (!entity.contains("components")) continue;  // prefabs: the hero and the HUD
            const auto& c = entity["components"];
            if (c.contains("Camera") || c.contains("ParallaxLayer") || !c.contains("Transform")) continue;
            nlohmann::ordered_json copy = entity;
            // Whole numbers written as such and a zero turn left out (its default), so
            // that ten copies of a whole stage stay inside the loader's size limit.
            const float x = c["Transform"].value("posX", 0.0f) + span * static_cast<float>(k);
            if (x == std::floor(x))
                copy["components"]["Transform"]["posX"] = static_cast<long>(x);
            else
                copy["components"]["Transform"]["posX"] = x;
            if (c["Transform"].value("rotZ", 0.0f) == 0.0f) copy["components"]["Transform"].erase("rotZ");
            repeated.push_back(copy);
        }
    }
    std::mt19937 rng(14);
    std::uniform_real_distribution<float> x(minX, minX + span * static_cast<float>(copies)), y(minY - 400, minY - 50),
        speed(40, 160);
    std::uniform_int_distribution<int> side(0, 1);
    for (int i = 0; i < 200; ++i) {
        repeated.push_back({{"components",
                             {{"Transform", {{"posX", x(rng)}, {"posY", y(rng)}, {"sizeX", 1}, {"sizeY", 1}}},
                              {"Sprite", {{"texturePath", "sprites/rovan/idle/00.png"}}},
                              {"Rigidbody",
                               {{"velocityX", side(rng) ? speed(rng) : -speed(rng)}, {"gravity", 300}, {"drag", 0}}},
                              {"Collider", {{"scaleX", 24}, {"scaleY", 32}, {"tag", "Enemy"}}}}}});
        (void)i;
    }
    for (auto& entity : repeated) scene["entities"].push_back(entity);
    const auto path = std::filesystem::temp_directory_path() / ("rovan_bench_" + level + "_x10.scene");
    std::ofstream(path) << scene.dump();
    return path.string();
}

struct Figures {
    double update = 0, render = 0;
    std::size_t entities = 0;
};
std::map<std::string, Figures> figures;

// Made by the first frame benchmark that runs; main lets it go while the
// engine's log is still kept out of the report.
std::unique_ptr<SceneSnapshot> snapshotInstance;
SceneSnapshot& snapshot() {
    if (!snapshotInstance) snapshotInstance = std::make_unique<SceneSnapshot>(800, 600);
    return *snapshotInstance;
}

void Frame(benchmark::State& state, const std::string& level, int copies) {
    SceneSnapshot& shot = snapshot();
    const std::string path = copies == 1 ? levelPath(level) : makeLongCopy(level, copies);
    std::unique_ptr<Scene> scene(Scene::loadFromFile(path));
    scene->getEntityManager().setSceneManager(&shot.scenes());
    scene->start();
    SDL_Renderer* renderer = shot.renderer();
    for (int i = 0; i < 30; ++i) scene->update(kDt);  // the hero lands, the camera settles

    Figures sum;
    for (auto _ : state) {
        double t0 = cpuMs();
        scene->update(kDt);
        InputManager::resetInputState();
        sum.update += cpuMs() - t0;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        t0 = cpuMs();
        scene->render(renderer);
        SDL_RenderFlush(renderer);
        sum.render += cpuMs() - t0;
    }
    const auto n = static_cast<double>(state.iterations());
    // With --benchmark_repetitions the quickest repetition is kept: other work
    // on the machine only ever slows a frame down.
    const Figures run{sum.update / n, sum.render / n, scene->getEntityManager().getEntities().size()};
    Figures& f = figures[level + (copies == 1 ? " 1x" : " 10x")];
    if (f.entities == 0 || run.update + run.render < f.update + f.render) f = run;
    state.counters["update_ms"] = run.update;
    state.counters["render_ms"] = run.render;
    if (copies != 1) std::filesystem::remove(path);
}

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const char* level : kLevels) {
        for (int copies : {1, 10}) {
            benchmark::RegisterBenchmark((std::string("Frame/") + level + "/" + std::to_string(copies) + "x").c_str(),
                                         [level, copies](benchmark::State& s) { Frame(s, level, copies); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2.0);
        }
    }
    // The engine logs every entity it creates; keep that out of the report.
    std::ostream report(std::cout.rdbuf());
    NullBuffer discarded;
    std::cout.rdbuf(&discarded);
    BenchReporter reporter(report);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    snapshotInstance.reset();

    std::ostream& summary = reporter.summary();
    char line[256];
    if (!figures.empty()) summary << "\nCPU ms per frame   entities   update   render     game\n";
    for (const auto& [name, f] : figures) {
        std::snprintf(line, sizeof line, "%-16s %10zu %8.3f %8.3f %8.3f\n", name.c_str(), f.entities, f.update,
                      f.render, f.update + f.render);
        summary << line;
    }
    for (const char* level : kLevels) {
        const auto one = figures.find(std::string(level) + " 1x"), ten = figures.find(std::string(level) + " 10x");
        if (one == figures.end() || ten == figures.end()) continue;
        std::snprintf(line, sizeof line, "%s: game CPU at 10x / at 1x = %.2f\n", level,
                      (ten->second.update + ten->second.render) / (one->second.update + one->second.render));
        summary << line;
    }
    std::cout.rdbuf(report.rdbuf());
    benchmark::Shutdown();
    return 0;
}
