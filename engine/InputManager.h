#pragma once

#include <SDL2/SDL.h>

// Keyboard and mouse state for the current frame.
class InputManager {
public:
    static void updatePreviousState();
    static void handleEvents(const SDL_Event& event);
    static void handleKeyboard();
    static void resetInputState();
};
