/*
 * Keeps keyboard and mouse state in static fields. handleEvents stores what events bring (pointer
 * position, buttons, wheel, last key) and handleKeyboard copies SDL's keyboard array; the queries
 * compare these with copies of the previous state to tell pressed, held and released.
 * updatePreviousState and endOfFirstStep move current state into the previous copies and clear the
 * one-off values; keyDown and buttonDown OR the test arrays into the current state.
 */
#include "InputManager.h"

#include <algorithm>

#include "Camera.h"

std::array<Uint8, InputManager::KEY_COUNT> InputManager::keyStates{};
std::array<Uint8, InputManager::KEY_COUNT> InputManager::prevKeyStates{};
std::unordered_map<Uint8, bool> InputManager::mouseButtonStates;
std::unordered_map<Uint8, bool> InputManager::prevMouseButtonStates;
int InputManager::mouseX = 0;
int InputManager::mouseY = 0;
int InputManager::scrollWheelX = 0;
int InputManager::scrollWheelY = 0;
SDL_Scancode InputManager::lastKeyPressed = SDL_SCANCODE_UNKNOWN;
std::array<bool, InputManager::KEY_COUNT> InputManager::heldForTest{};
// 256 entries, so any Uint8 button indexes it without a range check.
std::array<bool, 256> InputManager::clickedForTest{};
bool InputManager::firstStep = true;

void InputManager::updatePreviousState() {
    // Copied before the new frame's events arrive, so pressed and released compare against the
    // state the last frame ended with.
    prevKeyStates = keyStates;
    prevMouseButtonStates = mouseButtonStates;
    // Wheel and last key describe one frame's events, so each frame starts them at zero.
    scrollWheelX = 0;
    scrollWheelY = 0;
    resetLastKey();
    firstStep = true;
}

void InputManager::endOfFirstStep() {
    firstStep = false;
    prevMouseButtonStates = mouseButtonStates;
    // Test clicks go into the previous state too, so in later steps of the frame they read held
    // but no longer pressed.
    for (std::size_t b = 0; b < clickedForTest.size(); ++b)
        if (clickedForTest[b]) prevMouseButtonStates[static_cast<Uint8>(b)] = true;
    scrollWheelX = 0;
    scrollWheelY = 0;
    resetLastKey();
}

void InputManager::resetLastKey() { lastKeyPressed = SDL_SCANCODE_UNKNOWN; }

void InputManager::handleEvents(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            lastKeyPressed = event.key.keysym.scancode;
            break;
        case SDL_MOUSEMOTION:
            mouseX = event.motion.x;
            mouseY = event.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Only the latest state per button is kept; a button seen once stays in the map as
            // false after it goes up.
            mouseButtonStates[event.button.button] = true;
            break;
        case SDL_MOUSEBUTTONUP:
            mouseButtonStates[event.button.button] = false;
            break;
        case SDL_MOUSEWHEEL:
            // Assigned, not added: of several wheel events in one frame only the last counts.
            scrollWheelX = event.wheel.x;
            scrollWheelY = event.wheel.y;
            break;
        default:
            break;
    }
}

void InputManager::handleKeyboard() {
    int count = 0;
    const Uint8* sdlState = SDL_GetKeyboardState(&count);
    // The copy stops at the shorter of SDL's array and keyStates; entries past SDL's count keep
    // their earlier values.
    count = std::clamp(count, 0, KEY_COUNT);
    std::copy(sdlState, sdlState + count, keyStates.begin());
}

void InputManager::resetInputState() {
    keyStates.fill(0);
    prevKeyStates.fill(0);
    mouseButtonStates.clear();
    prevMouseButtonStates.clear();
    // heldForTest is not cleared here, so test keys stay held across frames.
    clickedForTest.fill(false);
    firstStep = true;
}

// Keys held through the test seam count as down in every sample and never in
// the previous one, which is what a held key reads under the frame contract.
bool InputManager::keyDown(SDL_Scancode key) { return keyStates[key] || heldForTest[key]; }

// Down now but not in the previous copy: a key down last frame and this one reads held, not
// pressed.
bool InputManager::isKeyPressed(SDL_Scancode key) { return inRange(key) && keyDown(key) && !prevKeyStates[key]; }
bool InputManager::isKeyHeld(SDL_Scancode key) { return inRange(key) && keyDown(key); }
bool InputManager::isKeyReleased(SDL_Scancode key) { return inRange(key) && !keyDown(key) && prevKeyStates[key]; }

bool InputManager::down(const std::unordered_map<Uint8, bool>& states, Uint8 button) {
    const auto it = states.find(button);
    return it != states.end() && it->second;
}

// A test click counts as this frame's button-down and never as the previous one.
bool InputManager::buttonDown(Uint8 button) { return down(mouseButtonStates, button) || clickedForTest[button]; }

bool InputManager::isMouseButtonPressed(Uint8 button) {
    return buttonDown(button) && !down(prevMouseButtonStates, button);
}
bool InputManager::isMouseButtonHeld(Uint8 button) { return buttonDown(button); }
bool InputManager::isMouseButtonReleased(Uint8 button) {
    return !buttonDown(button) && down(prevMouseButtonStates, button);
}

// Amounts to camera x + (x - hw) / zoom: with width 800 (hw 400), zoom 2 and camera x 100, pixel
// 600 gives 100 + 200 / 2 = 200, and worldToScreen maps 200 back to 400 + 2 * 100 = 600.
Vector2D InputManager::screenToWorld(float x, float y, Camera& camera) {
    const float hw = camera.windowWidth / 2.0f;
    const float hh = camera.windowHeight / 2.0f;
    return {camera.getPosX() + ((x - hw) / hw) / camera.zoom * hw, camera.getPosY() + ((y - hh) / hh) / camera.zoom * hh};
}

Vector2D InputManager::worldToScreen(float x, float y, Camera& camera) {
    return {camera.windowWidth / 2.0f + camera.zoom * (x - camera.getPosX()),
            camera.windowHeight / 2.0f + camera.zoom * (y - camera.getPosY())};
}

void InputManager::setKeyStateForTest(SDL_Scancode key, bool isDown) {
    if (!inRange(key)) return;
    heldForTest[key] = isDown;
}

void InputManager::setMouseButtonForTest(Uint8 button, bool isDown) { clickedForTest[button] = isDown; }

void InputManager::resetForTest() {
    heldForTest.fill(false);
    resetInputState();
    resetLastKey();
    mouseX = mouseY = 0;
    scrollWheelX = scrollWheelY = 0;
}
