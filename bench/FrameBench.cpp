// The host's work on the frame path against the USB bus: a 4-channel 12 x 12 capture is 48 row
// replies, one 64-byte report per millisecond, so 48 ms on the bus.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "acquisition/CGraDlg.h"
#include "sensor/CTrimDlg.h"
#include "support/InstrumentLink.h"

namespace tavrion {
namespace {

// Feeds prebuilt row reports through the reply router to a real acquisition page.
// FourChannelCapture sends the 48 reports of a capture per pass and relates the time to the bus
// time, while AppendRowToPixelOutput sends a single report to see whether the cost depends on the
// text already held. Both trim what the page accumulates, so that memory stays bounded however
// many passes run.
constexpr double UsbSecondsPerCapture = 0.048;

// The page behind the router, a six-coefficient trim in every slot and 16 wells of 4 cells.
struct FramePage : testing::InstrumentLink {
    WellSeries wells;
    Plate plate;
    // The imager is given the page before the page is constructed, so its constructor may keep the
    // reference but not use the page. Swapping the two members only turns the problem round, as
    // the page takes the imager.
    CTrimDlg imager{context, calibration, page};
    CGraDlg page{context, {calibration, wells, imager, plate}};

    FramePage() {
        router.SetTargets(page, imager, cycler);
        for (TrimChip& chip : calibration.mainTrim.Chips) {
            chip.Version = 2;
            for (auto& row : chip.Kb)
                row = {1.0, 2.0, 0.5, -1.0, 0.8, 4.0};
            chip.Fpn_hg.fill(5.6);
        }
        calibration.currentTrim = &calibration.mainTrim;
        for (auto& channel : calibration.mainPositions.cells)
            for (std::size_t w = 0; w < MaxWells; ++w) {
                // Dividing before multiplying gives each group of four wells one row: well 6
                // starts at row 3, column 6 and covers rows 3 and 4, columns 6 and 7.
                const auto row = static_cast<std::uint8_t>(w / 4 * 3);
                const auto column = static_cast<std::uint8_t>(w % 4 * 3);
                channel[w] = {
                    {row, column},
                    {row, static_cast<std::uint8_t>(column + 1)},
                    {static_cast<std::uint8_t>(row + 1), column},
                    {static_cast<std::uint8_t>(row + 1), static_cast<std::uint8_t>(column + 1)}};
            }
    }

    static std::vector<std::uint8_t> RowReport(int index, int row) {
        std::vector<std::uint8_t> report(65, 0);
        report[1] = 0xAA;
        report[3] = 0x02;
        // The channel index sits in the high four bits and 2 in the low four, so index 1 gives
        // 0x12.
        report[5] = static_cast<std::uint8_t>(index * 16 + 2);
        report[6] = static_cast<std::uint8_t>(row);
        // Each pixel takes two bytes, so the twelve fill bytes 7 to 30. The remainder below keeps
        // the second byte between 0x21 and 0x91.
        for (std::size_t k = 0; k < 12; ++k) {
            report[7 + 2 * k] = static_cast<std::uint8_t>(0x40 + 9 * k);
            report[8 + 2 * k] = static_cast<std::uint8_t>(0x21 + 16 * (k % 8));
        }
        return report;
    }
};

void FourChannelCapture(benchmark::State& state) {
    FramePage f;
    std::vector<std::vector<std::uint8_t>> replies;
    for (int index = 0; index < 4; ++index)
        for (int row = 0; row < 12; ++row)
            replies.push_back(FramePage::RowReport(index, row));
    for (auto _ : state) {
        f.page.Files.Open("bench", f.plate);
        f.imager.Sensor.ChannelMask = 0; // the capture has taken every channel off the mask
        for (const auto& reply : replies)
            f.router.Route(reply);
        f.page.PixelOutputText.clear();
        // Checking one series is enough to bound them all, as each pass sends the same rows for
        // every channel.
        if (f.wells.Values(1, 0).size() > 1000)
            f.wells.Clear(MaxWells);
    }
    // The rate divides by the measured time and the inversion turns it over, leaving time * 100 /
    // (captures * 0.048). A capture that takes 480 microseconds shows as 1.
    state.counters["percent_of_usb_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * UsbSecondsPerCapture / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FourChannelCapture)->Unit(benchmark::kMicrosecond);

// One row appended to a pixel output that already holds range(0) lines.
void AppendRowToPixelOutput(benchmark::State& state) {
    FramePage f;
    const auto reply = FramePage::RowReport(1, 5);
    for (int line = 0; line < state.range(0); ++line)
        f.router.Route(reply);
    const std::size_t held = f.page.PixelOutputText.size();
    int appended = 0;
    for (auto _ : state) {
        f.router.Route(reply);
        // Stopping the clock has a cost of its own, so the text is cut back once per 1000 rows; in
        // between it exceeds its starting size by at most that many.
        if (++appended == 1000) {
            state.PauseTiming();
            f.page.PixelOutputText.resize(held);
            appended = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(AppendRowToPixelOutput)->Arg(0)->Arg(10000);

} // namespace
} // namespace tavrion
