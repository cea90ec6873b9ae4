#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "formats/parallel_for.h"

namespace veskarin {
namespace {

// Every index is worked once, whatever the count and the size of the pieces.
TEST(ParallelFor, EveryIndexOnce) {
    for (const auto& [count, grain] : {std::pair<std::size_t, std::size_t>{0, 4},
                                      {1, 4},
                                      {5, 4},
                                      {1000, 1},
                                      {1000, 7},
                                      {100000, 32}}) {
        std::vector<std::atomic<int>> seen(count);
        ParallelFor(count, grain, [&](std::size_t i) { ++seen[i]; });
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(seen[i].load(), 1) << count << "/" << grain << " at " << i;
    }
}

// A piece that throws stops the call, and the caller gets the exception, not a terminated
// process; the workers serve the next call.
TEST(ParallelFor, ExceptionReachesTheCaller) {
    EXPECT_THROW(ParallelFor(10000, 8,
                             [](std::size_t i) {
                                 if (i == 4321) throw std::runtime_error("piece 4321");
                             }),
                 std::runtime_error);
    std::atomic<std::size_t> sum{0};
    ParallelFor(1000, 8, [&](std::size_t i) { sum += i; });
    EXPECT_EQ(sum.load(), 999u * 1000u / 2u);
}

// A call inside a piece, and calls from several threads at once, finish (those that find the
// workers busy run on their own thread) with every index worked.
TEST(ParallelFor, NestedAndConcurrentCallsFinish) {
    std::atomic<std::size_t> inner{0};
    ParallelFor(64, 1, [&](std::size_t) {
        ParallelFor(100, 10, [&](std::size_t) { ++inner; });
    });
    EXPECT_EQ(inner.load(), 6400u);

    std::atomic<std::size_t> total{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int k = 0; k < 50; ++k) ParallelFor(500, 16, [&](std::size_t) { ++total; });
        });
    for (std::thread& c : callers) c.join();
    EXPECT_EQ(total.load(), 4u * 50u * 500u);
}

}  // namespace
}  // namespace veskarin
