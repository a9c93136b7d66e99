/*
 * Collects decimal byte values from text lines into one list that grows from line to line, then
 * lays that list out as flash pages and decodes the pages into a data-position table. Install
 * works on whatever has been fed so far, so the FeedLine calls come first.
 */
#include "acquisition/files/PositionBlock.h"

#include "sensor/FlashImage.h"

namespace tavrion {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

void PositionBlockParser::FeedLine(std::string_view line) {
    bool counts = true; // the line's start counts as a separator
    unsigned value = 0;
    bool inValue = false;
    for (const char c : line) {
        // A number can open only at the line's start or after a space: "12,34 5" gives 12 and 5,
        // and 34 is passed over.
        if (IsDigit(c) && (inValue || counts)) {
            // Only the low 8 bits are kept, so they are all the number needs.
            value = (value * 10 + static_cast<unsigned>(c - '0')) & 0xFF;
            inValue = true;
        } else if (inValue) {
            Add(static_cast<std::uint8_t>(value));
            value = 0;
            inValue = false;
        }
        counts = c == ' ';
    }
    if (inValue)
        Add(static_cast<std::uint8_t>(value));
}

void PositionBlockParser::Add(std::uint8_t value) {
    if (values_.size() < MaxValues)
        values_.push_back(value);
    else
        surplus_ = true;
}

std::vector<std::string> PositionBlockParser::Install(DataPositions& table) const {
    PageBuffer pages;
    // The + 1 covers a partly filled last page and still gives one page when no value was fed.
    const auto split = SplitPages(values_, values_.size() / FlashPageDataSize + 1);
    for (std::size_t i = 0; i < split.size(); ++i)
        pages.Store(i, split[i]);
    return DecodePositionImage(pages, table);
}

} // namespace tavrion
