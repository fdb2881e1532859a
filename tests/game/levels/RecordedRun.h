// A stage played from start to boss by a list of timed key changes: the run
// file, the seeded stage it is played on, and the milestones a run must pass.
#pragma once

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "EntityManager.h"
#include "HealthComponent.h"
#include "InputManager.h"
#include "RandomSource.h"
#include "Scene.h"
#include "Transform.h"
#include "physics/Collider.h"
#include "player/RovanArmorController.h"
#include "player/RovanCamera.h"
#include "player/RovanController.h"
#include "support/RealGame.h"

// The keys a run presses, as bits, with their names in a run file.
namespace RunKey {
enum : unsigned { Left = 1, Right = 2, Jump = 4, Shoot = 8, Dash = 16, Exit = 32 };
struct Name {
    unsigned bit;
    const char* word;
    SDL_Scancode key;
};
inline constexpr std::array<Name, 6> names = {{{Left, "left", SDL_SCANCODE_LEFT},
                                               {Right, "right", SDL_SCANCODE_RIGHT},
                                               {Jump, "jump", SDL_SCANCODE_Z},
                                               {Shoot, "shoot", SDL_SCANCODE_X},
                                               {Dash, "dash", SDL_SCANCODE_C},
                                               {Exit, "exit", SDL_SCANCODE_V}}};
}  // namespace RunKey

// A run file: the stage, the seed of the game's random source, the run's
// length in frames of 1/60 s, and from which frame on which keys are held
// (only the frames where that changes are listed).
//
//   # comment
//   stage levels/tuskar
//   seed 1
//   frames 6000
//   0 right shoot
//   95 right jump shoot
//   140 -
struct RunFile {
    std::string stage;
    std::uint32_t seed = 0;
    int frames = 0;
    std::vector<std::pair<int, unsigned>> changes;

    // The keys held in `frame`, for frames visited in increasing order from 0.
    class Cursor {
    public:
        explicit Cursor(const RunFile& f) : file(f) {}
        unsigned at(int frame) {
            while (next < file.changes.size() && file.changes[next].first <= frame) held = file.changes[next++].second;
            return held;
        }

    private:
        const RunFile& file;
        std::size_t next = 0;
        unsigned held = 0;
    };

    static std::optional<RunFile> read(const std::string& path, std::string& error) {
        std::ifstream in(path);
        if (!in) {
            error = "cannot open " + path;
            return std::nullopt;
        }
        RunFile run;
        std::string line;
        int number = 0;
        int last = -1;
        while (std::getline(in, line)) {
            ++number;
            std::istringstream words(line);
            std::string first;
            if (!(words >> first) || first[0] == '#') continue;
            auto fail = [&](const std::string& what) {
                error = path + ":" + std::to_string(number) + ": " + what;
                return std::nullopt;
            };
            if (first == "stage") {
                if (!(words >> run.stage)) return fail("no stage name");
            } else if (first == "seed") {
                if (!(words >> run.seed)) return fail("no seed");
            } else if (first == "frames") {
                if (!(words >> run.frames) || run.frames <= 0) return fail("no length");
            } else {
                int frame = -1;
                try {
                    frame = std::stoi(first);
                } catch (const std::exception&) {
                    return fail("unknown line '" + line + "'");
                }
                if (frame <= last) return fail("frames must increase");
                last = frame;
                unsigned keys = 0;
                for (std::string word; words >> word;) {
                    if (word == "-") continue;
                    unsigned bit = 0;
                    for (const RunKey::Name& n : RunKey::names)
                        if (word == n.word) bit = n.bit;
                    if (!bit) return fail("unknown key '" + word + "'");
                    keys |= bit;
                }
                run.changes.emplace_back(frame, keys);
            }
        }
        if (run.stage.empty() || run.frames <= 0) {
            error = path + ": needs a stage and a length";
            return std::nullopt;
        }
        if (last >= run.frames) {
            error = path + ": a key change after the last frame";
            return std::nullopt;
        }
        return run;
    }

    std::string text(const std::string& comment) const {
        std::ostringstream out;
        std::istringstream lines(comment);
        for (std::string line; std::getline(lines, line);) out << "# " << line << "\n";
        out << "stage " << stage << "\nseed " << seed << "\nframes " << frames << "\n";
        for (const auto& [frame, keys] : changes) {
            out << frame;
            if (!keys) out << " -";
            for (const RunKey::Name& n : RunKey::names)
                if (keys & n.bit) out << " " << n.word;
            out << "\n";
        }
        return out.str();
    }
};

// A shipped stage with all its enemies, the game's random source seeded, run
// one frame of 1/60 s at a time with the given keys held.
class StagePlay {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    StagePlay(const std::string& stage, std::uint32_t seed) : name(stage) {
        RandomSource::seed(seed);
        game.run->load("loading_scene");
        game.run->load(stage);
        store = &game.run->scenes().getScene(stage)->getEntityManager();
        std::shared_ptr<RovanCamera> found;
        store->findComponent(found);
        camera = found.get();
    }
    ~StagePlay() { RandomSource::unseed(); }
    StagePlay(const StagePlay&) = delete;
    StagePlay& operator=(const StagePlay&) = delete;

