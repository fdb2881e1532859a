#include "InputManager.h"

void InputManager::updatePreviousState() {}
void InputManager::handleEvents(const SDL_Event&) {}
void InputManager::handleKeyboard() {}
void InputManager::resetInputState() {}
