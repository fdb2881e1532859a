// Cost of the collision pass and of its broad phase, set beside Box2D's
// dynamic AABB tree and a brute-force pass on the very same boxes, plus the
// cost of ray casts over a whole level.
//
// The level: 5,000 static 32 px terrain tiles over 64,000 px (ground, one-way
// platforms, wall columns, loose blocks); N moving 24 x 32 bodies spread over
// it, each moved by its own velocity between passes (outside the timing).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <streambuf>
#include <string>
#include <typeindex>
#include <vector>

#include "BenchReporter.h"
#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "physics/BVH.h"
#include "physics/Collider.h"
#include "physics/CollisionSystem.h"
#include "physics/RaycastManager.h"

namespace {

// The 2,000 ground tiles of 32 px span exactly this width (2000 x 32 = 64000), and Mover::step
// wraps bodies within it.
constexpr float kLevelWidth = 64000.0f;
constexpr float kTile = 32.0f;
// One pass is a sixtieth of a second, so a body at 160 px/s moves about 2.67 px per pass.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kPixelsPerMeter = 32.0f;  // Box2D gets metres, so its fat-AABB margin has its intended size

// oneWay is true only for the 16 px platform tiles; the engine world turns it into collider flags.
struct Tile {
    Rect box;
    bool oneWay;
};

// The fixed seed gives every benchmark and every run the same level. Each layer fills the list up
// to a running total: ground to 2,000, platforms to 3,500, columns to 4,500 and loose blocks to
// 5,000.
std::vector<Tile> makeLevel() {
    std::mt19937 rng(2024);
    std::vector<Tile> tiles;
    // The ground row sits at y 568, covering x from 0 to 64,000.
    for (int i = 0; i < 2000; ++i) tiles.push_back({Rect(i * kTile, 568, kTile, kTile), false});
    std::uniform_real_distribution<float> anywhere(0, kLevelWidth - 12 * kTile);
    std::uniform_int_distribution<int> platformRow(0, 4), runLength(4, 12), columnHeight(3, 8);
    while (tiles.size() < 3500) {
        // The platforms lie on one of five rows: y is 200, 260, 320, 380 or 440.
        const float x = anywhere(rng), y = 200.0f + 60.0f * static_cast<float>(platformRow(rng));
        // The total is also checked inside the run, so a long run stops at exactly 3,500 tiles; k
        // counts down, so the run's tiles start at x + 32.
        for (int k = runLength(rng); k > 0 && tiles.size() < 3500; --k)
            tiles.push_back({Rect(x + static_cast<float>(k) * kTile, y, kTile, 16), true});
    }
    while (tiles.size() < 4500) {
        const float x = anywhere(rng);
        // The k-th tile of a column is at 568 - 32k, so the lowest tile (k = 1, y 536) stands
        // right on the ground.
        for (int k = 1; k <= columnHeight(rng) && tiles.size() < 4500; ++k)
            tiles.push_back({Rect(x, 568 - static_cast<float>(k) * kTile, kTile, kTile), false});
    }
    // The loose blocks go anywhere along x, between 100 and 500 in y, and may overlap other tiles.
    std::uniform_real_distribution<float> height(100, 500);
    while (tiles.size() < 5000) tiles.push_back({Rect(anywhere(rng), height(rng), kTile, kTile), false});
    return tiles;
}

const std::vector<Tile>& level() {
    // A function-local static is built on the first call and shared after that, so the level is
    // generated once per process, outside any timed loop.
    static const std::vector<Tile> tiles = makeLevel();
    return tiles;
}

// Holds the top-left position in px and the velocity in px/s; the box is always 24 x 32.
struct Mover {
    float x, y, vx, vy;
    Rect box() const { return {x, y, 24, 32}; }
    void step() {
        x += vx * kDt;
        y += vy * kDt;
        // The wrap keeps x inside the level: x = -1 becomes -1 + 63976 = 63975.
        if (x < 0) x += kLevelWidth - 24;
        if (x > kLevelWidth - 24) x -= kLevelWidth - 24;
        // Falling past 540 sends the body back up to 100, and rising above 80 sends it down to
        // 530, which keeps bodies in the band of platforms and ground.
        if (y > 540) y = 100;
        if (y < 80) y = 530;
    }
};

std::vector<Mover> makeMovers(int count) {
    // Seeding with the count gives every benchmark the same bodies for the same argument, and the
    // same steps, so their candidate counts can be compared.
    std::mt19937 rng(static_cast<std::uint32_t>(count));
    std::uniform_real_distribution<float> x(0, kLevelWidth - 24), y(100, 530), speed(40, 160), fall(-50, 200);
    std::uniform_int_distribution<int> side(0, 1);
    std::vector<Mover> movers;
    // A braced list evaluates its elements left to right, so the draws happen in a fixed order: x,
    // y, side, then speed, then fall.
    for (int i = 0; i < count; ++i) movers.push_back({x(rng), y(rng), side(rng) ? speed(rng) : -speed(rng), fall(rng)});
    return movers;
}

void buildStaticTree(BVH& tree) {
    // Every tile is added between beginBuild and finishBuild, with its index passed twice.
    tree.beginBuild();
    for (std::size_t i = 0; i < level().size(); ++i)
        tree.addItem(nullptr, level()[i].box, i, static_cast<std::uint32_t>(i));
    tree.finishBuild();
}

// --- the engine's whole pass -------------------------------------------------

struct EngineWorld {
    EntityManager store{"bench"};
    CollisionSystem system;
    std::vector<Mover> movers;
    // The raw pointers are the same objects handed to the store; bodies[i] belongs to movers[i],
    // because both are filled in the same loop order, and advance relies on that.
    struct Body {
        Transform* transform;
        Rigidbody* rigidbody;
        Collider* collider;
    };
    std::vector<Body> bodies;

