#include "PauseMenuComponent.h"

std::string PauseMenuComponent::levelName;
