#pragma once

#include <string>

#include "Component.h"

class Collider : public Component {
public:
    const std::string& getTag() const { return tag; }

    std::string tag = "Untagged";
};
