// Q-table files: loaded into a brain that then learns for a few steps; no
// value that is not a finite number ever stays in its table.
#include <cmath>

#include <nlohmann/json.hpp>

#include "EntityManager.h"
#include "FuzzSandbox.h"
#include "ai/ReinforcementIAComponent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::sandbox().put("table.json", fuzz::text(data, size));
    static EntityManager store("fuzz");
    static const auto brainData = nlohmann::json::parse(R"({"states": [
        {"name": "Idle", "actions": ["Jump", "Stay"]}, {"name": "Fall", "actions": ["Dive"]}],
        "epsilon": 0.3, "qTableFile": "table.json"})");
    ReinforcementIAComponent brain(ReinforcementIALoader::fromJSON(brainData, store));
    brain.seed(static_cast<std::uint32_t>(size));
    brain.registerRewardFunction([](EntityManager*, const std::string&, const std::string&, float) { return -1.0f; });
    brain.registerTransitionFunction([](EntityManager*, const std::string&, const std::string& a) {
        return a == "Dive" ? std::string("Idle") : std::string("Fall");
    });
    brain.start();
    for (int i = 0; i < 8; ++i) brain.update(1.0f / 60.0f);
    for (const auto& [key, q] : brain.qTable) fuzz::require(std::isfinite(q), "Q values stay finite");
    for (const auto& [state, v] : brain.vTable) fuzz::require(std::isfinite(v), "V values stay finite");
    return 0;
}
