#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "Game.h"

int main(int, char**) {
    Game game("Rovanis", 800, 600);
    const int status = game.run();
    if (status != 0) {
        // Skip teardown of singletons that may still refer to a half-run engine.
        std::cout.flush();
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
    std::cout << "Game finished." << std::endl;
    return 0;
}
