// Bindings files: whatever the file holds, the nine actions stay bound.
#include "DynamicInputManager.h"
#include "FuzzSandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::sandbox().put("resources/input_config/controls.config", fuzz::text(data, size));
    DynamicInputManager& input = DynamicInputManager::getInstance();
    // The load's result is ignored. Whether the fuzzed file parses or not, each of the nine
    // actions must end with exactly one entry in the bindings.
    input.loadFromJson("controls.config");
    for (const char* action :
         {"Jump", "Shoot", "Dash", "WeaponNext", "WeaponPrev", "MoveLeft", "MoveRight", "ExitArmor", "Pause"})
        fuzz::require(input.getBindings().count(action) == 1, "every action stays bound");
    return 0;
}
