#pragma once

#include <cstdint>

// Where every random generator the game makes gets its seed. In the game the
// seeds come from the system's entropy, so no two runs are alike; a test that
// replays fixed inputs calls seed() first, after which every generator made
// draws the same sequence of seeds, run after run.
class RandomSource {
public:
    // A seed for a generator being made now.
    static std::uint32_t nextSeed();
    // From now on, seeds follow one fixed sequence that starts from `value`.
    static void seed(std::uint32_t value);
    // Back to unpredictable seeds.
    static void unseed();
};
