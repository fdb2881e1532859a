/*
 * Checks that seeding RandomSource makes the nextSeed sequence repeat, that another seed changes
 * it, and that unseed leaves the seeded sequence.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RandomSource.h"

namespace {

std::vector<std::uint32_t> draw(int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(RandomSource::nextSeed());
    return out;
}

class RandomSourceTest : public testing::Test {
protected:
    // Unseeding after each test keeps a seed from carrying into the next one.
    void TearDown() override { RandomSource::unseed(); }
};

}  // namespace

TEST_F(RandomSourceTest, ASeededSourceGivesTheSameSeedsEveryTime) {
    RandomSource::seed(7);
    const std::vector<std::uint32_t> first = draw(4);
    RandomSource::seed(7);
    EXPECT_EQ(draw(4), first);
    RandomSource::seed(8);
    EXPECT_NE(draw(4), first);
}

TEST_F(RandomSourceTest, UnseededItNoLongerFollowsTheSequence) {
    RandomSource::seed(7);
    const std::vector<std::uint32_t> seeded = draw(3);
    RandomSource::unseed();
    EXPECT_NE(draw(3), seeded);
}
