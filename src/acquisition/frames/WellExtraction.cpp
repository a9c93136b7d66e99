/*
 * Turns one channel's frame into well values appended to a WellSeries. The 12 x 12 path sums the
 * cells listed for each well and carries the frame's maximum to the next call in the channel's
 * state, to predict overflow. The 24 x 24 path sums fixed blocks and keeps no state.
 */
#include "acquisition/frames/WellExtraction.h"

#include <algorithm>
#include <cstdlib>

#include "acquisition/wells/WellSums.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

constexpr std::int32_t DarkLevel = 100;
constexpr int BlockWells = 4;
constexpr int BlockSize = 6;
constexpr int BlockFirstColumn = 6;
constexpr std::int32_t NoiseBand = 10;

double BlockSum(const PixelFrame& frame, int block) {
    double sum = 0.0;
    for (int y = block * BlockSize; y < (block + 1) * BlockSize; ++y)
        for (int x = BlockFirstColumn; x < BlockFirstColumn + BlockSize; ++x) {
            const std::int32_t signal =
                frame[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] - DarkLevel;
            // The band's edge counts: a pixel of 109 or 91 adds nothing, while 110 adds 10 and 90
            // adds -10.
            if (std::abs(signal) >= NoiseBand)
                sum += signal;
        }
    return sum;
}

} // namespace

std::string ExtractWells12(const PixelFrame& frame,
                           const std::array<std::vector<Cell>, MaxWells>& channelCells, int nWells,
                           int channel, ChannelCaptureState& state, WellSeries& series) {
    int last = state.lastMaximum;
    // While the overflow flag stands, the earlier maximum enters the prediction at half its size,
    // so 3001 counts as 1500. This function sets the flag but does not clear it.
    if (state.overflow)
        last = static_cast<int>(last * 0.5);
    const WellSumResult wells = SumWells(frame, channelCells, nWells, DarkLevel);
    for (int w = 0; w < std::clamp(nWells, 0, MaxWells); ++w)
        series.AppendValue(channel, w, wells.sums[static_cast<std::size_t>(w)]);
    series.AppendFactor(channel, state.pageFactor);
    state.lastMaximum = wells.maximum;
    // The prediction extends the last change in a straight line: 2400 after 1400 gives 4800 - 1400
    // = 3400, over the limit, while 2400 after 1600 gives 3200.
    if (2 * wells.maximum - last > OverflowLimit) {
        state.overflow = true;
        return Format("Overflow detected max %d, last max %d", wells.maximum, last);
    }
    return Format("Current pixel max max %d, last max %d", wells.maximum, last);
}

void ExtractWells24(const PixelFrame& frame, int channel, WellSeries& series) {
    for (int block = 0; block < BlockWells; ++block)
        series.Values(channel, block).push_back(BlockSum(frame, block));
}

} // namespace tavrion
