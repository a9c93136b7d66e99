#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "acquisition/frames/PixelCorrection.h"

namespace {

// Takes values from the front of the input; once it runs out every value is 0.
class InputReader {
  public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return size_ == 0; }

    template <typename T> T Take() {
        T value{};
        const std::size_t n = sizeof(T) < size_ ? sizeof(T) : size_;
        if (n == 0)
            return value; // an empty input may come without any bytes behind it
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }

    // Any bit pattern (NaN, infinities, huge) or a value of the size real trims hold.
    double Coefficient() {
        if (Take<std::uint8_t>() & 1)
            return Take<double>();
        return Take<std::int16_t>() / 128.0;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// One column's calibration, arbitrary, in every column of the chip.
tavrion::TrimChip ArbitraryChip(InputReader& in) {
    constexpr std::int32_t Versions[] = {0, 2, 3};
    tavrion::TrimChip chip;
    chip.Version = Versions[in.Take<std::uint8_t>() % 3];
    std::array<double, tavrion::KbCoefficients> kb{};
    std::array<int, tavrion::KbCoefficients> kbInt{};
    for (std::size_t i = 0; i < tavrion::KbCoefficients; ++i) {
        kb[i] = in.Coefficient();
        kbInt[i] = in.Take<std::int32_t>();
    }
    chip.Kb.fill(kb);
    chip.KbInt.fill(kbInt);
    chip.Fpn_lg.fill(in.Coefficient());
    chip.Fpn_hg.fill(in.Coefficient());
    chip.FpnLgInt.fill(in.Take<std::int32_t>());
    chip.FpnHgInt.fill(in.Take<std::int32_t>());
    return chip;
}

} // namespace

// Trim files are read without range checks and flash can hold any bytes: every coefficient
// with every pixel pair must give a defined, non-negative value and a known status.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    const tavrion::TrimChip chip = ArbitraryChip(in);
    do {
        const auto where = in.Take<std::uint8_t>();
        const int frameSize = where & 0x80 ? 24 : 12;
        const bool lowGain = (where & 0x40) != 0;
        const auto hi = in.Take<std::uint8_t>();
        const auto lo = in.Take<std::uint8_t>();
        const tavrion::CorrectedPixel pixel =
            tavrion::CorrectPixel(where & 0x1F, hi, lo, frameSize, chip, lowGain);
        if (pixel.value < 0 || pixel.status < 0 || pixel.status > 8)
            std::abort();
    } while (!in.Empty());
    return 0;
}
