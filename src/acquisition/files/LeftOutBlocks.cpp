/*
 * Counts left-out blocks and words the tally in the singular or plural.
 */
#include "acquisition/files/LeftOutBlocks.h"

namespace tavrion {

void LeftOutBlocks::Add(std::uint64_t headerLine) {
    // Clear resets only the count, so a zero count marks the stored line as stale.
    if (count_ == 0)
        firstLine_ = headerLine;
    ++count_;
}

std::string LeftOutBlocks::Describe() const {
    const std::string line = std::to_string(firstLine_);
    if (count_ == 0)
        return {};
    if (count_ == 1)
        return "a channel block " + why_ + " was left out (line " + line + ")";
    return std::to_string(count_) + " channel blocks " + why_ +
           " were left out (the first at line " + line + ")";
}

} // namespace tavrion
