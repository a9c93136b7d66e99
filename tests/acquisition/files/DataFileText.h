#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "acquisition/frames/PixelFrame.h"

namespace tavrion::testing {

// The lines a 12 x 12 frame leaves in a data file: the header (after an empty line for
// channel 1), then each row's values followed by a space, another space and the row number.
inline std::string FrameBlockText(int channel, const PixelFrame& frame) {
    std::string text = channel == 1 ? "\r\n" : "";
    text += "Chip#" + std::to_string(channel) + "\r\n";
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 12; ++column)
            text += std::to_string(
                        frame[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]) +
                    " ";
        text += " " + std::to_string(row) + "\r\n";
    }
    return text;
}

// A dark frame (every pixel 100) with a few pixels set.
struct PixelValue {
    int row;
    int column;
    std::int32_t value;
};
inline PixelFrame DarkFrameWith(std::initializer_list<PixelValue> pixels) {
    PixelFrame frame{};
    for (auto& row : frame)
        row.fill(100);
    for (const PixelValue& p : pixels)
        frame[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.column)] = p.value;
    return frame;
}

} // namespace tavrion::testing
