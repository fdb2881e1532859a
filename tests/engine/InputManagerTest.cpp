#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "Camera.h"
#include "InputManager.h"
#include "Transform.h"

namespace {

SDL_Event keyDown(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    return e;
}

SDL_Event button(Uint32 type, Uint8 which) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    return e;
}

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event wheel(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    return e;
}

class InputManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }
    void SetUp() override { InputManager::resetForTest(); }
    void TearDown() override { InputManager::resetForTest(); }
};

// One step of the frame loop's input sequence, with the events pushed through SDL's queue.
struct Frame {
    std::vector<SDL_Event> events;
    bool spaceDown;       // held through the test seam during this frame
    bool spacePressed;    // expected isKeyPressed and isKeyHeld of Space
    bool leftPressed;     // expected isMouseButtonPressed and isMouseButtonHeld of button 1
    SDL_Scancode lastKey;
    int mouseX, mouseY, wheelY;
};

TEST_F(InputManagerTest, FrameContract) {
    const std::vector<Frame> frames = {
        // Space held for three frames, a click whose button stays down.
        {{button(SDL_MOUSEBUTTONDOWN, 1), motion(120, 80)}, true, true, true, SDL_SCANCODE_UNKNOWN, 120, 80, 0},
        {{}, true, true, false, SDL_SCANCODE_UNKNOWN, 120, 80, 0},
        {{wheel(0, -1)}, true, true, false, SDL_SCANCODE_UNKNOWN, 120, 80, -1},
        // Let go: nothing reads released.
        {{button(SDL_MOUSEBUTTONUP, 1)}, false, false, false, SDL_SCANCODE_UNKNOWN, 120, 80, 0},
        // A click pressed and let go within one frame is not seen.
        {{button(SDL_MOUSEBUTTONDOWN, 1), button(SDL_MOUSEBUTTONUP, 1)}, false, false, false, SDL_SCANCODE_UNKNOWN, 120,
         80, 0},
        // Two key-down events: the later one is the last key, only in their frame.
        {{keyDown(SDL_SCANCODE_A), keyDown(SDL_SCANCODE_B)}, false, false, false, SDL_SCANCODE_B, 120, 80, 0},
        {{}, false, false, false, SDL_SCANCODE_UNKNOWN, 120, 80, 0},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Frame& f = frames[i];
        InputManager::setKeyStateForTest(SDL_SCANCODE_SPACE, f.spaceDown);

        InputManager::updatePreviousState();
        for (SDL_Event e : f.events) ASSERT_EQ(SDL_PushEvent(&e), 1);
        SDL_Event e;
        while (SDL_PollEvent(&e)) InputManager::handleEvents(e);
        InputManager::handleKeyboard();

        EXPECT_EQ(InputManager::isKeyPressed(SDL_SCANCODE_SPACE), f.spacePressed);
        EXPECT_EQ(InputManager::isKeyHeld(SDL_SCANCODE_SPACE), f.spacePressed);
        EXPECT_FALSE(InputManager::isKeyReleased(SDL_SCANCODE_SPACE));
        EXPECT_EQ(InputManager::isMouseButtonPressed(1), f.leftPressed);
        EXPECT_EQ(InputManager::isMouseButtonHeld(1), f.leftPressed);
        EXPECT_FALSE(InputManager::isMouseButtonReleased(1));
        EXPECT_EQ(InputManager::getLastKey(), f.lastKey);
        EXPECT_EQ(InputManager::getMouseX(), f.mouseX);
        EXPECT_EQ(InputManager::getMouseY(), f.mouseY);
        EXPECT_EQ(InputManager::getScrollWheelY(), f.wheelY);

        InputManager::resetInputState();
    }
}

TEST_F(InputManagerTest, SeamActsAtOnceAndMouseSeamOnlyForItsFrame) {
    InputManager::setKeyStateForTest(SDL_SCANCODE_X, true);
    InputManager::setMouseButtonForTest(3, true);
    EXPECT_TRUE(InputManager::isKeyPressed(SDL_SCANCODE_X)) << "readable before any frame runs";
    EXPECT_TRUE(InputManager::isMouseButtonPressed(3));

    // Set between frames, both still read pressed inside the next frame; then
    // the key goes on while the click is over.
    for (bool firstFrame : {true, false}) {
        InputManager::updatePreviousState();
        InputManager::handleKeyboard();
        EXPECT_TRUE(InputManager::isKeyPressed(SDL_SCANCODE_X));
        EXPECT_EQ(InputManager::isMouseButtonPressed(3), firstFrame);
        InputManager::resetInputState();
    }

    EXPECT_FALSE(InputManager::isKeyHeld(static_cast<SDL_Scancode>(InputManager::KEY_COUNT))) << "out of range";
    InputManager::resetForTest();
    InputManager::handleKeyboard();
    EXPECT_FALSE(InputManager::isKeyHeld(SDL_SCANCODE_X));
}

TEST_F(InputManagerTest, ScreenAndWorldThroughTheCamera) {
    Transform target(TransformParameters(1000, 300, 0, 1, 1, CENTER));
    struct Case { float zoom, screenX, screenY, worldX, worldY; };
    for (const Case& c : {Case{1, 400, 300, 1000, 300}, Case{1, 500, 300, 1100, 300}, Case{2, 600, 100, 1100, 200}}) {
        SCOPED_TRACE(c.zoom);
        Camera camera(CameraParameters(&target, c.zoom, 800, 600));
        const Vector2D world = InputManager::screenToWorld(c.screenX, c.screenY, camera);
        EXPECT_FLOAT_EQ(world.x, c.worldX);
        EXPECT_FLOAT_EQ(world.y, c.worldY);
        const Vector2D screen = InputManager::worldToScreen(c.worldX, c.worldY, camera);
        EXPECT_FLOAT_EQ(screen.x, c.screenX);
        EXPECT_FLOAT_EQ(screen.y, c.screenY);
    }
}

}  // namespace
