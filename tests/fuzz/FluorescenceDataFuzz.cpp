#include <cstddef>
#include <cstdint>
#include <istream>
#include <streambuf>
#include <string_view>

#include "acquisition/files/FluorescenceDataReader.h"

namespace {

// What a load fills, with cells in every well so that any frame feeds the well sums.
struct LoadTarget {
    tavrion::PixelFrame frame{};
    tavrion::WellSeries wells;
    tavrion::DataPositions positions;
    tavrion::DataPositions* table = &positions;
    int nWells = tavrion::MaxWells;
    LoadTarget() {
        for (std::size_t c = 0; c < tavrion::MaxChannels; ++c)
            for (std::size_t w = 0; w < tavrion::MaxWells; ++w)
                positions.cells[c][w] = {{static_cast<std::uint8_t>(w % 12), 11}, {23, 23}};
    }
    tavrion::DataFileTarget Target() { return {frame, wells, table, nWells}; }
};

// The fuzzer's bytes as a stream, read where they lie.
struct BytesBuffer : std::streambuf {
    explicit BytesBuffer(std::string_view text) {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

void ReadInSteps(std::string_view text) {
    LoadTarget load;
    BytesBuffer bytes(text);
    std::istream input(&bytes);
    tavrion::FluorescenceDataReader reader(input);
    while (!reader.AtEnd())
        reader.ReadStep(load.Target());
}

} // namespace

// Data files come from anywhere: any bytes load, whole or capture by capture, in bounded memory.
// The two ways share their reading of blocks, so each input takes one of them, by its length,
// and a campaign runs twice as many inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size % 2 == 0) {
        LoadTarget load;
        tavrion::ReadFluorescenceText(text, load.Target());
    } else {
        ReadInSteps(text);
    }
    return 0;
}
