#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "acquisition/files/FluorescenceDataReader.h"

namespace {

// A table with cells in every well, so that any frame feeds the well sums.
tavrion::DataPositions PositionsWithCells() {
    tavrion::DataPositions positions;
    for (std::size_t c = 0; c < tavrion::MaxChannels; ++c)
        for (std::size_t w = 0; w < tavrion::MaxWells; ++w)
            positions.cells[c][w] = {{static_cast<std::uint8_t>(w % 12), 11}, {23, 23}};
    return positions;
}

void ReadInSteps(const std::string& text) {
    tavrion::PixelFrame frame{};
    tavrion::WellSeries wells;
    tavrion::DataPositions positions = PositionsWithCells();
    const tavrion::DataFileTarget target{frame, wells, positions, tavrion::MaxWells};
    std::istringstream input(text);
    tavrion::FluorescenceDataReader reader(input);
    while (!reader.AtEnd())
        reader.ReadStep(target);
}

} // namespace

// Data files come from anywhere: any bytes load, whole or capture by capture, in bounded memory.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tavrion::PixelFrame frame{};
    tavrion::WellSeries wells;
    tavrion::DataPositions positions = PositionsWithCells();
    tavrion::ReadFluorescenceText(text, {frame, wells, positions, tavrion::MaxWells});
    ReadInSteps(std::string(text));
    return 0;
}
