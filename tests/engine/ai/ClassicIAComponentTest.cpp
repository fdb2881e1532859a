/*
 * Tests ClassicIAComponent, a finite state machine that ClassicIALoader builds from JSON. The
 * first declared state is the initial state. Each update runs the current state's registered
 * action, then checks that state's transition conditions in file order and moves to the first one
 * that returns true. Also covers the defaults for empty or repeated data, the error messages for
 * malformed data, and loading both AI components from a scene file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EntityManager.h"
#include "Scene.h"
#include "ai/ClassicIAComponent.h"
#include "ai/ReinforcementIAComponent.h"
#include "physics/Collider.h"
#include "support/TestFiles.h"

namespace {

ClassicIAComponent machine(const std::string& json, EntityManager& store) {
    return ClassicIAComponent(ClassicIALoader::fromJSON(nlohmann::json::parse(json), store));
}

// Builds with a throwaway store and returns the exception message, or "no error".
std::string loadError(const std::string& json) {
    EntityManager store("e");
    try {
        ClassicIALoader::fromJSON(nlohmann::json::parse(json), store);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(ClassicIA, TransitionsInFileOrder) {
    EntityManager store("fsm");
    // Idle declares Attack twice, and Attack can move to Nowhere, a state that is never declared.
    ClassicIAComponent ai = machine(R"({"states": [
        {"name": "Idle", "transitions": [{"nextState": "Attack"}, {"nextState": "Death"}, {"nextState": "Attack"}]},
        {"name": "Attack", "transitions": [{"nextState": "Idle"}, {"nextState": "Nowhere"}]},
        {"name": "Death"}]})",
                                    store);
    EXPECT_EQ(ai.kind, "ClassicFSM");
    // The component keeps the store it was built with and passes it to every callback.
    EXPECT_EQ(ai.entityManager, &store);
    EXPECT_EQ(ai.getCurrentState(), "Idle");

    std::vector<std::string> calls;
    bool backToIdle = false, leave = false;
    // The action receives the store and the dt given to update.
    ai.registerAction("Idle", [&](EntityManager* em, float dt) {
        EXPECT_EQ(em, &store);
        EXPECT_FLOAT_EQ(dt, 0.5f);
        calls.push_back("Idle");
    });
    ai.registerAction("Attack", [&](EntityManager*, float) { calls.push_back("Attack"); });
    ai.registerAction("Ghost", [&](EntityManager*, float) { calls.push_back("Ghost"); });  // undeclared: ignored
    ai.registerCondition("Idle", "Attack", [&](EntityManager*, float) {
        calls.push_back("Idle?Attack");
        return true;
    });
    ai.registerCondition("Idle", "Death", [&](EntityManager*, float) {
        calls.push_back("Idle?Death");
        return true;
    });
    ai.registerCondition("Attack", "Idle", [&](EntityManager*, float) { return backToIdle; });
    ai.registerCondition("Attack", "Nowhere", [&](EntityManager*, float) { return leave; });

    ai.update(0.5f);
    // After the switch, the new state's action does not run in the same update.
    EXPECT_EQ(calls, (std::vector<std::string>{"Idle", "Idle?Attack"})) << "the later true condition is not called";
    EXPECT_EQ(ai.getCurrentState(), "Attack");

    calls.clear();
    ai.update(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Attack"})) << "no condition holds: stay";
    backToIdle = true;
    ai.update(0.5f);
    EXPECT_EQ(ai.getCurrentState(), "Idle");

    // Rebinding replaces; the second declared Idle->Attack never gets a condition.
    ai.registerCondition("Idle", "Attack", [](EntityManager*, float) { return false; });
    ai.registerCondition("Idle", "Death", [](EntityManager*, float) { return false; });
    ai.update(0.5f);
    EXPECT_EQ(ai.getCurrentState(), "Idle");

    // setInitialState also moves a machine that is already running.
    ai.setInitialState("Attack");
    backToIdle = false;
    leave = true;
    ai.update(0.5f);
    EXPECT_EQ(ai.getCurrentState(), "Nowhere");
    calls.clear();
    ai.update(0.5f);
    EXPECT_TRUE(calls.empty()) << "an undeclared state does nothing for good";
}

TEST(ClassicIA, DataEdgeCases) {
    EntityManager store("fsm");
    // With no states, the current state still defaults to "Idle", and update must not fail.
    ClassicIAComponent empty = machine("{}", store);
    EXPECT_EQ(empty.getCurrentState(), "Idle");
    EXPECT_TRUE(empty.states.empty());
    empty.update(0.1f);

    // A repeated state name merges into one state: its transitions append in file order, giving
    // Jump then Fall.
    ClassicIAComponent twice = machine(R"({"states": [
        {"name": "Walk", "transitions": [{"nextState": "Jump"}]},
        {"name": "Jump"},
        {"name": "Walk", "transitions": [{"nextState": "Fall"}]}]})",
                                       store);
    EXPECT_EQ(twice.getCurrentState(), "Walk");
    ASSERT_EQ(twice.states.at("Walk").transitions.size(), 2u);
    EXPECT_EQ(twice.states.at("Walk").transitions[1].nextState, "Fall");
}

TEST(ClassicIA, MalformedDataIsRejected) {
    struct Case {
        std::string json, expected;
    };
    // States and transitions are counted from 0 in the messages; a state that is a plain string
    // has no name.
    for (const Case& c : std::vector<Case>{
             {R"({"states": [{"name": "Idle"}, {"transitions": []}]})", "ClassicIA: state 1 has no \"name\""},
             {R"({"states": [{"name": "Idle", "transitions": [{"next": "Run"}]}]})",
              "ClassicIA: transition 0 of state 'Idle' has no \"nextState\""},
             {R"({"states": ["Idle"]})", "ClassicIA: state 0 has no \"name\""},
         })
        EXPECT_EQ(loadError(c.json), c.expected);
    // Wrong JSON types are not caught; nlohmann's type_error message comes through as is.
    for (const std::string wrongType : {R"({"states": {"name": "Idle"}})", R"({"states": [{"name": 3}]})",
                                        R"({"states": [{"name": "Idle", "transitions": {"nextState": "A"}}]})"})
        EXPECT_NE(loadError(wrongType).find("[json.exception.type_error"), std::string::npos) << wrongType;
}

TEST(ClassicIA, EngineKeysLoadFromASceneFile) {
    TempWorkDir dir;
    dir.write("resources/scenes/brains.scene", R"({"name": "brains", "entities": [{"components": {
        "Transform": {"posX": 10, "posY": 20, "sizeX": 8, "sizeY": 4},
        "Collider": {"tag": "Enemy", "collisionTags": ["Player"], "checkTop": false},
        "ClassicIA": {"states": [{"name": "Patrol", "transitions": [{"nextState": "Chase"}]}, {"name": "Chase"}]},
        "ReinforcementIA": {"states": [{"name": "Idle", "actions": ["Jump", "Stay"]}], "qTableFile": "brain.json"}
    }}]})");
    std::unique_ptr<Scene> scene(Scene::loadFromFile("resources/scenes/brains.scene"));
    EntityManager& store = scene->getEntityManager();
    const EntityId id = store.getLast();
    auto* collider = store.getComponent<Collider>(id);
    ASSERT_NE(collider, nullptr);
    // The box is centered on the Transform: 10 - 8/2 = 6 and 20 - 4/2 = 18, with the size 8 by 4
    // kept.
    EXPECT_EQ(collider->getBoundingBox(), Rect(6, 18, 8, 4));
    EXPECT_FALSE(collider->checkTop);
    auto* fsm = store.getComponent<ClassicIAComponent>(id);
    ASSERT_NE(fsm, nullptr);
    EXPECT_EQ(fsm->getCurrentState(), "Patrol");
    // The scene loader gives the machine the scene's own store.
    EXPECT_EQ(fsm->entityManager, &store);
    auto* learner = store.getComponent<ReinforcementIAComponent>(id);
    ASSERT_NE(learner, nullptr);
    EXPECT_EQ(learner->qTableFile, "brain.json");
    EXPECT_EQ(learner->states.at("Idle").actions, (std::vector<std::string>{"Jump", "Stay"}));
}
