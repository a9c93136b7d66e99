// The link's share of the frame path: each image row is one 64-byte report, and the USB
// budget is one report per millisecond.
#include <benchmark/benchmark.h>

#include "link/CommandRelay.h"
#include "link/Commands.h"
#include "link/HidPorts.h"
#include "link/ReplyRouter.h"
#include "sim/VirtualInstrument.h"
#include "support/FakeToolkit.h"
#include "support/RecordingPages.h"

namespace tavrion {
namespace {

// Measures the link in three steps: routing a ready-made image row, building a capture packet, and
// a full exchange through relay, ports and virtual instrument. The routing targets are recording
// pages that share one call log, which is emptied in every pass so that it cannot grow with the
// iteration count. This function supplies the image row, with a payload that differs from byte to
// byte.
std::vector<std::uint8_t> ImageRowReport() {
    std::vector<std::uint8_t> report(65, 0);
    report[1] = 0xAA;
    report[3] = 0x02;
    report[5] = 0x12; // channel 2, 12 x 12 frame
    report[6] = 5;
    for (std::size_t i = 7; i < 33; ++i)
        report[i] = static_cast<std::uint8_t>(i * 7);
    return report;
}

void RouteImageRow(benchmark::State& state) {
    testing::FakeToolkit toolkit;
    RunProgress run;
    testing::CallLog log;
    testing::RecordingMainControl main{log};
    testing::RecordingImager imager{log};
    testing::RecordingCycler cycler{log};
    ReplyRouter router{run, toolkit};
    router.SetTargets(main, imager, cycler);
    const auto report = ImageRowReport();
    for (auto _ : state) {
        router.Route(report);
        log.calls.clear();
    }
}
BENCHMARK(RouteImageRow);

void BuildCapturePacket(benchmark::State& state) {
    TxPacket tx;
    std::uint8_t row = 0;
    for (auto _ : state) {
        // The remainder keeps the row within 0 to 11 even when the 8-bit counter wraps from 255 to
        // 0.
        commands::Capture(tx, 1, commands::Row12, row++ % 12);
        benchmark::DoNotOptimize(tx.Bytes);
    }
}
BENCHMARK(BuildCapturePacket);

// A whole relayed exchange with the virtual instrument: build, write, firmware check, read,
// route.
void RelayedExchange(benchmark::State& state) {
    testing::FakeToolkit toolkit;
    sim::VirtualInstrument instrument{toolkit};
    HidPorts ports{instrument, toolkit};
    RunProgress run;
    ReplyRouter router{run, toolkit};
    TxPacket tx;
    CommandRelay relay{tx, ports, router, toolkit};
    testing::CallLog log;
    testing::RecordingMainControl main{log};
    testing::RecordingImager imager{log};
    testing::RecordingCycler cycler{log};
    router.SetTargets(main, imager, cycler);
    relay.SetTargets(main, imager, cycler);
    // Closes the loop: what the ports read goes back to the router, which passes it to the same
    // three targets the relay has. Targets and handler are set before the ports look for the
    // instrument.
    ports.SetReplyHandler([&](std::span<const std::uint8_t> r) { router.Route(r); });
    ports.Discover();
    for (auto _ : state) {
        // The relay was built on this same packet, so the poll must be written into it before the
        // relay is called. The flag is set anew in each pass, so every exchange starts from the
        // same request.
        commands::RunPoll(tx);
        relay.GraphicFlag = 1;
        relay.OnGraphicRelay();
        log.calls.clear();
    }
}
BENCHMARK(RelayedExchange);

} // namespace
} // namespace tavrion
