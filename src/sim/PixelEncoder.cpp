/*
 * Inverts the pixel correction by trying every byte pair. Encode looks a wanted value up in its
 * position's table, which TableFor builds on first use. BuildTable takes the readings SteadyValues
 * found with the chip's own trim, kept only where Steady confirms them against the neighbour
 * trims, and fills the gaps between them. Trim, gain and frame size are fixed at construction, so
 * a table once built stays valid.
 */
#include "sim/PixelEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "acquisition/frames/PixelCorrection.h"

namespace tavrion::sim {

namespace {

constexpr int SteadyCounts = 2; // how far the fine offset may move

// The chip's trim with the fine offset of every column moved by `counts`, in the trim's form.
TrimChip WithFineOffsetMoved(TrimChip chip, int counts) {
    for (std::size_t c = 0; c < TrimColumns; ++c) {
        if (chip.Version == 3) {
            // The integer form holds scaled coefficients, so a move of one count is one whole
            // KbScales step.
            chip.KbInt[c][1] += counts * static_cast<int>(KbScales[1]);
            chip.KbInt[c][3] += counts * static_cast<int>(KbScales[3]);
            continue;
        }
        chip.Kb[c][1] += counts;
        // Above 127 the six-coefficient form takes the alternate offset instead of the primary
        // one; the four-coefficient form adds it.
        if (chip.Version == 2)
            chip.Kb[c][3] += counts;
    }
    return chip;
}

std::vector<TrimChip> Neighbours(const TrimChip& chip) {
    std::vector<TrimChip> neighbours;
    // Gives four trims, moved by -2, -1, 1 and 2; the unmoved one is the chip itself.
    for (int counts = -SteadyCounts; counts <= SteadyCounts; ++counts)
        if (counts != 0)
            neighbours.push_back(WithFineOffsetMoved(chip, counts));
    return neighbours;
}

} // namespace

PixelEncoder::PixelEncoder(const TrimChip& chip, bool lowGain, int frameSize)
    : chip_(chip), neighbours_(Neighbours(chip)), lowGain_(lowGain), frameSize_(frameSize),
      tables_(static_cast<std::size_t>(std::max(frameSize, 0))) {}

PixelBytes PixelEncoder::Encode(int k, int wanted) {
    const Table& table = TableFor(std::clamp(k, 0, frameSize_ - 1));
    // A negative wanted value takes the first entry, and one beyond the largest steady value takes
    // the last.
    return table[static_cast<std::size_t>(
        std::clamp(wanted, 0, static_cast<int>(table.size()) - 1))];
}

std::int32_t PixelEncoder::Reads(int k, int wanted) {
    const PixelBytes bytes = Encode(k, wanted);
    return CorrectPixel(k, bytes.hi, bytes.lo, frameSize_, chip_, lowGain_).value;
}

const PixelEncoder::Table& PixelEncoder::TableFor(int k) {
    Table& table = tables_[static_cast<std::size_t>(k)];
    // An empty table marks a position not yet worked out.
    if (table.empty())
        table = BuildTable(k);
    return table;
}

bool PixelEncoder::Steady(int k, PixelBytes bytes, std::int32_t value) const {
    return std::all_of(neighbours_.begin(), neighbours_.end(), [&](const TrimChip& neighbour) {
        const std::int32_t moved =
            CorrectPixel(k, bytes.hi, bytes.lo, frameSize_, neighbour, lowGain_).value;
        // Allows one count beyond the largest move: a pair reading 500 may read 497 to 503 under
        // each neighbour.
        return std::abs(moved - value) <= SteadyCounts + 1;
    });
}

// Every value a pixel position reads steadily, with one pair that reads it, fine readings first.
std::vector<std::optional<PixelEncoder::Reading>> PixelEncoder::SteadyValues(int k) const {
    std::vector<std::optional<Reading>> reachable;
    for (int hi = 0; hi <= 0xFF; ++hi) {
        for (int lo = 0; lo <= 0xFF; ++lo) {
            const PixelBytes bytes{static_cast<std::uint8_t>(hi), static_cast<std::uint8_t>(lo)};
            const CorrectedPixel pixel =
                CorrectPixel(k, bytes.hi, bytes.lo, frameSize_, chip_, lowGain_);
            const bool fine = pixel.status == 0;
            const auto value = static_cast<std::size_t>(pixel.value);
            // A fine reading may replace a coarse one, but otherwise the first pair found stays.
            // Testing this first spares the four corrections Steady makes.
            if (value < reachable.size() && reachable[value] && (reachable[value]->fine || !fine))
                continue;
            if (!Steady(k, bytes, pixel.value))
                continue;
            if (value >= reachable.size())
                reachable.resize(value + 1);
            reachable[value] = Reading{bytes, fine};
        }
    }
    return reachable;
}

// Each value takes the pair of the nearest steady value, the lower one on a tie.
PixelEncoder::Table PixelEncoder::BuildTable(int k) const {
    const auto reachable = SteadyValues(k);
    const std::size_t size = reachable.size();
    std::vector<std::optional<std::size_t>> below(size);
    std::vector<std::optional<std::size_t>> above(size);
    for (std::size_t v = 0; v < size; ++v)
        below[v] = reachable[v] ? std::optional(v) : (v > 0 ? below[v - 1] : std::nullopt);
    // The list grows only to store a steady value, so its last element is set and above exists for
    // every v; below is missing under the lowest steady value.
    for (std::size_t v = size; v-- > 0;)
        above[v] = reachable[v] ? std::optional(v) : (v + 1 < size ? above[v + 1] : std::nullopt);
    Table table(size);
    for (std::size_t v = 0; v < size; ++v) {
        // With steady values 10 and 14, 12 is a tie and takes 10, while 13 takes 14.
        const bool takeBelow = below[v] && (!above[v] || v - *below[v] <= *above[v] - v);
        table[v] = reachable[takeBelow ? *below[v] : *above[v]]->bytes;
    }
    return table;
}

} // namespace tavrion::sim
