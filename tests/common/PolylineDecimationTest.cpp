#include <gtest/gtest.h>

#include <cmath>

#include "common/PolylineDecimation.h"

namespace tavrion {
namespace {

TEST(PolylineDecimation, ShortLinesAreKeptWhole) {
    const std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7};
    const std::vector<double> y{5, 1, 9, 2, 8, 3, 7, 4};
    const Polyline kept = DecimateForColumns(x, y, 2);
    EXPECT_EQ(kept.x, x);
    EXPECT_EQ(kept.y, y);
}

// Each column keeps its first, lowest, highest and last point in their order, so the line
// reaches every extreme it reached before and joins the next column where it did.
TEST(PolylineDecimation, ColumnsKeepFirstExtremesAndLastInOrder) {
    const std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const std::vector<double> y{5, 9, 1, 4, 3, 6, 0, 0, 0, 7, -2, 1};
    const Polyline kept = DecimateForColumns(x, y, 2); // columns [0, 5.5) and [5.5, 11]
    EXPECT_EQ(kept.x, (std::vector<double>{0, 1, 2, 5, 6, 9, 10, 11}));
    EXPECT_EQ(kept.y, (std::vector<double>{5, 9, 1, 6, 0, 7, -2, 1}));
}

TEST(PolylineDecimation, ManyPointsBecomeAtMostFourPerColumnWithTheirExtremes) {
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < 300000; ++i) {
        x.push_back(i * 0.035);
        y.push_back(72 + 25 * std::sin(i * 0.001) + (i % 7 == 0 ? 3 : 0));
    }
    const Polyline kept = DecimateForColumns(x, y, 1000);
    EXPECT_LE(kept.x.size(), 4000U);
    EXPECT_EQ(kept.x.front(), x.front());
    EXPECT_EQ(kept.x.back(), x.back());
    EXPECT_EQ(*std::max_element(kept.y.begin(), kept.y.end()),
              *std::max_element(y.begin(), y.end()));
    EXPECT_EQ(*std::min_element(kept.y.begin(), kept.y.end()),
              *std::min_element(y.begin(), y.end()));
    EXPECT_TRUE(std::is_sorted(kept.x.begin(), kept.x.end()));
}

// A line that goes back and forth, or through points without a place, keeps its order.
TEST(PolylineDecimation, UnorderedAndUnplaceableXKeepTheLineIntact) {
    const double nan = std::nan("");
    const std::vector<double> x{0, 10, 0, 10, nan, nan, 0, 10, 0, 10};
    const std::vector<double> y{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const Polyline kept = DecimateForColumns(x, y, 2);
    EXPECT_EQ(kept.y, y);
}

TEST(PolylineDecimation, UnequalListsAndOneColumnAreSafe) {
    const Polyline kept = DecimateForColumns({0, 1, 2, 3, 4, 5}, {3, 1, 4}, 1);
    EXPECT_EQ(kept.y, (std::vector<double>{3, 1, 4}));
    std::vector<double> same(50, 2.0);
    EXPECT_EQ(DecimateForColumns(same, same, 3).x.size(), 2U); // first and last
}

} // namespace
} // namespace tavrion
