#include "acquisition/frames/PixelCorrection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/SaturatingArithmetic.h"

namespace tavrion {

namespace {

constexpr int DarkLevel = 100;

// The coarse byte compressed above 128, as the sensor's fine response flattens there.
int CompressedCoarse(int hi) {
    return hi <= 128 ? hi : (hi - 128) / 2 + 128;
}

// Six floating-point coefficients.
int FineOffsetSixCoefficients(const std::array<double, KbCoefficients>& k, int hi, int lo) {
    const double m = k[4] * 0.0033;
    double l = k[4];
    double u = 0;
    double t = 0;
    if (hi < 16) {
        u = k[5] * 0.5 + k[1];
        t = k[0];
        l = k[4] + k[5] * 0.1;
    } else if (hi < 128) {
        u = k[1];
        t = k[0];
    } else {
        u = k[3];
        t = k[2];
    }
    const double v = hi * t + u;
    const double b = std::trunc(v) + lo;
    return SaturatingTruncate((l - CompressedCoarse(hi) * m) * (b - 128.0) / 12.0 + v);
}

// The flash holds the integer form in 16 bits; a value beyond them is held at their limits.
std::int32_t FlashWord(int value) {
    return std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
                           std::numeric_limits<std::int16_t>::max());
}

// The instrument's 32-bit product, which wraps round when a large correction term overflows it.
std::int32_t WrappingMultiply(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The integer form the instrument's flash holds.
int FineOffsetInteger(const std::array<int, KbCoefficients>& row, int hi, int lo) {
    std::array<std::int32_t, KbCoefficients> k{};
    std::transform(row.begin(), row.end(), k.begin(), FlashWord);
    std::int32_t j4 = k[4];
    std::int32_t s = 0;
    std::int32_t o = 0;
    if (hi < 16) {
        s = k[0];
        o = k[5] / 2 + k[1];
        j4 = k[4] + k[5] / 10;
    } else if (hi < 128) {
        s = k[0];
        o = k[1];
    } else {
        s = k[2];
        o = k[3];
    }
    const std::int32_t r = (s * hi) / 32767 + o / 128;
    const std::int32_t t =
        WrappingMultiply((300 - CompressedCoarse(hi)) * (lo + r - 128), j4) / 460800;
    return r + t;
}

// Four floating-point coefficients, the form of older trim files.
int FineOffsetFourCoefficients(const std::array<double, KbCoefficients>& k, int hi, int lo) {
    double v = k[0] * hi + k[1];
    if (hi >= 128)
        v += k[3];
    return SaturatingTruncate(((std::trunc(v) + lo) - 127.0) * k[2] * (1.0 - hi / 400.0) * 0.0625 +
                              v);
}

// 0 when the fine reading agrees with what the coarse byte predicts, else the rule that failed.
int Status(int d1, int d2) {
    if (d1 > 275)
        return 1;
    if (d1 > 255 && d2 > 28)
        return 2;
    if (d1 > 191 && d2 > 52)
        return 3;
    if (d2 > 96)
        return 4;
    if (d1 < -20)
        return 5;
    if (d1 < 0 && d2 < -28)
        return 6;
    if (d1 < 64 && d2 < -52)
        return 7;
    if (d2 < -96)
        return 8;
    return 0;
}

} // namespace

CorrectedPixel CorrectPixel(int k, std::uint8_t hi, std::uint8_t lo, int frameSize,
                            const TrimChip& chip, bool lowGain) {
    const auto c =
        static_cast<std::size_t>(std::clamp(frameSize == 12 ? k : k >> 1, 0, TrimColumns - 1));
    int fine = 0;
    int offset = 0;
    if (chip.Version == 3) {
        fine = FineOffsetInteger(chip.KbInt[c], hi, lo);
        offset = FlashWord(lowGain ? chip.FpnLgInt[c] : chip.FpnHgInt[c]);
    } else {
        fine = chip.Version == 2 ? FineOffsetSixCoefficients(chip.Kb[c], hi, lo)
                                 : FineOffsetFourCoefficients(chip.Kb[c], hi, lo);
        offset = SaturatingTruncate(lowGain ? chip.Fpn_lg[c] : chip.Fpn_hg[c]);
    }
    const int fineValue = std::clamp(SaturatingAdd(lo, fine), 0, 255);
    const int predicted = (hi & 0x0F) * 16 + 7;
    CorrectedPixel pixel;
    pixel.status = Status(SaturatingSubtract(predicted, fine), predicted - fineValue);
    const int value = pixel.status == 0 ? (hi >> 4) * 256 + fineValue : hi * 16 + 7;
    pixel.value = std::max(SaturatingAdd(SaturatingSubtract(value, offset), DarkLevel), 0);
    return pixel;
}

} // namespace tavrion
