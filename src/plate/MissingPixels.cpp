/*
 * Counts the wells without a cell among the first nWells of one channel and words that count for a
 * message.
 */
#include "plate/MissingPixels.h"

#include <algorithm>

#include "common/TextFormat.h"
#include "plate/DyeName.h"

namespace tavrion {

std::string MissingPixelsProblem(const DataPositions& table, int channelIndex, int nWells) {
    // An index outside 0-3 also gives the empty text.
    if (channelIndex < 0 || channelIndex >= MaxChannels)
        return {};
    const auto& cells = table.cells[static_cast<std::size_t>(channelIndex)];
    // Keeps the iterator range inside the array: 20 counts as 16, and -1 as 0.
    const int wells = std::clamp(nWells, 0, MaxWells);
    const auto empty = std::count_if(cells.begin(), cells.begin() + wells,
                                     [](const std::vector<Cell>& well) { return well.empty(); });
    if (empty == 0)
        return {};
    return Format("gives no pixel to %d of the %d wells of %s, so their values would be empty",
                  static_cast<int>(empty), wells, DyeName(channelIndex));
}

} // namespace tavrion
