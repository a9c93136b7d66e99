#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "acquisition/frames/PixelFrame.h"
#include "plate/DataPositions.h"
#include "plate/WellSeries.h"

namespace tavrion {

// Reads the body of a channel block into a frame: row lines of 12 or 24 values, each ended by
// its row number, which puts the rows back in step after a missing line. Rows the block does
// not reach keep what the frame held.
class FrameBlockParser {
  public:
    explicit FrameBlockParser(PixelFrame& frame) : frame_(frame) {}

    // A body line whose first character is a digit. Line breaks are "\r", "?" and the line's
    // start; numbers are runs of digits (beyond the 32-bit range they read as its largest
    // value); everything else is dropped.
    void FeedLine(std::string_view line);

    // No number was fed: a header without rows.
    bool Empty() const { return !fed_; }
    // Every row of a 12 x 12 or a 24 x 24 frame came in a whole line of its own (its values
    // and its row number), as a capture writes them; anything less is a block cut short.
    bool Complete() const;

  private:
    using Rows = std::bitset<FrameWidth>;

    void LineBreak();
    void Number(std::int32_t value);
    // The frame width whose whole row the current line holds, 0 when it holds none.
    int WholeRowWidth() const;
    // The rows of that width filled by whole lines, the current one included.
    Rows WholeRows(int width) const;

    PixelFrame& frame_;
    int row_ = -1;
    int column_ = 0;
    std::int32_t last_ = 0;
    bool fed_ = false;
    int numbersInLine_ = 0;
    Rows narrowRows_;
    Rows wideRows_;
};

// The capture's integration-time factor that pixel (11, 11) carries, if it carries one.
std::optional<double> CarriedFactor(const PixelFrame& frame);
// The capture's temperature that pixel (10, 11) carries, if it carries one.
std::optional<double> CarriedTemperature(const PixelFrame& frame);
// The carried temperature; when there is none, 60 degC rising by 0.3 with each entry the list
// already holds.
double LoadedTemperature(const PixelFrame& frame, std::size_t entriesBefore);

// What a loaded channel block (channel 1-4) adds to the well series: each well's value by the
// 12 x 12 rule, the block's factor and its temperature, each list's first entry twice.
void AppendLoadedCapture(const PixelFrame& frame, int channel, double factor,
                         const DataPositions& positions, int nWells, WellSeries& wells);

} // namespace tavrion
