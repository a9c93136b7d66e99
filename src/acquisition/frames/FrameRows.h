#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "acquisition/frames/PixelFrame.h"
#include "link/Packet.h"
#include "plate/DataPositions.h"
#include "sensor/TrimSet.h"

namespace tavrion {

// The corrected frames the page keeps for the life of the program. Each row overwrites its
// place, so a frame cut short keeps older values in the rows it did not reach.
struct FrameStores {
    PixelFrame Latest{}; // the latest frame of whatever channel arrived last
    PixelRow CurrentRow{};
    std::array<PixelFrame, MaxChannels> ChannelFrames{};
    int FrameSize = 12;
    // The row the frame being received needs next: rows come in order from row 0, and one out
    // of order or missing spoils the frame (-1) until the next row 0.
    int NextRow = 0;
};

// The frame size an image reply of capture mode `kind` (the type's low nibble) sets; modes that
// name no size keep `current`.
int FrameSizeOfKind(int kind, int current);

// Why a row cannot be stored, or an empty text when it can: its channel or row number lies
// outside the frame stores, or the reply (`replyLength` bytes) ends before the row's pixels.
std::string RowProblem(int channel, int row, int frameSize, std::size_t replyLength);

// Corrects the `frameSize` pixels of `reply` with `chip` (every value 0 without one) and stores
// them as row `row` of the current row, the latest frame and the channel's frame. The row must
// have passed RowProblem.
void StoreRow(FrameStores& stores, const ReplyBuffer& reply, int channel, int row,
              const TrimChip* chip, bool lowGain);

// True when every row of the frame being received arrived, in order, up to its last.
bool FrameWhole(const FrameStores& stores);

// The row's line of the pixel output and the data file ("\r\n" ended): a "Chip#" header before
// row 0 (after an empty line for channel 1), the values each followed by a space, then a space
// and the row number.
std::string FormatRowLine(int channel, int row, std::span<const std::int32_t> values);

} // namespace tavrion
