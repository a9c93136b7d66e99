// A 40-cycle four-channel run on the virtual instrument, without and with its archive: the host
// time per capture that keeping the run in an SQLite archive adds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "common/TextFormat.h"
#include "shell/CTavrionDlg.h"
#include "sim/VirtualInstrument.h"
#include "support/FakeToolkit.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

constexpr int Cycles = 40;

// The installed configuration with short holds, every channel imaged.
void PrepareRun(CTavrionDlg& dlg) {
    using F = ProtocolField;
    dlg.Operation.FieldText[F::Cycles] = Format("%d", Cycles);
    const std::string holdSeconds = "2";
    for (F field : {F::InitDenTime, F::DenTime, F::AnnTime, F::ExtTime, F::HoldTime})
        dlg.Operation.FieldText[field] = holdSeconds;
    dlg.Trim.ChanChecked = {true, true, true, true};
}

// range(0): 0 without an archive, 1 with one.
void RunOnTheVirtualInstrument(benchmark::State& state) {
    testing::WorkingFolder folder(testing::WorkingFolder::Contents::InstalledAssets);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove("archive.sqlite");
        testing::FakeToolkit toolkit;
        sim::VirtualInstrument instrument{toolkit};
        CTavrionDlg dlg{toolkit, instrument};
        dlg.OnInitDialog();
        if (state.range(0) == 1 && !dlg.OpenArchive("archive.sqlite", {}).empty())
            state.SkipWithError("the archive did not open");
        PrepareRun(dlg);
        state.ResumeTiming();
        dlg.Gra.OnTestCycler();
        while (dlg.Run.State == RunState::Running)
            toolkit.Advance(100);
        benchmark::DoNotOptimize(dlg.Wells.Values(1, 0).size());
    }
    state.counters["per_capture"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Cycles,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RunOnTheVirtualInstrument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace tavrion
