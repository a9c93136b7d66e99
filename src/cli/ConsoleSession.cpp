/*
 * Runs the program's dialog without a window, against a real or a simulated instrument. The
 * constructor stacks the link in layers: the dialog talks to WatchingBackend, which passes calls
 * to the tracing layer when a trace is open, and that to the device. Each layer refers to the one
 * below without owning it, so the lower ones must outlive the upper. Start then initialises the
 * dialog, while WatchReports and LimitReads can change the hooks at any time, because open devices
 * refer to the backend's own copies.
 */
#include "cli/ConsoleSession.h"

#include <filesystem>
#include <iostream>

#include "cli/AnalysisInput.h"
#include "cli/ConsoleLocations.h"
#include "cli/OutputFiles.h"
#include "link/HidPorts.h"
#include "link/PacketTrace.h"
#include "link/usb/HidapiBackend.h"
#include "shell/CTavrionDlg.h"
#include "sim/FastClockToolkit.h"
#include "sim/ScenarioFile.h"
#include "sim/VirtualInstrument.h"

namespace tavrion {

namespace {

// Owns the opened device but only refers to the watcher and the limit, which live in the
// WatchingBackend that opened it; it must not outlive that backend.
class WatchedDevice : public HidDevice {
  public:
    WatchedDevice(std::unique_ptr<HidDevice> inner, const ReportWatcher& watcher,
                  const ReadLimit& limit)
        : inner_(std::move(inner)), watcher_(watcher), limit_(limit) {}

    bool Write(std::span<const std::uint8_t> report) override {
        // Reported before it is sent, so the watcher also sees a report whose write then fails.
        if (watcher_)
            watcher_('>', report);
        return inner_->Write(report);
    }

    HidReadResult Read(std::span<std::uint8_t> report, int timeoutMs) override {
        // The limit is given the requested wait and returns the allowed one: if 500 ms is asked
        // and 200 comes back, the inner device waits 200 at most. A result of 0 or less is a
        // timeout without touching the device, and so is such a request when no limit is set.
        const int allowedMs = limit_ ? limit_(timeoutMs) : timeoutMs;
        if (allowedMs <= 0)
            return HidReadResult::TimedOut;
        const HidReadResult result = inner_->Read(report, allowedMs);
        // Only a completed read is shown, since otherwise the buffer need not hold a report.
        if (result == HidReadResult::Completed && watcher_)
            watcher_('<', report);
        return result;
    }

  private:
    std::unique_ptr<HidDevice> inner_;
    const ReportWatcher& watcher_;
    const ReadLimit& limit_;
};

// The caller owns the returned backend. For a simulated instrument, simulator also receives a
// plain pointer to the same object, valid only as long as that backend; for a real one it is left
// untouched.
std::unique_ptr<HidBackend> MakeDevice(const InstrumentOptions& options, Toolkit& toolkit,
                                       sim::VirtualInstrument*& simulator) {
    if (!options.simulator)
        return std::make_unique<usb::HidapiBackend>();
    auto instrument = std::make_unique<sim::VirtualInstrument>(toolkit);
    const sim::ScenarioReading reading =
        sim::LoadPlateScenario(options.scenarioFile, toolkit.Locations().WorkFolder());
    // A plate named on the command line that cannot be used is a mistake, not a default.
    if (!options.scenarioFile.empty() && !reading.document)
        throw InputError(reading.Refusal());
    // Without a named file the session goes on with whatever scenario the reading holds, and its
    // problems are only a warning.
    instrument->SetScenario(reading.scenario);
    if (reading.problemCount > 0)
        std::cerr << "tavrion-cli: warning: " << reading.ProblemLine() << "\n";
    simulator = instrument.get();
    return instrument;
}

} // namespace

// A command watches the reports, for instance to show progress, without the pages knowing.
class ConsoleSession::WatchingBackend : public HidBackend {
  public:
    explicit WatchingBackend(HidBackend& inner) : inner_(inner) {}
    std::vector<HidDeviceInfo> Enumerate() override { return inner_.Enumerate(); }
    std::unique_ptr<HidDevice> Open(const std::string& path) override {
        // A failed open stays null, so callers can still test for it; wrapping it would hide the
        // failure until the first read or write.
        auto device = inner_.Open(path);
        return device ? std::make_unique<WatchedDevice>(std::move(device), watcher, limit)
                      : nullptr;
    }
    ReportWatcher watcher;
    ReadLimit limit;

  private:
    HidBackend& inner_;
};

ConsoleSession::ConsoleSession(const InstrumentOptions& options, ConsoleToolkit& toolkit)
    : toolkit_(toolkit) {
    // Opened first, so a trace file that cannot be written ends the session before any device is
    // made.
    if (!options.traceFile.empty())
        if (const std::string problem = trace_.Open(options.traceFile); !problem.empty())
            throw OutputError(problem);
    // A sped-up virtual instrument is polled and timed on a clock sped up as much.
    if (options.simulator)
        simulatorClock_ = std::make_unique<sim::FastClockToolkit>(toolkit, options.simSpeed);
    // The device and the dialog must be given this same toolkit, or their timing would run at
    // different speeds.
    Toolkit& programToolkit = simulatorClock_ ? *simulatorClock_ : static_cast<Toolkit&>(toolkit);
    device_ = MakeDevice(options, programToolkit, simulator_);
    HidBackend* backend = device_.get();
    // Tracing sits below the watching layer, so a read that the limit turns into a timeout never
    // reaches the trace.
    if (trace_.IsOpen()) {
        tracing_ = std::make_unique<TracingBackend>(*backend, trace_.Stream());
        backend = tracing_.get();
    }
    watching_ = std::make_unique<WatchingBackend>(*backend);
    dlg_ = std::make_unique<CTavrionDlg>(programToolkit, *watching_);
}

// Defined here because WatchingBackend is complete only in this file, and deleting it through its
// pointer needs the full type.
ConsoleSession::~ConsoleSession() = default;

void ConsoleSession::Start() {
    // Where each instrument's calibration is kept apart, the one a command needs is the
    // instrument's own: its flash's, when none is kept yet.
    if (ConsoleLocations().KeepsCalibrationPerInstrument())
        toolkit_.answers[CTavrionDlg::ReadFlashTrimQuestion] = MessageAnswer::Yes;
    // Comes after the answer is stored, so that it is in place if initialising raises the
    // question.
    dlg_->OnInitDialog();
}

// Takes effect on devices already open as well; an empty function ends the watching.
void ConsoleSession::WatchReports(ReportWatcher watcher) {
    watching_->watcher = std::move(watcher);
}

void ConsoleSession::LimitReads(ReadLimit limit) {
    watching_->limit = std::move(limit);
}

std::string ConsoleSession::TraceProblem() const {
    return trace_.Problem();
}

std::string ConsoleSession::LinkProblem() const {
    const HidPorts& ports = dlg_->Ports;
    // The status text goes first, and the detection text stands in only when there is none.
    return ports.StatusText.empty() ? ports.TemDetectionText : ports.StatusText;
}

void ConsoleSession::ReportNoLink(const std::string& what) const {
    std::cerr << "tavrion-cli: " << what << " (" << LinkProblem() << ")\n";
    const HidPorts& ports = dlg_->Ports;
    // The advice on plugging in is for real hardware with at least one of its two HID devices not
    // found; with both found, the problem line stands alone.
    if (!simulator_ && (!ports.TemHidFound || !ports.GraHidFound))
        std::cerr << "Plug the instrument in and check that its udev rule "
                     "(60-tavrion.rules) gives you access, or use --simulator for the virtual "
                     "instrument\n";
}

} // namespace tavrion
