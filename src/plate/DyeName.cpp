/*
 * Turns a channel index 0-3 into its fixed dye name; other indexes throw std::out_of_range.
 */
#include "plate/DyeName.h"

#include <array>
#include <cstddef>

namespace tavrion {

const char* DyeName(int channel) {
    static constexpr std::array<const char*, 4> names{"FAM", "HEX", "ROX", "CY5"};
    return names.at(static_cast<std::size_t>(channel));
}

} // namespace tavrion
