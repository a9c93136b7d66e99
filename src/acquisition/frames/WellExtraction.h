#pragma once

#include <array>
#include <string>
#include <vector>

#include "acquisition/capture/ChannelCaptureState.h"
#include "acquisition/frames/PixelFrame.h"
#include "plate/DataPositions.h"
#include "plate/WellSeries.h"

namespace tavrion {

// Above this predicted maximum the channel's next frame is taken to saturate.
inline constexpr int OverflowLimit = 3300;

// A 12 x 12 frame of `channel`: appends each well's value (first value of a run twice) and the
// page factor to `series`, predicts the channel's next maximum from the last two and sets the
// overflow flag above the limit. Returns the debug log's message.
std::string ExtractWells12(const PixelFrame& frame,
                           const std::array<std::vector<Cell>, MaxWells>& channelCells, int nWells,
                           int channel, ChannelCaptureState& state, WellSeries& series);

// A 24 x 24 frame of `channel`: four wells from fixed blocks of 6 x 6 pixels (rows 6k .. 6k + 5,
// columns 6 .. 11), pixels within 10 of dark counting 0; each value appended once.
void ExtractWells24(const PixelFrame& frame, int channel, WellSeries& series);

} // namespace tavrion
