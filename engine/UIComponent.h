#pragma once

#include "Component.h"

class UIComponent : public Component {};
