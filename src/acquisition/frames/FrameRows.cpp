/*
 * Turns an image reply into one row of corrected pixels, keeps that row in three places and
 * formats it as text. RowProblem has to pass first, because StoreRow uses the channel and row
 * directly as array indexes. StoreRow also advances NextRow, which FrameWhole compares with the
 * frame size to tell whether the rows came in order.
 */
#include "acquisition/frames/FrameRows.h"

#include <charconv>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "acquisition/frames/PixelCorrection.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

constexpr std::size_t FirstPixelOffset = 6; // fine byte of pixel k at 6 + 2k, coarse at 7 + 2k

void AppendNumber(std::string& text, std::int32_t value) {
    // digits10 is 9 for this type, so the buffer holds 11 characters, exactly the length of
    // -2147483648. to_chars writes no terminating zero, so none is counted.
    char digits[1 + std::numeric_limits<std::int32_t>::digits10 + 1]; // sign and every digit
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
    if (error != std::errc())
        throw std::length_error("pixel value does not fit its text buffer");
    text.append(digits, end);
}

} // namespace

int FrameSizeOfKind(int kind, int current) {
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 12:
        return 12;
    case 7:
    case 8:
    case 11:
        return 24;
    default:
        return current;
    }
}

std::string RowProblem(int channel, int row, int frameSize, std::size_t replyLength) {
    if (channel < 1 || channel > MaxChannels)
        return Format("Image row %d ignored: no channel %d", row, channel);
    // The limit is the 24 rows the stores have room for, whatever frameSize is.
    if (row >= FrameWidth)
        return Format("Image row %d ignored: a frame has %d rows", row, FrameWidth);
    // A 12-pixel row needs 6 + 2 * 12 = 30 bytes, a 24-pixel row 54.
    const std::size_t needed = FirstPixelOffset + 2 * static_cast<std::size_t>(frameSize);
    if (replyLength < needed)
        return Format("Image row %d ignored: the reply ends after %d of %d bytes", row,
                      static_cast<int>(replyLength), static_cast<int>(needed));
    return {};
}

void StoreRow(FrameStores& stores, const ReplyBuffer& reply, int channel, int row,
              const TrimChip* chip, bool lowGain) {
    // Row 0 restarts the count whatever came before. With NextRow at 3, row 3 moves it to 4, but
    // row 5 or a repeated row 2 sets -1, which no later row number matches.
    stores.NextRow = row == 0 || row == stores.NextRow ? row + 1 : -1;
    const auto r = static_cast<std::size_t>(row);
    PixelRow& channelRow = stores.ChannelFrames[static_cast<std::size_t>(channel - 1)][r];
    for (int k = 0; k < stores.FrameSize; ++k) {
        const auto at = FirstPixelOffset + 2 * static_cast<std::size_t>(k);
        // CorrectPixel takes the coarse byte before the fine one, the reverse of their order in
        // the reply.
        const std::int32_t value = chip ? CorrectPixel(k, reply.Bytes[at + 1], reply.Bytes[at],
                                                       stores.FrameSize, *chip, lowGain)
                                              .value
                                        : 0;
        const auto column = static_cast<std::size_t>(k);
        stores.CurrentRow[column] = value;
        stores.Latest[r][column] = value;
        channelRow[column] = value;
    }
}

bool FrameWhole(const FrameStores& stores) {
    // Row 11 of an unbroken 12 x 12 frame leaves NextRow at 12. The answer holds only until the
    // next row is stored, since a new row 0 sets NextRow back to 1.
    return stores.NextRow == stores.FrameSize;
}

std::string FormatRowLine(int channel, int row, std::span<const std::int32_t> values) {
    std::string line;
    line.reserve(16 + 6 * values.size());
    if (row == 0) {
        if (channel == 1)
            line += "\r\n";
        line += "Chip#";
        AppendNumber(line, channel);
        line += "\r\n";
    }
    for (const std::int32_t value : values) {
        AppendNumber(line, value);
        line += ' ';
    }
    // The last value already ended in a space, so two spaces set the row number apart: values 5
    // and 7 in row 3 give "5 7  3".
    line += ' ';
    AppendNumber(line, row);
    line += "\r\n";
    return line;
}

} // namespace tavrion
