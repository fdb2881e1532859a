#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <unordered_map>

#include "Vector2D.h"

class Camera;

// Keyboard and mouse state of the current frame, fed by the frame loop:
//   updatePreviousState(); handleEvents(e) for every polled event;
//   handleKeyboard(); ...components read...; resetInputState();
// Because everything is cleared after each frame, a key reads pressed in every
// frame while it is held and never reads released, and a mouse button reads
// pressed only in the frame whose events brought its button-down. Components
// that must act once per press keep their own latch.
//
// Tests: pushed SDL events reach handleEvents (mouse, wheel, last key) but do
// not change SDL's keyboard array, so keys are held through the seam:
//   InputManager::setKeyStateForTest(SDL_SCANCODE_SPACE, true);  // held from now on
//   ... run frames (the sequence above) ...
//   InputManager::setKeyStateForTest(SDL_SCANCODE_SPACE, false); // let go
// A test key reads pressed and held at once and in every frame, with or without
// the frame sequence, until it is let go (it never reads released).
// setMouseButtonForTest(button, true) acts like a button-down event in the
// current frame: it reads pressed until the next resetInputState().
// resetForTest() lets everything go and clears all state.
class InputManager {
public:
    static constexpr int KEY_COUNT = 512;

    static void updatePreviousState();
    static void handleEvents(const SDL_Event& event);
    static void handleKeyboard();
    static void resetInputState();
    static void resetLastKey();
    // A long frame is simulated in several steps (SceneManager::update): the
    // one-off events of the frame (button-downs, wheel, last key) belong to
    // its first step only. Keys held stay held.
    static void endOfFirstStep();
    // True until the first step of the frame ends, so in every step of a
    // frame simulated in one. Work due once per frame rather than per
    // simulated time (writing a file) is done in this step only.
    static bool isFirstStep() { return firstStep; }

    static bool isKeyPressed(SDL_Scancode key);
    static bool isKeyHeld(SDL_Scancode key);
    static bool isKeyReleased(SDL_Scancode key);
    static bool isMouseButtonPressed(Uint8 button);
    static bool isMouseButtonHeld(Uint8 button);
    static bool isMouseButtonReleased(Uint8 button);

    static int getMouseX() { return mouseX; }
    static int getMouseY() { return mouseY; }
    static int getScrollWheelX() { return scrollWheelX; }
    static int getScrollWheelY() { return scrollWheelY; }
    // Scancode of the last key-down event (repeats included) of this frame;
    // SDL_SCANCODE_UNKNOWN (0) without one.
    static SDL_Scancode getLastKey() { return lastKeyPressed; }

    // Window pixels <-> world through a camera. The window's top-left corner is
    // taken as the view's, so they match the drawing only in a 4:3 window.
    static Vector2D screenToWorld(float x, float y, Camera& camera);
    static Vector2D worldToScreen(float x, float y, Camera& camera);

    static void setKeyStateForTest(SDL_Scancode key, bool isDown);
    static void setMouseButtonForTest(Uint8 button, bool isDown);
    static void resetForTest();

private:
    static bool down(const std::unordered_map<Uint8, bool>& states, Uint8 button);
    static bool keyDown(SDL_Scancode key);
    static bool buttonDown(Uint8 button);
    static bool inRange(SDL_Scancode key) { return key >= 0 && key < KEY_COUNT; }

    static std::array<Uint8, KEY_COUNT> keyStates;
    static std::array<Uint8, KEY_COUNT> prevKeyStates;
    static std::unordered_map<Uint8, bool> mouseButtonStates;
    static std::unordered_map<Uint8, bool> prevMouseButtonStates;
    static int mouseX;
    static int mouseY;
    static int scrollWheelX;
    static int scrollWheelY;
    static SDL_Scancode lastKeyPressed;
    static std::array<bool, KEY_COUNT> heldForTest;
    static std::array<bool, 256> clickedForTest;
    static bool firstStep;
};
