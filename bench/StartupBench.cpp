// Start-up of the main window's logic on the virtual instrument with the installed
// calibration files: trim and position files, discovery, sensor reset, version query.
#include <benchmark/benchmark.h>

#include "shell/CTavrionDlg.h"
#include "sim/VirtualInstrument.h"
#include "support/FakeToolkit.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

void StartUp(benchmark::State& state) {
    testing::WorkingFolder folder(testing::WorkingFolder::Contents::InstalledAssets);
    for (auto _ : state) {
        testing::FakeToolkit toolkit;
        sim::VirtualInstrument instrument{toolkit};
        CTavrionDlg dlg{toolkit, instrument};
        dlg.OnInitDialog();
        benchmark::DoNotOptimize(dlg.IdentityText);
    }
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond);

void ParseInstalledTrimFile(benchmark::State& state) {
    for (auto _ : state) {
        TrimSet trim;
        trim.LoadTrimFile(TAVRION_ASSETS_DIR "/Trim/trim.dat");
        trim.ParseTrimBlocks(0);
        benchmark::DoNotOptimize(trim.Chips);
    }
}
BENCHMARK(ParseInstalledTrimFile)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tavrion
