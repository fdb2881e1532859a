#include "RandomSource.h"

#include <mutex>
#include <random>

namespace {

// Generators are made on the main thread and on the scene-loading worker.
std::mutex guard;
bool fixed = false;
std::mt19937 sequence;

}  // namespace

std::uint32_t RandomSource::nextSeed() {
    std::lock_guard<std::mutex> lock(guard);
    if (!fixed) return std::random_device{}();
    return sequence();
}

void RandomSource::seed(std::uint32_t value) {
    std::lock_guard<std::mutex> lock(guard);
    sequence.seed(value);
    fixed = true;
}

void RandomSource::unseed() {
    std::lock_guard<std::mutex> lock(guard);
    fixed = false;
}
