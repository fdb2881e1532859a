/*
 * Tests the sprite animator. Each test writes frame PNGs into a temporary working directory and
 * builds an entity with a Transform, a SpriteRenderer and an AnimatorComponent loaded from JSON.
 * It then drives update, start and the parameter setters, and checks the frame index, the leftover
 * timer, the current state, the fired frame triggers and the sprite's texture width. Loader tests
 * compare captured stdout with the exact log lines and exception texts the loader produces. The
 * last test loads a scene file, where the order of the components decides whether the animator
 * finds its sprite.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "EntityManager.h"
#include "Scene.h"
#include "SceneLoader.h"
#include "SpriteRenderer.h"
#include "TextureManager.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "support/SoftwareCanvas.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"

namespace {

using json = nlohmann::json;

// Frame i of every test animation is i + 1 pixels wide, so the sprite's
// texture width tells which frame it shows.
class AnimatorTest : public testing::Test {
protected:
    // Binds textures to the software canvas before any image is written or loaded. blank.png is
    // the 1×1 picture every test sprite starts with, so its width equals that of frame 0.
    void SetUp() override {
        canvas.bindTextures();
        writePng("resources/blank.png", 1, 1, Rgba{});
    }

    // Writes count frames into resources/<folder>, frame i being i + 1 by 2 pixels; for example,
    // count 3 gives widths 1, 2 and 3.
    void frames(const std::string& folder, int count) {
        for (int i = 0; i < count; ++i)
            writePng("resources/" + folder + "/" + std::to_string(i) + ".png", i + 1, 2, Rgba{10, 20, 30, 255});
    }

    // A new entity with a Transform and a Sprite, animated by `animator` (the
    // "Animator" object); the store owns the component.
    AnimatorComponent* make(const json& animator) {
        // The Transform and SpriteRenderer go on the entity before the loader runs, because the
        // loader looks for the sprite on the entity being built. sprite is overwritten on each
        // call, so it always points at the newest entity's renderer.
        const EntityId id = store.createEntity();
        auto* transform = new Transform();
        store.addComponent(id, std::type_index(typeid(Transform)), transform);
        sprite = new SpriteRenderer(SpriteRendererParameters(
            TextureManager::getInstance()->getTexture("resources/blank.png"), CENTER, transform, 255));
        store.addComponent(id, std::type_index(typeid(SpriteRenderer)), sprite);
        auto* component = AnimatorLoader::createFromJSON(animator, store);
        store.addComponent(id, std::type_index(typeid(AnimatorComponent)), component);
        return component;
    }

    // Registers a trigger on every frame of `state` that records "state:frame".
    void recordTriggers(AnimatorComponent* animator, const std::string& state) {
        // at() makes an unknown state throw here instead of registering nothing. state and i are
        // captured by value because each lambda outlives this loop.
        const int count = static_cast<int>(animator->stateMachine.states.at(state).frames.size());
        for (int i = 0; i < count; ++i)
            animator->addFrameTrigger(state, i, [this, state, i] { fired.push_back(state + ":" + std::to_string(i)); });
    }

    // Builds one state object; the defaults give looping frames of 0.25 s.
    static json state(const std::string& folder, float duration = 0.25f, bool looping = true) {
        return json{{"folder", folder}, {"duration", duration}, {"looping", looping}};
    }

    // Members are destroyed in reverse order, so the store and the components it owns go first and
    // the working directory last.
    TempWorkDir dir;
    SoftwareCanvas canvas;
    EntityManager store{"animator"};
    // Raw pointer to a component the store owns; it is valid only while store lives.
    SpriteRenderer* sprite = nullptr;
    std::vector<std::string> fired;
};

// Runs action under googletest's internal stdout capture and returns what it printed, so tests can
// compare log lines exactly.
std::string capture(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST_F(AnimatorTest, FramesAdvanceByDurationAndFireTheirTriggersInOrder) {
    struct Case {
        const char* name;
        int frames;
        bool looping;
        float duration;
        std::vector<float> dts;
        int frame;
        float timer;
        std::vector<std::string> fired;
    };
    // Partial steps with 0.25 s frames: 0.125 + 0.125 reaches frame 1, 0.5 passes frames 2 and 3,
    // and the last 0.125 stays on the timer. Zero and negative durations step one frame per update
    // whatever dt is. A 1e-9 duration is expected to step only once in a 1 s update.
    const Case cases[] = {
        {"several frames in one update", 3, true, 0.1f, {0.35f}, 0, 0.05f, {"s:1", "s:2", "s:0"}},
        {"non-looping parks on its last frame", 3, false, 0.1f, {0.35f, 0.5f, 0.2f}, 2, 0.05f, {"s:1", "s:2"}},
        {"one looping frame never fires", 1, true, 0.25f, {1.0f}, 0, 0.0f, {}},
        {"partial steps", 4, true, 0.25f, {0.125f, 0.125f, 0.5f, 0.125f}, 3, 0.125f, {"s:1", "s:2", "s:3"}},
        {"zero dt", 2, true, 0.25f, {0.0f, 0.0f}, 0, 0.0f, {}},
        {"zero duration: one frame per update", 3, true, 0.0f, {0.016f, 0.016f, 0.016f, 0.016f}, 1, 0.0f,
         {"s:1", "s:2", "s:0", "s:1"}},
        {"negative duration: one frame per update", 3, false, -1.0f, {0.5f, 0.5f, 0.5f}, 2, 0.0f, {"s:1", "s:2"}},
        {"duration too small to count down", 3, true, 1e-9f, {1.0f}, 1, 0.0f, {"s:1"}},
    };
    // Every case writes its folder and makes a new entity in the same store. fired is cleared
    // after make, so only this case's triggers are compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = "frames" + std::to_string(c.frames);
        frames(folder, c.frames);
        AnimatorComponent* animator =
            make(json{{"states", {{"s", state(folder, c.duration, c.looping)}}}, {"initialState", "s"}});
        fired.clear();
        recordTriggers(animator, "s");
        for (float dt : c.dts) animator->update(dt);
        const auto& s = animator->stateMachine.states.at("s");
        EXPECT_EQ(s.currentFrame, c.frame);
        EXPECT_NEAR(s.timer, c.timer, 1e-5);
        EXPECT_EQ(fired, c.fired);
        EXPECT_EQ(sprite->textureWidth, c.frame + 1) << "the sprite shows the current frame";
    }
}

TEST(AnimatorCondition, ComparesByParameterType) {
    std::unordered_map<std::string, AnimatorParameter> parameters{
        {"flag", AnimatorParameter("flag", true)},   {"count", AnimatorParameter("count", 2)},
        {"speed", AnimatorParameter("speed", 1.5f)}, {"hit", AnimatorParameter("hit")},
        {"idle", AnimatorParameter("idle")},
    };
    // Setting boolValue directly makes hit a pending trigger, while idle stays unset.
    parameters["hit"].boolValue = true;
    using C = Transition::Condition;
    struct Case {
        const char* parameter;
        C::Mode mode;
        float value;
        bool expected;
    };
    const Case cases[] = {
        {"flag", C::EQ, 1, true},      {"flag", C::EQ, 0, false},      {"flag", C::NEQ, 0, true},
        {"flag", C::LT, 1, false},     {"flag", C::GTE, 1, false},     {"count", C::EQ, 2.9f, true},
        {"count", C::LT, 2.9f, false}, {"count", C::GT, 1.5f, true},   {"count", C::LTE, -2.9f, false},
        {"count", C::NEQ, 3, true},    {"count", C::GTE, 2, true},     {"count", C::EQ, 1e20f, false},
        {"speed", C::EQ, 1.5f, true},  {"speed", C::LT, 1.5f, false},  {"speed", C::LTE, 1.5f, true},
        {"speed", C::GT, 1, true},     {"speed", C::NEQ, 1.5f, false}, {"hit", C::EQ, 1, true},
        {"hit", C::EQ, 0, false},      {"hit", C::NEQ, 1, false},      {"idle", C::EQ, 1, false},
        {"missing", C::EQ, 0, false},  {"flag", C::UNKNOWN, 1, false}, {"speed", C::UNKNOWN, 1.5f, false},
    };
    for (const Case& c : cases) {
        C condition;
        condition.parameter = c.parameter;
        condition.mode = c.mode;
        condition.value = c.value;
        EXPECT_EQ(condition.evaluate(parameters), c.expected) << c.parameter << " mode " << c.mode << " " << c.value;
    }
    EXPECT_EQ(C::modeFromString("GTE"), C::GTE);
    EXPECT_EQ(C::modeFromString("gte"), C::UNKNOWN);
}

// Parameters are typed at load. A setter that names a parameter of another type, or none, leaves
// it unchanged. A getter of the wrong type returns that type's zero value. An unknown type such as
// colour adds nothing.
TEST_F(AnimatorTest, TypedParametersOnlyTakeTheirOwnType) {
    AnimatorComponent* animator = make(json{{"parameters",
                                             {{"flag", {{"type", "bool"}, {"value", true}}},
                                              {"count", {{"type", "int"}, {"value", 4}}},
                                              {"speed", {{"type", "float"}, {"value", 0.5}}},
                                              {"hit", {{"type", "trigger"}}},
                                              {"odd", {{"type", "colour"}}}}}});
    EXPECT_EQ(animator->stateMachine.parameters.size(), 4u) << "an unknown type adds nothing";
    EXPECT_TRUE(animator->getBool("flag"));
    EXPECT_EQ(animator->getInt("count"), 4);
    EXPECT_FLOAT_EQ(animator->getFloat("speed"), 0.5f);

    // Each of these five calls names the wrong type or no parameter, so all are ignored.
    animator->setBool("count", true);
    animator->setInt("flag", 9);
    animator->setFloat("count", 9.0f);
    animator->setBool("missing", true);
    animator->setTrigger("flag");
    EXPECT_EQ(animator->getInt("count"), 4);
    EXPECT_TRUE(animator->getBool("flag"));
    EXPECT_FALSE(animator->getBool("count"));
    EXPECT_EQ(animator->getInt("flag"), 0);
    EXPECT_FLOAT_EQ(animator->getFloat("count"), 0.0f);
    EXPECT_FALSE(animator->getBool("missing"));

    animator->setBool("flag", false);
    animator->setInt("count", -3);
    animator->setFloat("speed", 2.25f);
    // setTrigger stores the pending trigger in boolValue, yet getBool reports false for it because
    // getBool only reads bool parameters.
    animator->setTrigger("hit");
    EXPECT_FALSE(animator->getBool("flag"));
    EXPECT_EQ(animator->getInt("count"), -3);
    EXPECT_FLOAT_EQ(animator->getFloat("speed"), 2.25f);
    EXPECT_TRUE(animator->stateMachine.parameters.at("hit").boolValue);
    EXPECT_FALSE(animator->getBool("hit")) << "a trigger is no bool";
}

// Four 0.25 s frames are stepped through 0, 1, 2 and 3. The waitEndState transition is expected in
// the update that lands on frame 3, so the states read a, a, a, b.
TEST_F(AnimatorTest, WaitEndStateWaitsForTheLastFrame) {
    frames("four", 4);
    frames("two", 2);
    AnimatorComponent* animator =
        make(json{{"states", {{"a", state("four")}, {"b", state("two")}}},
                  {"transitions", json::array({{{"from", "a"}, {"to", "b"}, {"waitEndState", true}}})},
                  {"initialState", "a"}});
    std::vector<std::string> seen;
    // The first update uses dt 0, so it checks the transition while a is still on frame 0.
    for (float dt : {0.0f, 0.25f, 0.25f, 0.25f}) {
        animator->update(dt);
        seen.push_back(animator->currentState());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a", "a", "b"}));
}

// Five 0.25 s updates put long on its last frame, 5. With keepFrame, short starts at frame 2 and
// fires that frame's trigger; without it, short starts at 0. A later update(0) draws the current
// frame, 3 or 1 pixels wide.
TEST_F(AnimatorTest, KeepFrameCarriesThePositionIntoAShorterState) {
    frames("six", 6);
    frames("three", 3);
    struct Case {
        bool keepFrame;
        int frame;
        std::vector<std::string> fired;
        int shownNextUpdate;
    };
    const Case cases[] = {{true, 2, {"short:2"}, 3}, {false, 0, {"short:0"}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepFrame ? "keepFrame" : "rewind");
        AnimatorComponent* animator = make(
            json{{"parameters", {{"go", {{"type", "bool"}}}}},
                 {"states", {{"long", state("six")}, {"short", state("three")}}},
                 {"transitions", json::array({{{"from", "long"},
                                               {"to", "short"},
                                               {"keepFrame", c.keepFrame},
                                               {"conditions", json::array({{{"parameter", "go"}, {"value", 1}}})}}})},
                 {"initialState", "long"}});
        recordTriggers(animator, "short");
        for (int i = 0; i < 5; ++i) animator->update(0.25f);
        ASSERT_EQ(animator->stateMachine.states.at("long").currentFrame, 5);
        fired.clear();
        // Setting go makes the condition hold, because the condition compares go with value 1.
        animator->setBool("go", true);
        animator->update(0.125f);
        EXPECT_EQ(animator->currentState(), "short");
        EXPECT_EQ(animator->stateMachine.states.at("short").currentFrame, c.frame);
        EXPECT_EQ(fired, c.fired);
        EXPECT_EQ(sprite->textureWidth, 1) << "the new state's first frame until the next update";
        animator->update(0.0f);
        EXPECT_EQ(sprite->textureWidth, c.shownNextUpdate);
    }
}

// Taking a transition clears every trigger, even one the transition did not test. fire survives
// the updates in which nothing switches, but the a-to-b switch on go resets it, so b does not go
// back to a until fire is set again.
TEST_F(AnimatorTest, AnyTransitionConsumesEveryTrigger) {
    frames("two", 2);
    AnimatorComponent* animator = make(
        json{{"parameters", {{"go", {{"type", "bool"}}}, {"fire", {{"type", "trigger"}}}}},
             {"states", {{"a", state("two")}, {"b", state("two")}}},
             {"transitions", json::array({{{"from", "a"}, {"to", "b"},
                                           {"conditions", json::array({{{"parameter", "go"}, {"value", 1}}})}},
                                          {{"from", "b"}, {"to", "a"},
                                           {"conditions", json::array({{{"parameter", "fire"}, {"value", 1}}})}}})},
             {"initialState", "a"}});
    animator->setTrigger("fire");
    animator->update(0.0f);
    EXPECT_EQ(animator->currentState(), "a");
    EXPECT_TRUE(animator->stateMachine.parameters.at("fire").boolValue) << "kept while no transition is taken";
    animator->setBool("go", true);
    animator->update(0.0f);
    EXPECT_EQ(animator->currentState(), "b");
    EXPECT_FALSE(animator->stateMachine.parameters.at("fire").boolValue);
    animator->update(0.0f);
    EXPECT_EQ(animator->currentState(), "b");
    animator->setTrigger("fire");
    animator->update(0.0f);
    EXPECT_EQ(animator->currentState(), "a");
}

// With two unconditional transitions, one update moves from a to b and stops there. The next
// update follows b to the undeclared ghost state, which logs an empty state name with no frames.
// Later updates only log, and the sprite keeps its last drawn frame.
TEST_F(AnimatorTest, OneTransitionPerUpdateAndUndeclaredStatesDegradeToLogLines) {
    frames("two", 2);
    AnimatorComponent* animator =
        make(json{{"states", {{"a", state("two")}, {"b", state("two")}}},
                  {"transitions", json::array({{{"from", "a"}, {"to", "b"}}, {{"from", "b"}, {"to", "ghost"}}})},
                  {"initialState", "a"}});
    animator->update(0.0f);
    EXPECT_EQ(animator->currentState(), "b");
    EXPECT_EQ(capture([&] { animator->update(0.0f); }),
              "[LOG] AnimatorComponent: Transitioning from b to ghost\n"
              "[LOG] AnimatorComponent: New state  has no frames!\n");
    EXPECT_EQ(capture([&] { animator->update(0.0f); }), "[LOG] AnimatorComponent: No texture for state , frame 0\n");
    EXPECT_EQ(sprite->textureWidth, 1) << "the sprite keeps its last picture";

    // A non-existent initial state does the same from the start.
    AnimatorComponent* lost = make(json{{"states", {{"a", state("two")}}}, {"initialState", "nowhere"}});
    EXPECT_EQ(capture([&] { lost->update(0.1f); }), "[LOG] AnimatorComponent: No texture for state , frame 0\n");
    // No initial state: the first state by name.
    EXPECT_EQ(make(json{{"states", {{"b", state("two")}, {"a", state("two")}}}})->currentState(), "a");
    // An empty object gives no states, so update reports an invalid state. With spriteRenderer
    // cleared only the missing sprite is reported, so that check runs before the state check.
    AnimatorComponent* empty = make(json::object());
    EXPECT_EQ(capture([&] { empty->update(0.1f); }),
              "[LOG] AnimatorComponent: Invalid state - current: , states count: 0\n");
    empty->spriteRenderer = nullptr;
    EXPECT_EQ(capture([&] { empty->update(0.1f); }), "[LOG] AnimatorComponent: No SpriteRenderer!\n");
}

// start draws frame 0 of the current state but leaves currentFrame where it was: 2 after one 0.5 s
// update of 0.25 s frames. restart_current_state sets currentFrame back to 0. Only update fires
// triggers, hence s:1 and s:2 from that single update.
TEST_F(AnimatorTest, StartShowsTheFirstFrameWithoutRewinding) {
    frames("three", 3);
    AnimatorComponent* animator = make(json{{"states", {{"s", state("three")}}}, {"initialState", "s"}});
    recordTriggers(animator, "s");
    animator->start();
    EXPECT_EQ(sprite->textureWidth, 1);
    animator->update(0.5f);
    EXPECT_EQ(sprite->textureWidth, 3);
    animator->start();
    EXPECT_EQ(sprite->textureWidth, 1);
    EXPECT_EQ(animator->stateMachine.states.at("s").currentFrame, 2);
    animator->restart_current_state();
    EXPECT_EQ(animator->stateMachine.states.at("s").currentFrame, 0);
    EXPECT_EQ(fired, (std::vector<std::string>{"s:1", "s:2"})) << "neither start nor restart fires";
}

// addFrameTrigger rejects frame indices outside [0, frames) and unknown states with a log line. It
// keeps one trigger per frame, a later one replacing the earlier, so the +100 callbacks never run.
TEST_F(AnimatorTest, FrameTriggerRegistration) {
    frames("three", 3);
    AnimatorComponent* animator = make(json{{"states", {{"s", state("three")}}}, {"initialState", "s"}});
    int calls = 0;
    struct Case {
        std::string state;
        int frame;
        std::string log;
    };
    const Case cases[] = {
        {"s", 3, "[LOG] AnimatorComponent: Cannot add frame trigger - frame index 3 out of bounds for state 's' (frames: 3).\n"},
        {"s", -1, "[LOG] AnimatorComponent: Cannot add frame trigger - frame index -1 out of bounds for state 's' (frames: 3).\n"},
        {"t", 0, "[LOG] AnimatorComponent: Cannot add frame trigger - state 't' not found.\n"},
        {"s", 1, "[LOG] AnimatorComponent: Added frame trigger to frame 1 in state 's'.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(capture([&] { animator->addFrameTrigger(c.state, c.frame, [&] { calls += 100; }); }), c.log);
    animator->addFrameTrigger("s", 1, [&] { ++calls; });  // replaces the first
    EXPECT_EQ(capture([&] { animator->update(0.25f); }),
              "[LOG] AnimatorComponent: Triggering function on frame 1 in state 's'\n");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(animator->stateMachine.states.count("t")) << "registration adds no state";

    // A trigger may replace itself while it runs.
    animator->addFrameTrigger("s", 2, [&] {
        animator->addFrameTrigger("s", 2, [&] { calls += 10; });
        ++calls;
    });
    animator->update(0.25f);
    EXPECT_EQ(calls, 2);
    animator->update(0.75f);  // frames 0, 1 (+1) and 2 (+10, the replacement)
    EXPECT_EQ(calls, 13);
}

// Frame files are taken in byte order of their names, so 10.png (5 wide) comes before 2.png (7
// wide). notes.txt counts as one of the 3 files but fails to load and adds no frame, and the
// subdirectory is not counted. The expected blocks also show a state without settings defaulting
// to 0.1 s and looping, and lost being processed first.
TEST_F(AnimatorTest, LoaderReadsFoldersInByteOrderAndReportsEachStep) {
    writePng("resources/mixed/10.png", 5, 1, Rgba{});
    writePng("resources/mixed/2.png", 7, 1, Rgba{});
    dir.write("resources/mixed/notes.txt", "not a frame");
    std::filesystem::create_directories("resources/mixed/sub");
    const json data{
        {"parameters", {{"go", {{"type", "bool"}, {"value", true}}}, {"n", {{"type", "int"}, {"value", 3}}}}},
        {"states", {{"run", {{"folder", "mixed"}, {"duration", 0.5}}}, {"lost", {{"folder", "nowhere"}}}}},
        {"transitions", json::array({{{"from", "run"},
                                      {"to", "lost"},
                                      {"keepFrame", true},
                                      {"conditions", json::array({{{"parameter", "n"}, {"mode", "GTE"}, {"value", 2}}})}}})},
        {"initialState", "run"}};
    std::string out = capture([&] { make(data); });
    // Each block is searched for on its own, so text between blocks may vary. An example is the
    // filesystem message after "Error accessing folder".
    for (const std::string line : {
             "[LOG] Starting AnimatorLoader::fromJSON\n[LOG] SpriteRenderer component found\n"
             "[LOG] Processing 2 parameters\n[LOG] Parameter 'go' type: bool\n"
             "[LOG] Added bool parameter 'go' with value: true\n[LOG] Parameter 'n' type: int\n"
             "[LOG] Added int parameter 'n' with value: 3\n[LOG] Processing 2 states\n"
             "[LOG] State 'lost' looping: true\n"
             "[LOG] Processing frames from folder 'resources/nowhere' with duration: 0.100000\n"
             "[LOG] Error accessing folder 'resources/nowhere': ",
             "[LOG] State 'run' looping: true\n"
             "[LOG] Processing frames from folder 'resources/mixed' with duration: 0.500000\n"
             "[LOG] Found 3 files in folder 'resources/mixed'\n"
             "[LOG] Loaded texture from path: resources/mixed/10.png (success)\n"
             "[LOG] Added frame from 'resources/mixed/10.png' with duration: 0.500000\n"
             "[LOG] Loaded texture from path: resources/mixed/2.png (success)\n"
             "[LOG] Added frame from 'resources/mixed/2.png' with duration: 0.500000\n"
             "[LOG] Loaded texture from path: resources/mixed/notes.txt (failed)\n"
             "[LOG] Processing 1 transitions\n[LOG] Keep frame: 1\n[LOG] Wait end state: 0\n"
             "[LOG] Transition from 'run' to 'lost' keeping frame\n[LOG] Processing 1 conditions\n"
             "[LOG] Condition on parameter 'n' mode: GTE\n[LOG] Condition value: 2.000000\n"
             "[LOG] Initial state set to: 'run'\n[LOG] AnimatorLoader::fromJSON completed\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n---\n" << out;
    // getLast gives the most recent entity, the one make just built.
    AnimatorComponent* animator = static_cast<AnimatorComponent*>(
        store.getComponent<AnimatorComponent>(store.getLast()));
    const auto& run = animator->stateMachine.states.at("run");
    ASSERT_EQ(run.frames.size(), 2u);
    EXPECT_EQ(run.frames[0].width, 5) << "\"10.png\" sorts before \"2.png\"";
    EXPECT_FLOAT_EQ(run.frames[1].duration, 0.5f);
    EXPECT_TRUE(animator->stateMachine.states.at("lost").frames.empty());

    // Data that cannot work is warned about once, at load.
    out = capture([&] {
        // The condition has no value and names parameter n, which this animator never declares;
        // only the mode warning is checked.
        make(json{{"states", {{"s", {{"folder", "mixed"}, {"duration", 0}}}}},
                  {"transitions", json::array({{{"from", "s"}, {"to", "s"},
                                                {"conditions", json::array({{{"parameter", "n"}, {"mode", "ABOUT"}}})}}})}});
    });
    EXPECT_NE(out.find("[WARNING] Animation state 's' has a frame duration of 0.000000 s: it shows one frame per update\n"),
              std::string::npos) << out;
    EXPECT_NE(out.find("[WARNING] Unknown condition mode 'ABOUT' on parameter 'n' (from 's' to 's'): the condition never holds\n"),
              std::string::npos) << out;
}

// Values of the wrong JSON type inside a section let nlohmann::json exceptions escape make, and
// each case matches a fragment of the message.
TEST_F(AnimatorTest, LoaderErrors) {
    frames("two", 2);
    struct Case {
        json data;
        std::string error;
    };
    // duration must be a number and looping a boolean. A parameter entry or condition entry that
    // is a plain number makes value() throw.
    const Case cases[] = {
        {json{{"states", {{"s", {{"folder", "two"}, {"duration", "fast"}}}}}}, "type must be number"},
        {json{{"states", {{"s", {{"looping", 1}}}}}}, "type must be boolean"},
        {json{{"parameters", {{"p", 3}}}}, "cannot use value() with number"},
        {json{{"transitions", json::array({{{"from", "a"}, {"conditions", json::array({7})}}})}},
         "cannot use value() with number"},
    };
    for (const Case& c : cases) {
        try {
            make(c.data);
            ADD_FAILURE() << "loaded " << c.data.dump();
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    // Sections of the wrong kind are skipped.
    AnimatorComponent* animator =
        make(json{{"parameters", json::array()}, {"states", 5}, {"transitions", json::object()}});
    EXPECT_TRUE(animator->stateMachine.states.empty());
    EXPECT_TRUE(animator->stateMachine.transitions.empty());

    // Without a sprite on the entity being built.
    const EntityId bare = store.createEntity();
    // fromJSON looks for the SpriteRenderer on the newest entity, bare, which has none, so it logs
    // bare's id and throws. The capture is started by hand so that it is still read after the
    // throw.
    testing::internal::CaptureStdout();
    try {
        AnimatorLoader::fromJSON(json::object(), store);
        ADD_FAILURE() << "loaded without a sprite";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Animator requiere un componente SpriteRenderer");
    }
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[LOG] Error: No SpriteRenderer component found for entity " +
                                                          std::to_string(bare) + "\n"),
              std::string::npos);
}

// Components are expected to load in the order the file writes them. With Sprite before Animator,
// start and one 0.25 s update show frame 1 (2 wide) on the entity's own renderer. With Animator
// first, loading throws.
TEST_F(AnimatorTest, SceneFilesNameItAnimatorAfterTheSprite) {
    frames("two", 2);
    // Each call overwrites a.scene and loads it afresh, and the unique_ptr owns the returned
    // Scene.
    auto load = [&](const std::string& components) {
        dir.write("resources/scenes/a.scene", R"({"name":"a","entities":[{"components":{)" + components + "}}]}");
        return std::unique_ptr<Scene>(SceneLoader::getInstance()->loadScene("resources/scenes/a.scene"));
    };
    const std::string transform = R"("Transform":{"sizeX":1,"sizeY":1})";
    const std::string spriteJson = R"("Sprite":{"texturePath":"blank.png"})";
    const std::string animator = R"("Animator":{"states":{"walk":{"folder":"two","duration":0.25}},"initialState":"walk"})";
    auto scene = load(transform + "," + spriteJson + "," + animator);
    scene->start();
    scene->update(0.25f);
    auto* loaded = scene->getEntityManager().getComponent<AnimatorComponent>(0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->spriteRenderer, scene->getEntityManager().getComponent<SpriteRenderer>(0));
    EXPECT_EQ(loaded->spriteRenderer->textureWidth, 2);
    try {
        load(transform + "," + animator + "," + spriteJson);
        ADD_FAILURE() << "an Animator before its Sprite loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Animator requiere un componente SpriteRenderer");
    }
}
