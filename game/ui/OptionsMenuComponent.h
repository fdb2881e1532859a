#pragma once

#include "Component.h"

// The options screen. advancedIAEnabled picks the learning bosses; it lasts
// for the run and is read when a level's camera is loaded.
class OptionsMenuComponent : public Component {
public:
    static bool advancedIAEnabled;
};
