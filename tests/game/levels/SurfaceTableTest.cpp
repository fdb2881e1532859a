// Every slope and every one-cell step of both stages, crossed up and down,
// walking and dashing, at three frame times: the hero follows the surface,
// never sits in it and never stays stuck at a crest or a joint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Footing.h"
#include "InputManager.h"
#include "Rigidbody.h"
#include "Scene.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "player/RovanController.h"
#include "support/RealGame.h"

namespace {

// One path for cross(): the hero is set down at `from` and the arrow key is held until x passes
// `to`. A `what` that starts with "off" skips the off-the-ground check.
struct Crossing {
    std::string what;
    float from, to;  // hero x at the start and the x to reach
    bool jump;       // a step up needs a jump
};

// The parameter is a stage path and a frame time. Each test loads that stage fresh and runs every
// crossing of it at that frame time.
class SurfaceTable : public testing::TestWithParam<std::tuple<const char*, float>> {
protected:
    // The terrain is read before every entity but the hero is removed, so the crossings use the
    // whole ground of the stage. One 1/60 s frame is run before any crossing starts.
    void SetUp() override {
        game.run->load("loading_scene");
        const char* level = std::get<0>(GetParam());
        game.run->load(level);
        store = &game.run->scenes().getScene(level)->getEntityManager();
        terrain = terrainOf(*store);
        leaveOnlyTheHero(*store);  // the crossings are about the ground
        game.run->run(1, 1.0f / 60);
    }

    // Returns null when no RovanController is in the store. cross() checks for that after every
    // frame.
    RovanController* hero() {
        std::shared_ptr<RovanController> found;
        store->findComponent(found);
        return found.get();
    }
    // The bounding box is refreshed first so it matches the hero's current transform, not the one
    // from the last update.
    Rect heroBox() {
        std::shared_ptr<RovanController> found;
        const EntityId id = store->findComponent(found);
        auto* c = store->getComponent<Collider>(id);
        c->updateBoundingBox();
        return c->getBoundingBox();
    }

    // The top of the ground at x within [low, high] (y grows down), where the hero fits above it.
    std::optional<float> groundAt(float x, float low, float high) const {
        std::optional<float> best;
        for (const TerrainPiece& p : terrain) {
            if (x < p.box.x || x > p.box.x + p.box.w) continue;
            const float top = p.topAt(x);
            if (top < low || top > high) continue;
            // A 36 by 80 room centred on x that ends 1 px above the top. The top counts only if no
            // piece overlaps it. Among free tops the smallest y, the highest surface, wins: with
            // free tops at 100 and 164, 100 is kept.
            const Rect room(x - 18, top - 81, 36, 80);
            bool free = true;
            for (const TerrainPiece& q : terrain) free = free && depthIn(room, q) == 0.0f;
            if (free && (!best || top < *best)) best = top;
        }
        return best;
    }

    std::vector<Crossing> crossings() const {
        std::vector<Crossing> out;
        for (const TerrainPiece& p : terrain) {
            const float l = p.box.x, r = p.box.x + p.box.w, t = p.box.y;
            std::ostringstream at;
            at << " at " << l << ", " << t;
            // A slope gives two crossings, starting and ending 40 px past its ends. A Rising piece
            // is climbed when walked left to right.
            if (p.kind != TerrainPiece::Box) {
                const bool rising = p.kind == TerrainPiece::Rising;
                out.push_back({(rising ? "up the slope" : "down the slope") + at.str(), l - 40, r + 40, false});
                out.push_back({(rising ? "down the slope" : "up the slope") + at.str(), r + 40, l - 40, false});
                continue;
            }
            // One-cell steps: the floor beside the piece's top lies one cell lower.
            for (const float side : {-1.0f, 1.0f}) {
                const float edge = side < 0 ? l : r;
                const float beside = edge + side * 40;
                const auto lower = groundAt(beside, t + 60, t + 68);
                const auto upper = groundAt(edge - side * 30, t - 1, t + 1);
                if (!lower || !upper) continue;
                out.push_back({"off the step" + at.str(), edge - side * 30, edge + side * 60, false});
                out.push_back({"onto the step" + at.str(), edge + side * 60, edge - side * 30, true});
            }
        }
        return out;
    }

