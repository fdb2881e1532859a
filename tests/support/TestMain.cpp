#include <gtest/gtest.h>

#include <cstdlib>

// Tests never open a real window or sound device: SDL's dummy drivers, unless
// the caller chose others.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
