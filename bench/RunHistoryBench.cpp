// The "Run history" window's search and sort over an archive of 100 000 runs, each with a
// plate of 16 named wells: what the operator waits for after a click, on the page alone and in
// the window drawn off-screen.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenApplication.h"
#include "archive/ArchiveConnection.h"
#include "archive/RunHistoryPage.h"
#include "ui/RunHistoryWindow.h"

namespace tavrion {
namespace {

namespace fs = std::filesystem;

constexpr int Runs = 100000;
constexpr int WellsPerRun = 16;
constexpr int RowsPerInsert = 5000;

// Run `run` started a quarter of an hour after the one before, from 2024 on.
std::string StartOf(int run) {
    using namespace std::chrono;
    const sys_seconds at = sys_days{year{2024} / January / 1} + minutes{15} * run;
    const year_month_day day{floor<days>(at)};
    const hh_mm_ss time{at - floor<days>(at)};
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:00", int(day.year()),
                  unsigned(day.month()), unsigned(day.day()), long(time.hours().count()),
                  long(time.minutes().count()));
    return text;
}

// The archive, made once for the whole program: its rows are inserted in bulk, in one
// transaction, as no run would write them but as quickly as SQLite takes them.
class HistoryArchive {
  public:
    HistoryArchive() : folder_(fs::temp_directory_path() / "tavrion-history-bench") {
        fs::remove_all(folder_);
        ArchiveConnection connection(Url());
        soci::session& db = connection.Session();
        soci::transaction fill(db);
        for (int first = 0; first < Runs; first += RowsPerInsert)
            InsertRuns(db, first);
        fill.commit();
    }
    ~HistoryArchive() { fs::remove_all(folder_); }
    std::string Url() const { return (folder_ / "archive.sqlite").string(); }

  private:
    static void InsertRuns(soci::session& db, int first) {
        std::vector<long long> ids;
        std::vector<std::string> started, kinds, operators, systems, files, outcomes, verdicts;
        std::vector<int> captures;
        std::vector<soci::indicator> verdictStates;
        std::vector<long long> sampleRuns;
        std::vector<int> wells;
        std::vector<std::string> names;
        for (int run = first; run < first + RowsPerInsert; ++run) {
            ids.push_back(run + 1);
            started.push_back(StartOf(run));
            kinds.push_back(run % 5 == 0 ? "melt" : "amplification");
            operators.push_back("operator " + std::to_string(run % 40));
            systems.push_back("K-" + std::to_string(run % 50));
            files.push_back("/data/ImgData/Fluorescence_Data_" + std::to_string(run) + ".txt");
            outcomes.push_back(run % 97 == 0 ? "aborted" : "done");
            captures.push_back(run % 97 == 0 ? run % 40 : 40);
            verdicts.push_back(run % 3 == 0 ? "fail" : "pass");
            verdictStates.push_back(run % 7 == 0 ? soci::i_null : soci::i_ok);
            for (int well = 1; well <= WellsPerRun; ++well) {
                sampleRuns.push_back(run + 1);
                wells.push_back(well);
                names.push_back("Patient " + std::to_string(run) + "-" + std::to_string(well));
            }
        }
        db << "INSERT INTO runs (id, stamp, started_at, outcome, kind, operator, system_id, "
              "firmware, trim, data_file, wells, thresholds, captures, thermal_verdict) VALUES "
              "(:id, '', :started, :outcome, :kind, :operator, :system, 'T 1.2 / I 3.4', "
              "'Trim/trim.dat', :file, 16, '0.12 0.12 0.12 0.12', :captures, :verdict)",
            soci::use(ids), soci::use(started), soci::use(outcomes), soci::use(kinds),
            soci::use(operators), soci::use(systems), soci::use(files), soci::use(captures),
            soci::use(verdicts, verdictStates);
        db << "INSERT INTO samples (run_id, well, name, type) VALUES (:run, :well, :name, 'unkn')",
            soci::use(sampleRuns), soci::use(wells), soci::use(names);
    }

    fs::path folder_;
};

const HistoryArchive& Archive() {
    static const HistoryArchive archive;
    return archive;
}

RunHistoryPage Page() {
    const std::string url = Archive().Url();
    return RunHistoryPage({[url] { return url; }, [](const ShownRun&) { return std::string(); }});
}

// "Search" with the filters `set` gives.
void Search(benchmark::State& state, const std::function<void(RunHistoryPage&)>& set) {
    RunHistoryPage page = Page();
    set(page);
    for (auto _ : state) {
        page.OnSearch();
        benchmark::DoNotOptimize(page.Rows());
    }
    state.counters["rows"] = page.Rows();
}
BENCHMARK_CAPTURE(Search, all, [](RunHistoryPage&) {})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, one_month, [](RunHistoryPage& p) {
    p.SinceText = "2025-03-01";
    p.UntilText = "2025-03-31";
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, verdict_fail, [](RunHistoryPage& p) {
    p.VerdictText = "fail";
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, instrument, [](RunHistoryPage& p) {
    p.InstrumentText = "K-7";
})->Unit(benchmark::kMillisecond);
// One run's well, and a text every run's wells hold.
BENCHMARK_CAPTURE(Search, sample_one, [](RunHistoryPage& p) {
    p.SampleText = "patient 4242-1";
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, sample_many, [](RunHistoryPage& p) {
    p.SampleText = "PATIENT";
})->Unit(benchmark::kMillisecond);

// A click on a column's header, the listing unfiltered.
void Sort(benchmark::State& state) {
    RunHistoryPage page = Page();
    page.OnSearch();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        page.OnSort(column);
        benchmark::DoNotOptimize(page.Rows());
    }
    state.SetLabel(RunHistoryPage::ColumnTitles[static_cast<std::size_t>(column)]);
}
BENCHMARK(Sort)->DenseRange(0, RunHistoryPage::Columns - 1)->Unit(benchmark::kMillisecond);

// The window's "Search" and a click on each column's header, each until the window has drawn
// the runs it shows.
void WindowSearch(benchmark::State& state) {
    bench::OffscreenApplication();
    RunHistoryPage page = Page();
    ui::RunHistoryWindow window(page, nullptr);
    window.show();
    for (auto _ : state) {
        window.Search();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(WindowSearch)->Unit(benchmark::kMillisecond);

void WindowSort(benchmark::State& state) {
    bench::OffscreenApplication();
    RunHistoryPage page = Page();
    ui::RunHistoryWindow window(page, nullptr);
    window.show();
    window.Search();
    QHeaderView* header = window.findChild<QTableView*>("runs")->horizontalHeader();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        emit header->sectionClicked(column);
        QCoreApplication::processEvents();
    }
    state.SetLabel(RunHistoryPage::ColumnTitles[static_cast<std::size_t>(column)]);
}
BENCHMARK(WindowSort)->DenseRange(0, RunHistoryPage::Columns - 1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavrion
