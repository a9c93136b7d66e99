// The run archive on SQLite: a capture of a 40-cycle four-channel run appended, and a filtered
// listing over 100 000 archived runs.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <filesystem>
#include <memory>

#include "archive/ArchiveConnection.h"
#include "archive/RunArchive.h"

namespace tavrion {
namespace {

namespace fs = std::filesystem;

// Times two operations on a real SQLite file in the temp directory. AppendCapture lets one run
// grow by a capture per pass with the clock stopped, then times just the AppendCaptures call.
// ListFiltered fills an archive once, keeps it until the program ends, and times List with the
// filter its argument picks. Both go through BenchArchive, whose folder name is fixed, so two of
// them must not be alive at once: building the second deletes the folder of the first.
constexpr int ListedRuns = 100000;

// A fresh archive in a folder of its own, removed with it.
struct BenchArchive {
    BenchArchive() : folder(fs::temp_directory_path() / "tavrion-archive-bench") {
        // An interrupted earlier run can leave its folder behind; the listing counts on starting
        // from no runs.
        fs::remove_all(folder);
        connection = std::make_unique<ArchiveConnection>((folder / "archive.sqlite").string());
        archive = std::make_unique<RunArchive>(*connection);
    }
    ~BenchArchive() {
        // The archive works on the connection, so it goes first, and both must be gone before the
        // folder is removed. Left to the members' own destruction, they would still be open here.
        archive.reset();
        connection.reset();
        fs::remove_all(folder);
    }
    fs::path folder;
    std::unique_ptr<ArchiveConnection> connection;
    std::unique_ptr<RunArchive> archive;
};

RunHeader Header(int run) {
    RunHeader h;
    h.stamp = "2026-01-01_000000";
    h.startedAt = "2026-" + std::to_string(1 + run % 12) + "-01T00:00:00";
    // The remainder spreads the runs evenly: runs 7, 57, 107 and so on become K-7, which makes
    // 100000 / 50 = 2000 of them.
    h.systemId = "K-" + std::to_string(run % 50);
    h.dataFile = "Fluorescence_Data_" + std::to_string(run) + ".txt";
    return h;
}

void AppendCapture(benchmark::State& state) {
    BenchArchive bench;
    const long long run = bench.archive->BeginRun(Header(0));
    WellSeries wells;
    wells.Clear(WellSeries::Wells);
    // Declared outside the loop, so every pass hands the same array to AppendCaptures.
    std::array<std::size_t, WellSeries::Channels> stored{};
    int capture = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int channel = 1; channel <= WellSeries::Channels; ++channel) {
            for (int well = 0; well < WellSeries::Wells; ++well)
                wells.AppendValue(channel, well, 1000.0 + capture + well);
            wells.AppendFactor(channel, 1.0);
            WellSeries::AppendCapture(wells.Temperatures(channel), 72.0);
        }
        ++capture;
        state.ResumeTiming();
        bench.archive->AppendCaptures(run, wells, WellSeries::Wells, stored);
    }
}
// The fixed count ends the run at 40 captures; a count chosen by the library would let the series
// grow to any length.
BENCHMARK(AppendCapture)->Iterations(40)->Unit(benchmark::kMillisecond);

void ListFiltered(benchmark::State& state) {
    static BenchArchive bench;
    // The library may call this function several times for each argument while it settles the
    // iteration count. The static initialiser keeps the costly fill to one.
    static const bool filled = [] {
        // One transaction spans all the inserts, since SQLite would otherwise commit each
        // statement by itself.
        soci::transaction fill(bench.connection->Session());
        for (int run = 0; run < ListedRuns; ++run) {
            const long long id = bench.archive->BeginRun(Header(run));
            const std::string name = "patient " + std::to_string(run);
            bench.connection->Session() << "INSERT INTO samples (run_id, well, name) VALUES "
                                           "(:run, 1, :name)",
                soci::use(id), soci::use(name);
        }
        fill.commit();
        return true;
    }();
    benchmark::DoNotOptimize(filled);
    RunFilter filter;
    if (state.range(0) == 0)
        filter.sample = "patient 4242";
    else
        filter.systemId = "K-7";
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.archive->List(filter).size());
}
// 0: one sample's run; 1: an instrument's 2 000 runs.
BENCHMARK(ListFiltered)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavrion
