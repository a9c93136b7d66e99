#include "sim/PixelEncoder.h"

#include <algorithm>
#include <optional>

#include "acquisition/frames/PixelCorrection.h"

namespace tavrion::sim {

namespace {

struct Reading {
    PixelBytes bytes;
    bool fine = false; // the fine byte was believed
};

// Every value a pixel position can read, with one pair that reads it, fine readings first.
std::vector<std::optional<Reading>> ReachableValues(int k, int frameSize, const TrimChip& chip,
                                                    bool lowGain) {
    std::vector<std::optional<Reading>> reachable;
    for (int hi = 0; hi <= 0xFF; ++hi) {
        for (int lo = 0; lo <= 0xFF; ++lo) {
            const PixelBytes bytes{static_cast<std::uint8_t>(hi), static_cast<std::uint8_t>(lo)};
            const CorrectedPixel pixel =
                CorrectPixel(k, bytes.hi, bytes.lo, frameSize, chip, lowGain);
            const auto value = static_cast<std::size_t>(pixel.value);
            if (value >= reachable.size())
                reachable.resize(value + 1);
            const bool fine = pixel.status == 0;
            if (!reachable[value] || (fine && !reachable[value]->fine))
                reachable[value] = Reading{bytes, fine};
        }
    }
    return reachable;
}

} // namespace

PixelEncoder::PixelEncoder(const TrimChip& chip, bool lowGain, int frameSize)
    : chip_(chip), lowGain_(lowGain), frameSize_(frameSize),
      tables_(static_cast<std::size_t>(std::max(frameSize, 0))) {}

PixelBytes PixelEncoder::Encode(int k, int wanted) {
    const Table& table = TableFor(std::clamp(k, 0, frameSize_ - 1));
    return table[static_cast<std::size_t>(
        std::clamp(wanted, 0, static_cast<int>(table.size()) - 1))];
}

const PixelEncoder::Table& PixelEncoder::TableFor(int k) {
    Table& table = tables_[static_cast<std::size_t>(k)];
    if (table.empty())
        table = BuildTable(k);
    return table;
}

// Each value takes the pair of the nearest reachable value, the lower one on a tie.
PixelEncoder::Table PixelEncoder::BuildTable(int k) const {
    const auto reachable = ReachableValues(k, frameSize_, chip_, lowGain_);
    const std::size_t size = reachable.size();
    std::vector<std::optional<std::size_t>> below(size);
    std::vector<std::optional<std::size_t>> above(size);
    for (std::size_t v = 0; v < size; ++v)
        below[v] = reachable[v] ? std::optional(v) : (v > 0 ? below[v - 1] : std::nullopt);
    for (std::size_t v = size; v-- > 0;)
        above[v] = reachable[v] ? std::optional(v) : (v + 1 < size ? above[v + 1] : std::nullopt);
    Table table(size);
    for (std::size_t v = 0; v < size; ++v) {
        const bool takeBelow = below[v] && (!above[v] || v - *below[v] <= *above[v] - v);
        table[v] = reachable[takeBelow ? *below[v] : *above[v]]->bytes;
    }
    return table;
}

} // namespace tavrion::sim