    explicit EngineWorld(int count) : movers(makeMovers(count)) {
        std::vector<Collider*> terrain;
        for (const Tile& tile : level()) {
            const EntityId id = store.createEntity();
            auto* transform =
                new Transform(TransformParameters(tile.box.x, tile.box.y, 0, tile.box.w, tile.box.h, TOP_LEFT));
            // The last three flags are false exactly for one-way platform tiles; solid tiles get
            // true, as the bodies do.
            auto* collider = new Collider(ColliderParameters(transform, 1, 1, false, "Terrain", {}, true, !tile.oneWay,
                                                             !tile.oneWay, !tile.oneWay));
            store.addComponent(id, std::type_index(typeid(Transform)), transform);
            store.addComponent(id, std::type_index(typeid(Collider)), collider);
            terrain.push_back(collider);
        }
        // The terrain tree is built once here, then moved into the system, which keeps it for
        // every pass.
        auto tree = std::make_unique<BVH>(2);
        tree->Build(terrain);
        system.setStaticBVH(std::move(tree));
        for (const Mover& m : movers) {
            const EntityId id = store.createEntity();
            auto* transform = new Transform(TransformParameters(m.x, m.y, 0, 24, 32, TOP_LEFT));
            auto* body = new Rigidbody();
            auto* collider =
                new Collider(ColliderParameters(transform, 1, 1, false, "Enemy", {}, true, true, true, true));
            store.addComponent(id, std::type_index(typeid(Transform)), transform);
            store.addComponent(id, std::type_index(typeid(Rigidbody)), body);
            store.addComponent(id, std::type_index(typeid(Collider)), collider);
            bodies.push_back({transform, body, collider});
        }
    }

    // What physics would do between passes: every body moves on at its own speed.
    void advance() {
        // The mover's state is copied into the transform and the rigidbody, and updateBoundingBox
        // then runs so the collider's box matches the new position before the next system.update.
        for (std::size_t i = 0; i < movers.size(); ++i) {
            movers[i].step();
            const Body& body = bodies[i];
            body.transform->posX = movers[i].x;
            body.transform->posY = movers[i].y;
            body.rigidbody->velocityX = movers[i].vx;
            body.rigidbody->velocityY = movers[i].vy;
            body.collider->updateBoundingBox();
        }
    }
};

void CollisionPass(benchmark::State& state) {
    // Building the world happens before the loop, and moving the bodies happens with timing
    // paused, so only system.update is measured.
    EngineWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        world.advance();
        state.ResumeTiming();
        world.system.update(world.store, kDt);
    }
}

// --- broad phase only: the same boxes, four ways ------------------------------

