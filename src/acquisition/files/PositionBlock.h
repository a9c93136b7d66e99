#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plate/DataPositions.h"

namespace tavrion {

// A data-position block: lines of decimal byte values that, in order, form the start of the
// instrument's position image.
class PositionBlockParser {
  public:
    static constexpr std::size_t MaxValues = 500;

    // A body line whose first character is a digit. A value is a run of digits at the line's
    // start or after a space; its low 8 bits count. Values beyond MaxValues are not kept.
    void FeedLine(std::string_view line);
    bool HasSurplus() const { return surplus_; }
    const std::vector<std::uint8_t>& Values() const { return values_; }

    // Rebuilds the table from the image the values start (the rest of it zero). Returns what
    // was left out.
    std::vector<std::string> Install(DataPositions& table) const;

  private:
    void Add(std::uint8_t value);

    std::vector<std::uint8_t> values_;
    bool surplus_ = false;
};

} // namespace tavrion
