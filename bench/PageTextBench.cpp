// Appending one line to the texts the Main control page keeps for hours (the debug log, the
// pixel output) and showing it, with the text holding one line against 10 000 lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "OffscreenApplication.h"
#include "shell/CTavrionDlg.h"
#include "support/FakeToolkit.h"
#include "support/ScriptedBackend.h"
#include "ui/LogBox.h"

namespace tavrion {
namespace {

constexpr const char* PixelRow =
    "1001 1002 1003 1004 1005 1006 1007 1008 1009 1010 1011 1012  5\r\n";

std::string Message(std::size_t i) {
    return "Current pixel max max " + std::to_string(2000 + i % 1000) + ", last max 1500";
}

// The page's own append, its text held at `lines` lines.
void AppendToDebugLog(benchmark::State& state) {
    testing::FakeToolkit toolkit;
    testing::ScriptedBackend backend;
    CTavrionDlg dlg{toolkit, backend};
    const auto lines = static_cast<std::size_t>(state.range(0));
    for (std::size_t i = 0; i < lines; ++i)
        dlg.Gra.AppendDebugLog(Message(i));
    const std::size_t size = dlg.Gra.DebugLog.size();
    std::size_t i = 0;
    for (auto _ : state) {
        dlg.Gra.AppendDebugLog(Message(++i));
        dlg.Gra.DebugLog.resize(size);
    }
}
BENCHMARK(AppendToDebugLog)->Arg(1)->Arg(10000);

void AppendToPixelOutput(benchmark::State& state) {
    std::string text;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        text += PixelRow;
    const std::size_t size = text.size();
    for (auto _ : state) {
        text += PixelRow;
        benchmark::DoNotOptimize(text.data());
        text.resize(size);
    }
}
BENCHMARK(AppendToPixelOutput)->Arg(1)->Arg(10000);

// The text box that shows a page text, refreshed and repainted after each further row. The
// text grows by one row per iteration; 200 iterations leave the two sizes far apart.
void ShowOneMoreLine(benchmark::State& state) {
    bench::OffscreenApplication();
    std::string text;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        text += PixelRow;
    ui::LogBox box("(Pixel Output Data)");
    box.resize(600, 400);
    box.show();
    box.ShowText(text);
    QApplication::processEvents();
    for (auto _ : state) {
        text += PixelRow;
        box.ShowText(text);
        QApplication::processEvents();
    }
}
BENCHMARK(ShowOneMoreLine)->Arg(1)->Arg(10000)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tavrion