    void hold(unsigned keys) {
        for (const RunKey::Name& n : RunKey::names) InputManager::setKeyStateForTest(n.key, keys & n.bit);
    }
    void step() {
        game.run->run(1, kDt);
        ++frame;
    }
    // The stage is still running (a beaten boss or a dead hero hands it over to the stage select).
    bool running() { return game.run->scenes().getScene(name) != nullptr; }
    RovanController* hero() const {
        std::shared_ptr<RovanController> found;
        store->findComponent(found);
        return found.get();
    }
    RovanArmorController* suit() const {
        std::shared_ptr<RovanArmorController> found;
        store->findComponent(found);
        return found.get();
    }
    bool riding() const {
        RovanArmorController* s = suit();
        return !hero() && s && s->animator && s->health && !s->health->isDead() && s->transform;
    }
    // What the camera follows: the hero, or the suit it rides.
    const Transform* player() const {
        if (RovanController* h = hero()) return h->transform;
        RovanArmorController* s = suit();
        return s ? s->transform : nullptr;
    }

    RealGame game;
    std::string name;
    EntityManager* store = nullptr;
    RovanCamera* camera = nullptr;
    int frame = 0;
};

// What a run must pass, in order: each camera section entered, the boss risen,
// the boss beaten; and the hero alive all along.
class Milestones {
public:
    // The boss's entity once it exists, else nothing.
    using FindBoss = std::function<std::optional<EntityId>(EntityManager&)>;

    Milestones(const RovanCamera& camera, FindBoss find) : findBoss(std::move(find)) {
        const std::size_t sections = camera.cameraTriggers.size();
        for (std::size_t i = 0; i < sections; ++i)
            names.push_back("camera section " + std::to_string(i + 1) + " of " + std::to_string(sections));
        names.push_back("the boss risen");
        names.push_back("the boss beaten");
        reached.assign(names.size(), -1);
    }

    // Looks at the stage after a frame.
    void update(const StagePlay& play) {
        if (const Transform* t = play.player()) where = {t->posX, t->posY};
        if (RovanController* h = play.hero(); h && h->health && h->health->isDead() && heroDied < 0)
            heroDied = play.frame;
        const RovanCamera& cam = *play.camera;
        const int last = static_cast<int>(cam.cameraTriggers.size()) - 1;
        for (int i = 0; i <= last; ++i) {
            // A trigger moves the index on past itself, except the last, which stays current.
            const bool applied = cam.triggerIndex > i ||
                                 (i == last && cam.triggerIndex == last && !cam.cameraMaxBounds.empty() &&
                                  cam.maxX == cam.cameraMaxBounds[last].x && cam.minX == cam.cameraMinBounds[last].x &&
                                  cam.maxY == cam.cameraMaxBounds[last].y && cam.minY == cam.cameraMinBounds[last].y);
            mark(i, applied, play.frame);
        }
        const std::size_t risen = names.size() - 2, beaten = names.size() - 1;
        if (cam.bossSpawned && !boss) boss = findBoss(*play.store);
        mark(risen, boss.has_value(), play.frame);
        if (boss) {
            const EntityManager& s = *play.store;
            auto* health = s.getComponent<HealthComponent>(*boss);
            mark(beaten, !s.hasEntity(*boss) || s.isPendingDeletion(*boss) || (health && health->isDead()),
                 play.frame);
        }
    }

    bool all() const { return reached.back() >= 0; }
    int at(std::size_t i) const { return reached[i]; }
    int bossRisen() const { return reached[names.size() - 2]; }
    int bossBeaten() const { return reached.back(); }
    std::size_t count() const { return names.size(); }
    int died() const { return heroDied; }
    // The first milestone not reached, or empty.
    std::string missed() const {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (reached[i] < 0) return names[i];
        return "";
    }
    std::pair<float, float> lastSeen() const { return where; }

private:
    void mark(std::size_t i, bool now, int frame) {
        // In order: one is reached only once every one before it is.
        if (now && reached[i] < 0 && (i == 0 || reached[i - 1] >= 0)) reached[i] = frame;
    }

    FindBoss findBoss;
    std::vector<std::string> names;
    std::vector<int> reached;
    std::optional<EntityId> boss;
    std::pair<float, float> where{0.0f, 0.0f};
    int heroDied = -1;
};

// Milestones::FindBoss for a boss of the given class.
template <class Boss>
std::optional<EntityId> bossOf(EntityManager& store) {
    std::shared_ptr<Boss> found;
    const EntityId id = store.findComponent(found);
    return found ? std::optional<EntityId>(id) : std::nullopt;
}

// The stage's own enemies that can be beaten (a HealthComponent and a collider
// tagged "Enemy"), as they stand at the start, and which of them a run kills.
class Kills {
public:
    explicit Kills(const EntityManager& store) {
        for (EntityId id : store.getEntities()) {
            auto* c = store.getComponent<Collider>(id);
            if (c && c->getTag() == "Enemy" && store.getComponent<HealthComponent>(id)) enemies.push_back(id);
        }
    }
    void update(const EntityManager& store) {
        for (EntityId id : enemies) {
            auto* h = store.hasEntity(id) ? store.getComponent<HealthComponent>(id) : nullptr;
            if (h && h->isDead() && std::find(killed.begin(), killed.end(), id) == killed.end()) killed.push_back(id);
        }
    }
    std::size_t count() const { return killed.size(); }
    std::size_t of() const { return enemies.size(); }

private:
    std::vector<EntityId> enemies;
    std::vector<EntityId> killed;
};
