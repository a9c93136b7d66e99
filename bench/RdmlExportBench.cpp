// Exporting a long run as an RDML archive: 16 wells x 4 channels, each capture with its block
// temperature, so that every series carries amplification and melt points.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "exchange/RdmlDocument.h"
#include "exchange/ZipArchive.h"

namespace tavrion {
namespace {

// Makes a synthetic plate and times its export, the RDML text and the zip around it together. The
// constructor fills factors, temperatures and values to equal length for every channel, and adds a
// report row per curve. Rows are made channel by channel and then sorted by well; the sort is
// stable, so channels stay in ascending order within a well.
struct LongRun {
    WellSeries wells;
    PlateReport report;
    RunDescription run{"Run",
                       "Tavrion",
                       "Tavrion",
                       "1.0",
                       "2025-01-02T03:04:05",
                       "2025-01-02T03:04:05",
                       WellSeries::Wells};

    explicit LongRun(int captures) {
        for (int channel = 1; channel <= WellSeries::Channels; ++channel) {
            for (int i = 0; i < captures; ++i) {
                wells.Factors(channel).push_back(1.0);
                // The block warms by 0.035 per capture from 60, so 1000 captures end at 94.965 and
                // 250 at 68.715.
                wells.Temperatures(channel).push_back(60 + 0.035 * i);
            }
            for (int well = 0; well < WellSeries::Wells; ++well) {
                auto& values = wells.Values(channel, well);
                // A falling sigmoid on a base that rises with the well: the 3000 step is down to
                // 1500 at capture 500, so a 250-capture run stays near the top. The sine adds a
                // ripple shifted by channel.
                for (int i = 0; i < captures; ++i)
                    values.push_back(1000 + 37.5 * well + 3000 / (1 + std::exp(0.02 * (i - 500))) +
                                     std::sin(i + channel));
                PlateRow row;
                // Report rows count wells from 1, while the series are indexed from 0.
                row.curve.well = well + 1;
                row.curve.channel = channel;
                row.curve.values = values.size();
                row.sample.name = "Well " + std::to_string(well + 1);
                report.rows.push_back(row);
            }
        }
        // The document lists the wells in order, each with its channels.
        std::stable_sort(
            report.rows.begin(), report.rows.end(),
            [](const PlateRow& a, const PlateRow& b) { return a.curve.well < b.curve.well; });
    }
};

void ExportRdml(benchmark::State& state) {
    // Built once outside the loop, so the cost of the synthetic curves is not measured.
    const LongRun plate(static_cast<int>(state.range(0)));
    std::size_t documentBytes = 0;
    for (auto _ : state) {
        const std::string document = RdmlDocument(plate.report, plate.wells, plate.run);
        documentBytes = document.size();
        benchmark::DoNotOptimize(ZipArchiveBytes(RdmlEntryName, document).size());
    }
    state.counters["document MB"] = static_cast<double>(documentBytes) / 1e6;
}
BENCHMARK(ExportRdml)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavrion
