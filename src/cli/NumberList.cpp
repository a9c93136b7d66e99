/*
 * Parses number lists and image sizes given as text. Regular expressions settle the form first, so
 * the conversions to int see digits alone, and the limits are checked afterwards.
 */
#include "cli/NumberList.h"

#include <regex>

namespace tavrion {

namespace {

// A few digits at most, so that stoi never overflows.
const std::regex Item("([0-9]{1,4})(?:-([0-9]{1,4}))?");
const std::regex Size("([0-9]{1,5})x([0-9]{1,5})");
// Far beyond any screen; a larger image would only exhaust memory.
constexpr int LargestSide = 10000;

} // namespace

std::optional<std::vector<int>> ParseNumberList(const std::string& text, int lowest, int highest) {
    std::vector<int> numbers;
    std::size_t start = 0;
    for (;;) {
        // The last item has no comma after it: find gives npos, which min turns into the end of
        // the text.
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::smatch match;
        const std::string item = text.substr(start, end - start);
        // An empty item does not match, so "", "1," and "1,,3" are refused.
        if (!std::regex_match(item, match, Item))
            return std::nullopt;
        const int first = std::stoi(match[1]);
        const int last = match[2].matched ? std::stoi(match[2]) : first;
        if (first < lowest || last > highest || first > last)
            return std::nullopt;
        // Numbers stay in the order given and repeats are kept: "5-7,6" gives 5, 6, 7, 6.
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
        if (end == text.size())
            return numbers;
        start = end + 1;
    }
}

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    std::smatch match;
    if (!std::regex_match(text, match, Size))
        return std::nullopt;
    const int width = std::stoi(match[1]);
    const int height = std::stoi(match[2]);
    // The pattern lets through 0 and up to 99999, so both sides still need their limits checked.
    if (width < 1 || height < 1 || width > LargestSide || height > LargestSide)
        return std::nullopt;
    return std::pair{width, height};
}

} // namespace tavrion
