#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "cli/ConsoleToolkit.h"
#include "cli/InstrumentOptions.h"
#include "link/HidBackend.h"
#include "link/TraceFile.h"

namespace tavrion {

class CTavrionDlg;
namespace sim {
class FastClockToolkit;
class VirtualInstrument;
} // namespace sim

// Sees every report the program exchanges with the instrument: '>' written, '<' read.
using ReportWatcher = std::function<void(char direction, std::span<const std::uint8_t> report)>;
// How long a read may wait of the time it asks for; a read allowed no time gives up at once.
using ReadLimit = std::function<int(int askedMs)>;

// The program started without a window: the main window's logic and its pages on the console
// toolkit, talking to the instrument or to the virtual instrument.
class ConsoleSession {
  public:
    // Throws OutputError when the trace file cannot be written.
    ConsoleSession(const InstrumentOptions& options, ConsoleToolkit& toolkit);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // The start-up sequence, as the window runs it before it shows.
    void Start();
    CTavrionDlg& Dlg() { return *dlg_; }
    // Null on the USB devices.
    sim::VirtualInstrument* Simulator() const { return simulator_; }
    void WatchReports(ReportWatcher watcher);
    void LimitReads(ReadLimit limit);
    // Why the link is down, as the main window's labels say it.
    std::string LinkProblem() const;
    // "tavrion-cli: <what> (<why>)" on stderr for a link that is down; when the instrument was
    // never found, a second line (advice, not a second complaint) says what to check or how to
    // go on without it.
    void ReportNoLink(const std::string& what) const;
    // Why the trace lost a line, naming its file; empty while every line reached it.
    std::string TraceProblem() const;

  private:
    class WatchingBackend;

    ConsoleToolkit& toolkit_;
    TraceFile trace_;
    std::unique_ptr<sim::FastClockToolkit> simulatorClock_; // with the virtual instrument only
    std::unique_ptr<HidBackend> device_;
    sim::VirtualInstrument* simulator_ = nullptr;
    std::unique_ptr<HidBackend> tracing_;
    std::unique_ptr<WatchingBackend> watching_;
    std::unique_ptr<CTavrionDlg> dlg_;
};

} // namespace tavrion
