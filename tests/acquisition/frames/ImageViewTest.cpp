/*
 * Checks how a pixel value becomes a grey square: GreyLevel divides it by the page's contrast
 * divisor, and the slider events set that divisor. Rows are routed after a slider move, so the
 * colour drawn shows which divisor was in force.
 */
#include <gtest/gtest.h>

#include "FramePageFixture.h"

namespace tavrion::testing {
namespace {

TEST(GreyLevel, ValueOverDivisorClampedAndMetadataAtHundred) {
    struct Case {
        std::int32_t value;
        int divisor;
        int grey;
    };
    // 1275 / 5 is exactly 255, the last unclamped value; 3000 / 16 truncates to 187. From 5000 up
    // the divisor no longer matters.
    const Case cases[] = {
        {0, 5, 0},      {99, 5, 19},     {1275, 5, 255}, {1280, 5, 255},   {4999, 16, 255},
        {4999, 2, 255}, {3000, 16, 187}, {5000, 2, 100}, {70000, 16, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GreyLevel(c.value, c.divisor), c.grey) << c.value << " / " << c.divisor;
}

TEST_F(FramePageTest, ContrastFollowsStepsAndReleasesNotDragging) {
    EXPECT_EQ(page.ContrastDivisor, 5);
    page.OnContrast(ContrastMove::Drag, 0);
    EXPECT_EQ(page.ContrastDivisor, 5);
    RouteRow(0x02, 0, std::vector<std::int32_t>(12, 1000));
    EXPECT_EQ(canvas.drawn.back().colour, (CanvasColour{200, 200, 200})); // 1000 / 5

    page.OnContrast(ContrastMove::Release, 0);
    EXPECT_EQ(page.ContrastDivisor, 16);
    page.OnContrast(ContrastMove::Step, 69);
    EXPECT_EQ(page.ContrastDivisor, 7); // 16 - 69 / 7
    page.OnContrast(ContrastMove::Step, 100);
    // 100 / 7 truncates to 14, and 16 - 14 leaves 2.
    EXPECT_EQ(page.ContrastDivisor, 2);
    RouteRow(0x02, 0, std::vector<std::int32_t>(12, 400));
    EXPECT_EQ(canvas.drawn.back().colour, (CanvasColour{200, 200, 200})); // 400 / 2
}

} // namespace
} // namespace tavrion::testing
