#pragma once

#include <string>

#include "Component.h"

// The pause screen. The hero hands it the level to resume through levelName.
class PauseMenuComponent : public Component {
public:
    static std::string levelName;

    bool canMove = true;  // gate of the pause screen's keys
};
