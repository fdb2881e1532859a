#pragma once

// Start-up sequence: engine, component keys, log file, start-up scenes, loop.
class Game {
public:
    Game(const char* title, int width, int height);

    // Returns the process exit status.
    int run();
    void registro();
};
