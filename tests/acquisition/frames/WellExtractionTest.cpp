/*
 * Follows image rows from the reply router to the stored well values. Once a 12 x 12 frame is
 * complete, the page sums each well's cells above the dark level of 100, appends the sum and the
 * page factor to the series, and updates the channel's maximum and overflow flag. Frames of 24
 * pixels take another path, with fixed blocks and no factor or overflow check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FramePageFixture.h"

namespace tavrion::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;

class WellExtractionTest : public FramePageTest {
  protected:
    void SetUp() override {
        FramePageTest::SetUp();
        calibration.positionValues.NWells = 2;
        // Channel 2: well 0 is F7+G7+F8+G8, well 1 the single cell A0.
        calibration.mainPositions.cells[1][0] = {{7, 5}, {7, 6}, {8, 5}, {8, 6}};
        calibration.mainPositions.cells[1][1] = {{0, 0}};
    }

    // A frame of channel 2 reading `well` on well 0's cells, `corner` at A0 and 120 elsewhere.
    void CaptureChannel2(std::int32_t well, std::int32_t corner = 100) {
        RouteFrame(1, [&](int row, int column) {
            if (row == 0 && column == 0)
                return corner;
            return (row == 7 || row == 8) && (column == 5 || column == 6) ? well : 120;
        });
    }
};

TEST_F(WellExtractionTest, WellValuesAndFactorsOfEachCapture) {
    page.CaptureState[1].pageFactor = 0.5F;
    CaptureChannel2(150);
    // Four cells of 150 - 100 give 200. Later captures append one value each, so the next adds
    // only 4 x 60 = 240.
    EXPECT_THAT(wells.Values(2, 0), ElementsAre(200.0, 200.0)); // the run's first value twice
    EXPECT_THAT(wells.Values(2, 1), ElementsAre(0.0, 0.0));
    EXPECT_THAT(wells.Factors(2), ElementsAre(0.5, 0.5));
    CaptureChannel2(160, 130);
    EXPECT_THAT(wells.Values(2, 0), ElementsAre(200.0, 200.0, 240.0));
    EXPECT_THAT(wells.Values(2, 1), ElementsAre(0.0, 0.0, 30.0));
    EXPECT_TRUE(wells.Values(2, 2).empty()); // beyond NWells
    EXPECT_TRUE(wells.Values(1, 0).empty());
    EXPECT_EQ(page.CaptureState[1].lastMaximum, 160); // 120 lies in no well
}

TEST_F(WellExtractionTest, WellsWithoutPositionsGiveZero) {
    calibration.positionValues.NWells = 16;
    calibration.mainPositions.cells[1] = {};
    CaptureChannel2(150);
    for (int w = 0; w < 16; ++w)
        EXPECT_THAT(wells.Values(2, w), ElementsAre(0.0, 0.0)) << w;
    // With no cells to look at, the maximum stays at the dark level even though the frame holds
    // pixels of 150.
    EXPECT_THAT(page.DebugLog, EndsWith("Current pixel max max 100, last max 100\r\n"));
}

TEST_F(WellExtractionTest, OverflowPredictedFromTheLastTwoMaxima) {
    struct Case {
        const char* name;
        bool flagBefore;
        int lastMaximum;
        std::int32_t newMaximum;
        bool flagAfter;
        const char* message;
    };
    // The flag is set when twice the new maximum less the last one exceeds 3300. In the third case
    // 3001 halves to 1500; unhalved, the prediction would be only 1801.
    const Case cases[] = {
        {"2 x 2401 - 1500 = 3302", false, 1500, 2401, true,
         "Overflow detected max 2401, last max 1500"},
        {"2 x 2400 - 1500 = 3300 is not above", false, 1500, 2400, false,
         "Current pixel max max 2400, last max 1500"},
        // With the flag set the last maximum counts half: 2 x 2401 - 1500.
        {"flag set, last maximum halved", true, 3001, 2401, true,
         "Overflow detected max 2401, last max 1500"},
        {"a set flag stays set", true, 4000, 1000, true,
         "Current pixel max max 1000, last max 2000"},
    };
    for (const Case& c : cases) {
        // Replacing the whole state keeps the cases independent, as each capture overwrites
        // lastMaximum and may set the flag.
        page.CaptureState[1] = {c.flagBefore, 1.0F, c.lastMaximum};
        CaptureChannel2(c.newMaximum);
        EXPECT_EQ(page.CaptureState[1].overflow, c.flagAfter) << c.name;
        EXPECT_EQ(page.CaptureState[1].lastMaximum, c.newMaximum) << c.name;
        EXPECT_THAT(page.DebugLog, EndsWith(std::string(c.message) + "\r\n")) << c.name;
    }
}

TEST_F(WellExtractionTest, TwentyFourPixelFramesSumFixedBlocksOnce) {
    // Block k covers rows 6k .. 6k + 5, columns 6 .. 11; within 10 of dark counts nothing.
    for (int row = 0; row < 24; ++row) {
        std::vector<std::int32_t> values(24, 500);
        // The blocks probe the edge of the band: 110 is 10 above dark and counts in full, 109 is 9
        // above and counts nothing. From row 12 the value climbs by one a row, from 103 to 114.
        for (int column = 6; column < 12; ++column)
            values[static_cast<std::size_t>(column)] = row < 6 ? 110 : row < 12 ? 109 : 91 + row;
        RouteRow(0x28, row, values);
    }
    // A single entry, unlike the doubled first value of a 12 x 12 capture.
    EXPECT_THAT(wells.Values(3, 0), ElementsAre(6 * 6 * 10.0));
    EXPECT_THAT(wells.Values(3, 1), ElementsAre(0.0));
    // Rows 12-17 read 103-108 (all within the band); rows 18-23 read 109-114: 10 to 14 count.
    EXPECT_THAT(wells.Values(3, 2), ElementsAre(0.0));
    // Row 18 reads 109 and drops out; the other five rows give 6 x 60 = 360.
    EXPECT_THAT(wells.Values(3, 3), ElementsAre(6 * (10.0 + 11 + 12 + 13 + 14)));
    EXPECT_TRUE(wells.Factors(3).empty());
    EXPECT_EQ(page.DebugLog, "");
}

} // namespace
} // namespace tavrion::testing
