#include "OptionsMenuComponent.h"

bool OptionsMenuComponent::advancedIAEnabled = false;
