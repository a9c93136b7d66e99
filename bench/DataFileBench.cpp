// Reading fluorescence data files back: a run of 40 cycles of four channels, from memory.
#include <benchmark/benchmark.h>

#include <string>

#include "acquisition/files/FluorescenceDataReader.h"

namespace tavrion {
namespace {

// Builds a run's data file as text and times ReadFluorescenceText over it. Each cycle holds four
// channel blocks of 12 rows, a row being twelve values and its own index, so 40 cycles give 160
// blocks. The value in cycle 3, row 2, column 5 is 1000 + 3 + 24 + 5 = 1032.
std::string RunFile(int cycles) {
    std::string text;
    for (int cycle = 0; cycle < cycles; ++cycle)
        for (int channel = 1; channel <= 4; ++channel) {
            text += (channel == 1 ? "\r\nChip#" : "Chip#") + std::to_string(channel) + "\r\n";
            for (int row = 0; row < 12; ++row) {
                for (int column = 0; column < 12; ++column)
                    text += std::to_string(1000 + cycle + row * 12 + column) + " ";
                text += " " + std::to_string(row) + "\r\n";
            }
        }
    return text;
}

void ReadRunFile(benchmark::State& state) {
    const std::string text = RunFile(static_cast<int>(state.range(0)));
    DataPositions positions;
    for (auto& channel : positions.cells)
        for (std::size_t w = 0; w < MaxWells; ++w)
            channel[w] = {{static_cast<std::uint8_t>(w % 12), 3},
                          {static_cast<std::uint8_t>(w % 12), 4}};
    DataPositions* const table = &positions;
    const int nWells = MaxWells;
    for (auto _ : state) {
        // Frame and series are new in each pass, so no values carry over; constructing them is
        // part of the measured time.
        PixelFrame frame{};
        WellSeries wells;
        ReadFluorescenceText(text, {frame, wells, table, nWells});
        benchmark::DoNotOptimize(wells.Values(4, 15).data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadRunFile)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavrion
