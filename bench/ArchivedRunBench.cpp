// A 40-cycle four-channel run on the virtual instrument, without and with its archive: the host
// time per capture that handing the run's records to the archive's writer adds. The writer
// sends them on a thread of its own; the program closing (which waits for it) is not timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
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

// The program on the virtual instrument.
struct Program {
    testing::FakeToolkit toolkit;
    sim::VirtualInstrument instrument{toolkit};
    CTavrionDlg dlg{toolkit, instrument};
};

// range(0): 0 without an archive, 1 with one.
void RunOnTheVirtualInstrument(benchmark::State& state) {
    testing::WorkingFolder folder(testing::WorkingFolder::Contents::InstalledAssets);
    std::unique_ptr<Program> program;
    for (auto _ : state) {
        state.PauseTiming();
        program.reset();
        std::filesystem::remove("archive.sqlite");
        std::filesystem::remove_all("archive-spool");
        program = std::make_unique<Program>();
        CTavrionDlg& dlg = program->dlg;
        dlg.OnInitDialog();
        if (state.range(0) == 1 && !dlg.OpenArchive("archive.sqlite", {}).empty())
            state.SkipWithError("the archive did not open");
        PrepareRun(dlg);
        state.ResumeTiming();
        dlg.Gra.OnTestCycler();
        while (dlg.Run.State == RunState::Running)
            program->toolkit.Advance(100);
        benchmark::DoNotOptimize(dlg.Wells.Values(1, 0).size());
    }
    program.reset(); // after the timed loop
    state.counters["per_capture"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Cycles,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RunOnTheVirtualInstrument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace tavrion
