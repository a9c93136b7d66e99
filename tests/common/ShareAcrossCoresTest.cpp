/*
 * Checks that ShareAcrossCores calls the task exactly once for each index below the count, with
 * zero and one task included.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/ShareAcrossCores.h"

namespace tavrion {
namespace {

TEST(ShareAcrossCores, RunsEveryTaskOnce) {
    for (const std::size_t count : {0U, 1U, 2U, 17U}) {
        std::vector<int> runs(count, 0);
        ShareAcrossCores(count, [&](std::size_t i) { ++runs[i]; });
        EXPECT_EQ(runs, std::vector<int>(count, 1)) << count << " tasks";
    }
}

} // namespace
} // namespace tavrion
