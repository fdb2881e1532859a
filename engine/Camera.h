#pragma once

#include "Component.h"

class Camera : public Component {
public:
    void updateScaling(int windowWidth, int windowHeight);
};
