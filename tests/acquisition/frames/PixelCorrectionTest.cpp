#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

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

// Trim files are read without range checks. A floating-point coefficient beyond any integer
// stops at the 32-bit limits (NaN counts as 0); the integer form is held at the 16 bits the
// flash has, and its largest values overflow the 32-bit product, which wraps round.
TEST(CorrectPixel, CoefficientsBeyondAnyCalibrationGiveDefinedValues) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        int version;
        std::function<void(TrimChip&)> trim;
        std::uint8_t hi;
        std::uint8_t lo;
        std::int32_t value;
        int status;
    };
    // 0x35, 0x50 reads 3 x 256 + 133 = 901 before its offset; a fine offset far from what the
    // coarse byte predicts takes its value instead, 0x35 x 16 + 7 = 855.
    const Case cases[] = {
        {"four coefficients, slope beyond any integer", 0, [](TrimChip& c) { c.Kb[0][0] = 1e300; },
         0x35, 0x50, 955, 5},
        {"six coefficients, slope NaN: no fine offset", 2,
         [](TrimChip& c) { c.Kb[0][0] = std::nan(""); }, 0x35, 0x50, 3 * 256 + 0x50 + 100, 0},
        {"four coefficients, offset above any integer", 0, [](TrimChip& c) { c.Fpn_hg[0] = 1e300; },
         0x35, 0x50, 0, 0},
        {"four coefficients, offset NaN", 0, [](TrimChip& c) { c.Fpn_hg[0] = std::nan(""); }, 0x35,
         0x50, 1001, 0},
        {"six coefficients, offset below any integer", 2, [](TrimChip& c) { c.Fpn_hg[0] = -1e300; },
         0x35, 0x50, Max, 0},
        {"integer form, slope beyond 16 bits", 3, [](TrimChip& c) { c.KbInt[0][0] = Max; }, 0x35,
         0x50, 1001, 0},
        {"integer form, largest correction term", 3, [](TrimChip& c) { c.KbInt[0][4] = Max; }, 0x35,
         0x10, 955, 1},
        // (300 - 3) x 513 x 36043 is beyond 32 bits.
        {"integer form, largest terms of a small coarse value", 3,
         [](TrimChip& c) { c.KbInt[0] = {Max, Max, 0, 0, Max, Max}; }, 0x03, 0xFF, 3 * 16 + 7 + 100,
         5},
        {"integer form, offset beyond 16 bits", 3, [](TrimChip& c) { c.FpnHgInt[0] = Min; }, 0x35,
         0x50, 901 + 32768 + 100, 0},
    };
    for (const Case& c : cases) {
        TrimChip chip;
        chip.Version = c.version;
        chip.KbInt[0] = {32767, 0, 32767, 0, 0, 0}; // the default row's integer form
        c.trim(chip);
        const CorrectedPixel pixel = CorrectPixel(0, c.hi, c.lo, 12, chip, false);
        EXPECT_EQ(pixel.value, c.value) << c.name;
        EXPECT_EQ(pixel.status, c.status) << c.name;
    }
}

} // namespace
} // namespace tavrion
