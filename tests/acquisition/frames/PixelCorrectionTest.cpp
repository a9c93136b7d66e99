#include <gtest/gtest.h>

#include "acquisition/frames/PixelCorrection.h"

namespace tavrion {
namespace {

// One Kb row in its three forms, offset 5.6 (6 in the integer form), in every trim column.
TrimChip Chip(int version) {
    TrimChip chip;
    chip.Version = version;
    for (auto& row : chip.Kb)
        row = {1.0, 2.0, 0.5, -1.0, 0.8, 4.0};
    for (auto& row : chip.KbInt)
        row = {32767, 256, 16384, -128, 102, 512};
    chip.Fpn_hg.fill(5.6);
    chip.Fpn_lg.fill(5.6);
    chip.FpnHgInt.fill(6);
    chip.FpnLgInt.fill(6);
    return chip;
}

TEST(CorrectPixel, TheThreeTrimForms) {
    struct Case {
        const char* name;
        int version;
        std::uint8_t hi;
        std::uint8_t lo;
        std::int32_t value;
        int status;
    };
    const Case cases[] = {
        {"four coefficients, fine reading", 0, 0x35, 0x50, 998, 0},
        {"six coefficients, fine reading", 2, 0x35, 0x50, 998, 0},
        {"integer form, fine reading", 3, 0x35, 0x50, 997, 0},
        // A fine byte far below the coarse prediction: the coarse value 135, less 5, plus 100.
        {"four coefficients, coarse taken", 0, 0x08, 0x10, 230, 4},
        {"six coefficients, coarse taken", 2, 0x08, 0x10, 230, 4},
        {"integer form, coarse taken", 3, 0x08, 0x10, 229, 4},
        {"four coefficients, fine far above", 0, 0x35, 0xF0, 950, 7},
        {"six coefficients, fine far above", 2, 0x35, 0xF0, 950, 7},
    };
    for (const Case& c : cases) {
        const CorrectedPixel pixel = CorrectPixel(0, c.hi, c.lo, 12, Chip(c.version), false);
        EXPECT_EQ(pixel.value, c.value) << c.name;
        EXPECT_EQ(pixel.status, c.status) << c.name;
    }
}

TEST(CorrectPixel, DefaultTrimGivesTheCoarseAndFineBytesBack) {
    const CorrectedPixel pixel = CorrectPixel(0, 0x35, 0x50, 12, TrimChip{}, true);
    EXPECT_EQ(pixel.value, 1001); // 3 x 256 + 133, plus the dark level
    EXPECT_EQ(pixel.status, 0);
}

TEST(CorrectPixel, DarkLevelAndFloor) {
    TrimChip chip;
    chip.Fpn_hg.fill(901);
    EXPECT_EQ(CorrectPixel(0, 0x35, 0x50, 12, chip, false).value, 100);
    chip.Fpn_hg.fill(2000);
    EXPECT_EQ(CorrectPixel(0, 0x35, 0x50, 12, chip, false).value, 0);
}

TEST(CorrectPixel, GainSelectsTheOffsetsAndWideRowsShareTrimColumns) {
    TrimChip chip;
    chip.Fpn_lg[3] = 10;
    chip.Fpn_hg[3] = 20;
    EXPECT_EQ(CorrectPixel(6, 0x35, 0x50, 24, chip, true).value, 991);
    EXPECT_EQ(CorrectPixel(7, 0x35, 0x50, 24, chip, false).value, 981);
    EXPECT_EQ(CorrectPixel(3, 0x35, 0x50, 12, chip, true).value, 991);
    EXPECT_EQ(CorrectPixel(6, 0x35, 0x50, 12, chip, true).value, 1001);
}

} // namespace
} // namespace tavrion