    // Crosses once; returns what went wrong, or nothing.
    std::string cross(const Crossing& c, bool dash, float dt) {
        RovanController* h = hero();
        // The whole range is searched at the start. The hero is set 41 px above that top and given
        // 30 frames to settle before the key goes down.
        const auto ground = groundAt(c.from, -1e9f, 1e9f);
        if (!ground) return "no ground at the start";
        // Land on the spot first, standing still.
        InputManager::resetForTest();
        h->transform->posX = c.from;
        h->transform->posY = *ground - 41;
        h->rigidbody->velocityX = h->rigidbody->velocityY = 0;
        game.run->run(30, 1.0f / 60);
        const bool right = c.to > c.from;
        InputManager::setKeyStateForTest(right ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT, true);
        // The time to cover the distance at 400 px/s dashing or 160 px/s walking, plus 1.5 s of
        // slack. Walking 90 px gives 0.5625 + 1.5 = 2.0625 s.
        const float budget = std::abs(c.to - c.from) / (dash ? 400.0f : 160.0f) + 1.5f;
        float t = 0;
        int airborne = 0, frames = 0;
        while ((right ? h->transform->posX < c.to : h->transform->posX > c.to) && t < budget) {
            // Dash comes in half-second presses; a step up needs one jump.
            InputManager::setKeyStateForTest(SDL_SCANCODE_C, dash && std::fmod(t, 0.45f) < 0.4f);
            InputManager::setKeyStateForTest(SDL_SCANCODE_Z, c.jump && t < 0.3f);
            game.run->run(1, dt);
            t += dt;
            ++frames;
            h = hero();
            if (!h) return "the hero is gone";
            const Rect box = heroBox();
            for (const TerrainPiece& p : terrain)
                if (depthIn(box, p) > 2.0f) {
                    std::ostringstream out;
                    out << "inside terrain by " << depthIn(box, p) << " at " << h->transform->posX << ", "
                        << h->transform->posY;
                    return out.str();
                }
            // Frames off the ground are counted only on crossings without a jump.
            if (!c.jump && !h->animator->getBool("isGrounded")) ++airborne;
        }
        InputManager::resetForTest();
        std::ostringstream out;
        // Not reaching `to` within the budget counts as stuck. Otherwise, a crossing that is not
        // "off" a step fails when more than a fifth of its frames were off the ground.
        if (right ? h->transform->posX < c.to : h->transform->posX > c.to)
            out << "stuck at " << h->transform->posX << ", " << h->transform->posY;
        else if (c.what.rfind("off", 0) != 0 && airborne > frames / 5)
            out << "off the ground in " << airborne << " of " << frames << " frames";
        return out.str();
    }

    RealGame game;
    EntityManager* store = nullptr;
    std::vector<TerrainPiece> terrain;
};

}  // namespace

TEST_P(SurfaceTable, EverySlopeAndStepBothWaysWalkingAndDashing) {
    const std::vector<Crossing> all = crossings();
    // Fewer than eight crossings means the terrain scan found too little of the stage.
    EXPECT_GE(all.size(), 8u) << "the stage has slopes and steps";
    const float dt = std::get<1>(GetParam());
    for (const Crossing& c : all)
        for (const bool dash : {false, true}) {
            const std::string wrong = cross(c, dash, dt);
            EXPECT_EQ(wrong, "") << c.what << (dash ? ", dashing" : ", walking") << " at dt " << dt;
        }
}

// Test names join the stage's last path part with the rounded frame rate, for example
// frostling_240fps or tuskar_15fps; the + 0.5 rounds 1/dt to the nearest whole number.
INSTANTIATE_TEST_SUITE_P(Stages, SurfaceTable,
                         testing::Combine(testing::Values("levels/frostling", "levels/tuskar"),
                                          testing::Values(1.0f / 240, 1.0f / 60, 1.0f / 15)),
                         [](const auto& info) {
                             const std::string name = std::get<0>(info.param);
                             return name.substr(name.find('/') + 1) + "_" +
                                    std::to_string(static_cast<int>(1.0f / std::get<1>(info.param) + 0.5f)) + "fps";
                         });
