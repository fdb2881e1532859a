#pragma once

#include "Component.h"

class ParallaxLayer : public Component {};
