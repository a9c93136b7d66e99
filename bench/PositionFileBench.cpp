// Reading data-position texts: the installed file, and files under the 1 MiB read limit whose
// section names are as long as the limit allows, which must cost no more than their length.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "plate/DataPositions.h"

namespace tavrion {
namespace {

void Read(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        PositionFileValues values;
        DataPositions table;
        benchmark::DoNotOptimize(ReadDataPositions(text, values, table));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void ReadInstalledPositionFile(benchmark::State& state) {
    std::ifstream file(TAVRION_ASSETS_DIR "/Trim/dataposition.ini", std::ios::binary);
    Read(state, {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
}
BENCHMARK(ReadInstalledPositionFile)->Unit(benchmark::kMicrosecond);

// A section name of range(0) KiB, then short distinct keys up to about 1 MiB in all.
void ReadLongSectionNameDistinctKeys(benchmark::State& state) {
    std::string text =
        "[" + std::string(static_cast<std::size_t>(state.range(0)) << 10, 'S') + "]\n";
    for (int k = 0; text.size() < (1 << 20) - 16; ++k)
        text += "k" + std::to_string(k) + "=v\n";
    Read(state, text);
}
BENCHMARK(ReadLongSectionNameDistinctKeys)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

// A 512 KiB section name, then one key repeated up to about 1 MiB.
void ReadLongSectionNameRepeatedKey(benchmark::State& state) {
    std::string text = "[" + std::string(512 << 10, 'S') + "]\n";
    while (text.size() < (1 << 20) - 4)
        text += "a=1\n";
    Read(state, text);
}
BENCHMARK(ReadLongSectionNameRepeatedKey)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavrion
