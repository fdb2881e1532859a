/*
 * Exercises the small and big explosion effects spawned from their prefabs. It covers removal on
 * the last animation frame at small and large time steps, the small one's log lines and the sound
 * it starts, and the big one's collider shrinking to zero. It also covers the errors their loaders
 * raise for a missing Transform or AnimatorComponent. Effects are spawned as the game does and
 * started twice, and their animator is held by shared pointer so its frame can be read after the
 * entity is gone. The suite calls registro on a Game once, and each test binds textures to a
 * software canvas.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "AudioManager.h"
#include "Game.h"
#include "PrefabManager.h"
#include "Scene.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "enemies/BigExplosionComponent.h"
#include "enemies/SmallExplosionComponent.h"
#include "physics/Collider.h"
#include "support/SoftwareCanvas.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"

namespace {

struct Spawned {
    EntityId id = 0;
    std::shared_ptr<AnimatorComponent> animator;  // outlives the entity, to read the frame it ended on
};

// The spawning idiom of the game: instantiate (which starts), place, start again.
template <class Effect>
Spawned spawn(const std::string& prefab, Scene& scene, float x, float y) {
    EntityManager& store = scene.getEntityManager();
    Spawned s;
    s.id = PrefabManager::getInstance()->spawn(prefab, store);
    auto* transform = store.getComponent<Transform>(s.id);
    transform->posX = x;
    transform->posY = y;
    // Started again after the position is set; with the start inside spawn this makes two starts,
    // which the log test counts.
    store.getComponent<Effect>(s.id)->start();
    // The animator is fetched as a shared pointer from the entity's component set, which keeps it
    // alive past the entity's removal.
    s.animator = std::static_pointer_cast<AnimatorComponent>(
        store.getEntityComponents(s.id).getShared(typeid(AnimatorComponent)));
    return s;
}

// Reads the named state's current frame; at throws std::out_of_range if the state is absent.
int frameOf(const Spawned& s, const std::string& state) {
    return s.animator->stateMachine.states.at(state).currentFrame;
}

class ExplosionTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Game("test", 800, 600).registro(); }
    void SetUp() override { canvas.bindTextures(); }

    SoftwareCanvas canvas;
};

}  // namespace

TEST_F(ExplosionTest, ShippedEffectsRemoveThemselvesOnTheirLastFrame) {
    struct Case {
        const char* prefab;
        const char* state;
        int removeFrame;
        float dt;
        int maxUpdates;  // the removal must come within this many updates
    };
    // Each effect runs at 0.01 s steps, where removal must come within 60 or 90 updates, and at
    // 1.0 s steps, where a single update must reach the remove frame and remove it.
    const Case cases[] = {
        {"smallExplosion", SmallExplosionComponent::state, SmallExplosionComponent::removeFrame, 0.01f, 60},
        {"bigExplosion", BigExplosionComponent::state, BigExplosionComponent::removeFrame, 0.01f, 90},
        {"smallExplosion", SmallExplosionComponent::state, SmallExplosionComponent::removeFrame, 1.0f, 1},
        {"bigExplosion", BigExplosionComponent::state, BigExplosionComponent::removeFrame, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + " dt " + std::to_string(c.dt));
        Scene scene("fx");
        EntityManager& store = scene.getEntityManager();
        const Spawned s = c.removeFrame == SmallExplosionComponent::removeFrame
                              ? spawn<SmallExplosionComponent>(c.prefab, scene, 300, 200)
                              : spawn<BigExplosionComponent>(c.prefab, scene, 300, 200);
        ASSERT_TRUE(s.animator);
        // The state must have more frames than removeFrame, or that frame could never be reached.
        ASSERT_GT(static_cast<int>(s.animator->stateMachine.states.at(c.state).frames.size()), c.removeFrame);

        int updates = 0;
        // The 500-update cap ends the loop if the effect is never removed; before each update the
        // frame must still be below removeFrame, so the effect never outlives an update that lands
        // on that frame.
        while (store.hasEntity(s.id) && updates < 500) {
            EXPECT_LT(frameOf(s, c.state), c.removeFrame) << "still there after reaching the last frame";
            scene.update(c.dt);
            ++updates;
        }
        EXPECT_FALSE(store.hasEntity(s.id));
        EXPECT_LE(updates, c.maxUpdates);
        // The held animator shows the frame it stopped on: exactly removeFrame, not past it, even
        // after a 1.0 s step.
        EXPECT_EQ(frameOf(s, c.state), c.removeFrame) << "removed in the update that reached the frame";
        EXPECT_EQ(store.getComponent<Transform>(s.id), nullptr);
    }
}

TEST_F(ExplosionTest, SmallExplosionLogsOnceBuiltTwiceStartedAndSoundsOnFrameOne) {
    // A dummy audio driver lets the mixer open without a device; the last argument 0 keeps a
    // driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 256), 0) << Mix_GetError();
    Mix_AllocateChannels(16);
    {
        Scene scene("fx");
        testing::internal::CaptureStdout();
        const Spawned s = spawn<SmallExplosionComponent>("smallExplosion", scene, 0, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        // Counts occurrences of a whole line, searching again one character past each match.
        auto count = [&](const std::string& line) {
            int n = 0;
            for (auto at = out.find(line); at != std::string::npos; at = out.find(line, at + 1)) ++n;
            return n;
        };
        EXPECT_EQ(count("[LOG] CONSTRUCTOR DE SMALL EXPLOSION\n"), 1);
        // Two starts: the one inside spawn and the explicit one after placing.
        EXPECT_EQ(count("[LOG] SMALL EXPLOSION START\n"), 2);

        // Mix_Playing(-1) counts playing channels across all allocated channels.
        EXPECT_EQ(Mix_Playing(-1), 0);
        while (frameOf(s, SmallExplosionComponent::state) < SmallExplosionComponent::soundFrame) {
            EXPECT_EQ(Mix_Playing(-1), 0) << "silent before frame 1";
            scene.update(0.01f);
        }
        EXPECT_EQ(Mix_Playing(-1), 1);
    }
    AudioManager::resetInstance();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(ExplosionTest, BigExplosionColliderShrinksToNothingOnFrameFive) {
    Scene scene("fx");
    const Spawned s = spawn<BigExplosionComponent>("bigExplosion", scene, 500, 400);
    auto* collider = scene.getEntityManager().getComponent<Collider>(s.id);
    ASSERT_NE(collider, nullptr);
    // Steps in 0.01 s updates; while the frame is still before shrinkFrame the box must keep a
    // positive width and height.
    while (frameOf(s, BigExplosionComponent::state) < BigExplosionComponent::shrinkFrame) {
        scene.update(0.01f);
        if (frameOf(s, BigExplosionComponent::state) < BigExplosionComponent::shrinkFrame) {
            EXPECT_GT(collider->getBoundingBox().w, 0.0f);
            EXPECT_GT(collider->getBoundingBox().h, 0.0f);
        }
    }
    scene.update(0.01f);  // the box follows the scales at its next update
    EXPECT_EQ(collider->getBoundingBox().w, 0.0f);
    EXPECT_EQ(collider->getBoundingBox().h, 0.0f);
}

TEST_F(ExplosionTest, LoadersNameTheMissingSiblingAndABlastWithoutColliderStillEnds) {
    TempWorkDir dir;
    // Eleven images, 00 to 10, give the looping state frames up to 10, the frame the last check
    // relies on.
    for (int i = 0; i < 11; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "resources/sprites/fx/%02d.png", i);
        writePng(name, 4, 4, Rgba{255, 128, 0, 255});
    }
    const std::string animator =
        R"("Animator": {"states": {"bigExplosion": {"folder": "sprites/fx", "duration": 0.05, "looping": true}},
                        "initialState": "bigExplosion"})";
    const std::string transform = R"("Transform": {"sizeX": 2, "sizeY": 2})";
    const std::string sprite = R"("Sprite": {"texturePath": "sprites/fx/00.png"})";
    // bare has Transform, Sprite and Animator but no Collider; each other prefab leaves out
    // Transform or AnimatorComponent.
    dir.write("resources/prefabs/bare.prefab",
              "{\"components\": {" + transform + "," + sprite + "," + animator + R"(, "BigExplosionComponent": {}}})");
    dir.write("resources/prefabs/noTransform.prefab", R"({"components": {"SmallExplosionComponent": {}}})");
    dir.write("resources/prefabs/noAnimator.prefab",
              "{\"components\": {" + transform + R"(, "SmallExplosionComponent": {}}})");
    dir.write("resources/prefabs/bigNoAnimator.prefab",
              "{\"components\": {" + transform + R"(, "BigExplosionComponent": {}}})");
    dir.write("resources/prefabs/bigNoTransform.prefab", R"({"components": {"BigExplosionComponent": {}}})");

    struct Case {
        const char* prefab;
        const char* message;
    };
    for (const Case& c : {Case{"noTransform", "SmallExplosionComponent requires a Transform component"},
                          Case{"noAnimator", "SmallExplosionComponent requires a AnimatorComponent component"},
                          Case{"bigNoTransform", "BigExplosionComponent requires a Transform component"},
                          Case{"bigNoAnimator", "BigExplosionComponent requires a AnimatorComponent component"}}) {
        Scene scene("fx");
        try {
            PrefabManager::getInstance()->spawn(c.prefab, scene.getEntityManager());
            ADD_FAILURE() << c.prefab << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }

    Scene scene("fx");
    const Spawned s = spawn<BigExplosionComponent>("bare", scene, 0, 0);
    // Without a Collider in the prefab, loading still succeeds and the component's collider stays
    // null.
    EXPECT_EQ(scene.getEntityManager().getComponent<BigExplosionComponent>(s.id)->collider, nullptr);
    // Forty 0.05 s updates bound the wait; the state loops, so the removal must come from reaching
    // the remove frame rather than from the animation ending.
    for (int i = 0; i < 40 && scene.getEntityManager().hasEntity(s.id); ++i) scene.update(0.05f);
    EXPECT_FALSE(scene.getEntityManager().hasEntity(s.id)) << "looping or not, frame 10 removes it";
}