void BroadPhase_Rovan(benchmark::State& state) {
    // Each timed pass rebuilds the moving tree from every body's box, then queries both trees with
    // each body's box. found adds up the candidates over all passes.
    std::vector<Mover> movers = makeMovers(static_cast<int>(state.range(0)));
    BVH staticTree(2), dynamicTree(2);
    buildStaticTree(staticTree);
    std::vector<std::int32_t> candidates;
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (Mover& m : movers) m.step();
        state.ResumeTiming();
        dynamicTree.beginBuild();
        for (std::size_t i = 0; i < movers.size(); ++i)
            dynamicTree.addItem(nullptr, movers[i].box(), i, static_cast<std::uint32_t>(i));
        dynamicTree.finishBuild();
        // Each value from buildOrder is used as an index into movers.
        for (const std::uint32_t i : dynamicTree.buildOrder()) {
            const Rect area = movers[i].box();
            // Both queries append into the same vector, so clearing it per body makes its size
            // that body's candidates alone while keeping its capacity.
            candidates.clear();
            staticTree.query(area, candidates);
            dynamicTree.query(area, candidates);
            found += candidates.size();
        }
    }
    // DoNotOptimize keeps the sum from being discarded as unused.
    benchmark::DoNotOptimize(found);
    // This gives the average per pass: for example 30,000 candidates over 10 passes reports 3,000.
    state.counters["candidates"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// y still grows downward as in pixels: Rect(64, 568, 32, 32) becomes lower (2, 17.75) and upper
// (3, 18.75).
b2AABB toAABB(const Rect& r) {
    b2AABB box;
    box.lowerBound.Set(r.x / kPixelsPerMeter, r.y / kPixelsPerMeter);
    box.upperBound.Set((r.x + r.w) / kPixelsPerMeter, (r.y + r.h) / kPixelsPerMeter);
    return box;
}

// Box2D's Query calls QueryCallback once for each proxy whose box overlaps; returning true lets
// the query go on, and one count is shared by both trees.
struct CountingQuery {
    std::size_t count = 0;
    bool QueryCallback(int32 /*proxyId*/) {
        ++count;
        return true;
    }
};

struct Box2DWorld {
    // proxies[i] is the dynamic-tree proxy of movers[i]; the tile proxies are not kept, because
    // the static tree never changes.
    b2DynamicTree staticTree, dynamicTree;
    std::vector<Mover> movers;
    std::vector<int32> proxies;

    explicit Box2DWorld(int count) : movers(makeMovers(count)) {
        for (const Tile& tile : level()) staticTree.CreateProxy(toAABB(tile.box), nullptr);
        for (const Mover& m : movers) proxies.push_back(dynamicTree.CreateProxy(toAABB(m.box()), nullptr));
    }

    // These are the same per-body queries as the engine's broad phase, but Box2D tests against its
    // enlarged proxy boxes, so the count can be higher than the exact overlaps.
    std::size_t queryAll() {
        CountingQuery query;
        for (const Mover& m : movers) {
            const b2AABB area = toAABB(m.box());
            staticTree.Query(&query, area);
            dynamicTree.Query(&query, area);
        }
        return query.count;
    }
};

// Box2D as it is meant to be used: proxies follow their bodies incrementally.
void BroadPhase_Box2D(benchmark::State& state) {
    Box2DWorld world(static_cast<int>(state.range(0)));
    // The displacements are in metres and are worked out with timing paused; MoveProxy uses them
    // to stretch the enlarged box in the direction of motion.
    std::vector<b2Vec2> displacement(world.movers.size());
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < world.movers.size(); ++i) {
            // Taking a copy before the step makes the displacement the change in position, so a
            // wrap shows up as a jump: -63976 px becomes about -1999 m.
            const Mover before = world.movers[i];
            world.movers[i].step();
            displacement[i].Set((world.movers[i].x - before.x) / kPixelsPerMeter,
                                (world.movers[i].y - before.y) / kPixelsPerMeter);
        }
        state.ResumeTiming();
        for (std::size_t i = 0; i < world.movers.size(); ++i)
            world.dynamicTree.MoveProxy(world.proxies[i], toAABB(world.movers[i].box()), displacement[i]);
        found += world.queryAll();
    }
    benchmark::DoNotOptimize(found);
    state.counters["candidates"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// Box2D rebuilding its moving tree from scratch every pass, as the engine does.
void BroadPhase_Box2DRebuild(benchmark::State& state) {
    Box2DWorld world(static_cast<int>(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (Mover& m : world.movers) m.step();
        state.ResumeTiming();
        // Every pass destroys all proxies and creates them again, writing the new ids back into
        // proxies so the next pass destroys the right ones.
        for (int32 proxy : world.proxies) world.dynamicTree.DestroyProxy(proxy);
        for (std::size_t i = 0; i < world.movers.size(); ++i)
            world.proxies[i] = world.dynamicTree.CreateProxy(toAABB(world.movers[i].box()), nullptr);
        found += world.queryAll();
    }
    benchmark::DoNotOptimize(found);
}

void BroadPhase_BruteForce(benchmark::State& state) {
    std::vector<Mover> movers = makeMovers(static_cast<int>(state.range(0)));
    // The brute force runs about N x (5000 + N) box tests per pass: 1.5e8 for 10,000 bodies.
    std::vector<Rect> boxes(movers.size());
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (Mover& m : movers) m.step();
        state.ResumeTiming();
        // The boxes are gathered first, so the inner loop over the other bodies reads plain
        // rectangles.
        for (std::size_t i = 0; i < movers.size(); ++i) boxes[i] = movers[i].box();
        for (const Rect& area : boxes) {
            // The bool result counts as 0 or 1.
            for (const Tile& tile : level()) found += Rect::hasIntersection(tile.box, area);
            for (const Rect& other : boxes) found += Rect::hasIntersection(other, area);
        }
    }
    benchmark::DoNotOptimize(found);
}

// --- ray casts ----------------------------------------------------------------

void RayCasts_1000(benchmark::State& state) {
    // The terrain entities are built as in EngineWorld; the rays are then cast against that store.
    EntityManager store("rays");
    std::vector<Collider*> terrain;
    for (const Tile& tile : level()) {
        const EntityId id = store.createEntity();
        auto* transform =
            new Transform(TransformParameters(tile.box.x, tile.box.y, 0, tile.box.w, tile.box.h, TOP_LEFT));
        auto* collider = new Collider(ColliderParameters(transform, 1, 1, false, "Terrain", {}, true, !tile.oneWay,
                                                         !tile.oneWay, !tile.oneWay));
        store.addComponent(id, std::type_index(typeid(Transform)), transform);
        store.addComponent(id, std::type_index(typeid(Collider)), collider);
        terrain.push_back(collider);
    }
    // The terrain goes into a static tree as a scene start puts it.
    CollisionSystem system;
    auto tree = std::make_unique<BVH>(2);
    tree->Build(terrain);
    system.setStaticBVH(std::move(tree));
    // With a system attached the casts go through its tree; setting nullptr makes them walk the
    // store's entities, which the check and the 0 argument rely on.
    store.setCollisionSystem(&system);

    std::mt19937 rng(9);
    // The angle covers one full turn.
    std::uniform_real_distribution<float> x(0, kLevelWidth), y(100, 500), angle(0, 6.2831855f);
    std::vector<Ray> rays;
    // The timed rays all point straight down, from random points across the level.
    for (int i = 0; i < 1000; ++i) rays.emplace_back(SDL_FPoint{x(rng), y(rng)}, SDL_FPoint{0, 1});
    const std::vector<std::string> tags{"Terrain"};

    // Every answer must be the one the walk over all entities gives, for these
    // rays and for as many more in any direction.
    std::vector<Ray> checked = rays;
    // Another 1,000 rays in random directions bring the checked set to 2,000 rays.
    for (int i = 0; i < 1000; ++i) {
        const float a = angle(rng);
        checked.emplace_back(SDL_FPoint{x(rng), y(rng)}, SDL_FPoint{std::cos(a), std::sin(a)});
    }
    for (const Ray& ray : checked) {
        // Each ray is cast through the tree, then again with the system detached, and the system
        // is restored before the next ray. The distance is compared with ==, so the two answers
        // must be exactly equal.
        const auto fast = RayCastManager::raycast(ray, &store, 200, tags);
        store.setCollisionSystem(nullptr);
        const auto full = RayCastManager::raycast(ray, &store, 200, tags);
        store.setCollisionSystem(&system);
        if (fast.has_value() != full.has_value() ||
            (full && (fast->entityId != full->entityId || fast->distance != full->distance))) {
            // Returning right after SkipWithError means the timed loop never runs, so the run is
            // reported as an error.
            state.SkipWithError("the tree's answer differs from the full walk's");
            return;
        }
    }

    const bool walkAll = state.range(0) == 0;
    // Argument 0 detaches the system, so the timed casts walk every entity; argument 1 keeps the
    // tree.
    if (walkAll) store.setCollisionSystem(nullptr);
    std::size_t hits = 0;
    for (auto _ : state)
        for (const Ray& ray : rays) hits += RayCastManager::raycast(ray, &store, 200, tags).has_value();
    benchmark::DoNotOptimize(hits);
}

void bodyCounts(benchmark::internal::Benchmark* b) {
    // Each broad-phase benchmark runs at 100, 1,000 and 10,000 bodies, reported in milliseconds.
    b->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(CollisionPass)->Apply(bodyCounts);
BENCHMARK(BroadPhase_Rovan)->Apply(bodyCounts);
BENCHMARK(BroadPhase_Box2D)->Apply(bodyCounts);
BENCHMARK(BroadPhase_Box2DRebuild)->Apply(bodyCounts);
BENCHMARK(BroadPhase_BruteForce)->Apply(bodyCounts);
// 0: walking every entity (a store outside a scene); 1: through the trees.
BENCHMARK(RayCasts_1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One table per body count after the benchmarks' own output (medians when
// the run has repetitions).
class SummaryTable {
public:
    // Runs are filed by function name and by argument string. An iteration run sets the time only
    // while no median has been stored; a median aggregate overwrites it and marks the slot. Runs
    // that ended in an error are skipped, so their cells show -1.
    void record(const std::vector<benchmark::BenchmarkReporter::Run>& runs) {
        using Run = benchmark::BenchmarkReporter::Run;
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            auto& slot = times[run.run_name.function_name][run.run_name.args];
            if (run.run_type == Run::RT_Iteration && !slot.second)
                slot.first = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                slot = {run.GetAdjustedRealTime(), true};
        }
    }

    void print(std::ostream& out) const {
        if (times.empty()) return;  // nothing ran (a filter matched nothing, or only a listing)
        // A missing benchmark or argument gives -1, so a benchmark left out by a filter prints
        // -1.000.
        auto at = [this](const std::string& name, const std::string& args) {
            auto f = times.find(name);
            if (f == times.end()) return -1.0;
            auto a = f->second.find(args);
            return a == f->second.end() ? -1.0 : a->second.first;
        };
        // snprintf cuts off anything longer than 255 characters, so the buffer cannot overrun.
        char line[256];
        out << "\nms per pass  bodies  full pass  broad phase  Box2D tree  Box2D rebuild  brute force  "
               "broad/Box2D  broad/rebuild\n";
        // These strings must match run_name.args as the library records the single Arg values.
        for (const std::string n : {"100", "1000", "10000"}) {
            const double ours = at("BroadPhase_Rovan", n), box2d = at("BroadPhase_Box2D", n),
                         rebuild = at("BroadPhase_Box2DRebuild", n);
            // The ratio is 0 when the Box2D time is missing or zero: ours 0.8 and Box2D 0.4 print
            // 2.00.
            std::snprintf(line, sizeof line, "%12s %7s %10.3f %12.3f %11.3f %14.3f %12.3f %12.2f %14.2f\n", "",
                          n.c_str(), at("CollisionPass", n), ours, box2d, rebuild, at("BroadPhase_BruteForce", n),
                          box2d > 0 ? ours / box2d : 0.0, rebuild > 0 ? ours / rebuild : 0.0);
            out << line;
        }
        std::snprintf(line, sizeof line, "1,000 ray casts over 5,000 entities: %.3f ms walking every entity, %.3f ms through the trees\n",
                      at("RayCasts_1000", "0"), at("RayCasts_1000", "1"));
        out << line;
    }

private:
    // time per iteration, and whether it is a median of repetitions
    std::map<std::string, std::map<std::string, std::pair<double, bool>>> times;
};

class NullBuffer : public std::streambuf {
protected:
    // Returning c rather than EOF reports every write as done, so std::cout never enters a failed
    // state while its output is thrown away.
    int overflow(int c) override { return c; }
};

}  // namespace

int main(int argc, char** argv) {
    // Initialize consumes the library's own flags; any argument left over makes main return 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The engine logs every entity it creates; keep that out of the report.
    std::ostream report(std::cout.rdbuf());
    NullBuffer discarded;
    // The report stream took std::cout's original buffer before the swap, so the report still
    // reaches the terminal while the engine's log goes nowhere.
    std::cout.rdbuf(&discarded);
    SummaryTable table;
    // The listener passes each group of runs to the table as it is reported.
    BenchReporter reporter(report, [&table](const auto& runs) { table.record(runs); });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The summary table is printed only after every benchmark has finished.
    table.print(reporter.summary());
    // The original buffer is put back before discarded goes out of scope, so std::cout never
    // points at a destroyed buffer when it is flushed at exit.
    std::cout.rdbuf(report.rdbuf());
    benchmark::Shutdown();
    return 0;
}
