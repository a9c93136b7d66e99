/*
 * Chooses the device once, at construction: the virtual instrument, or the HID backend with a udev
 * monitor beside it. A given trace file adds a tracing backend around whichever was chosen.
 * Plugging notices reach one handler by two routes, straight from the virtual instrument or
 * through a socket notifier on the monitor's descriptor.
 */
#include "ui/InstrumentConnection.h"

#include <QSocketNotifier>
#include <QTimer>

#include "link/PacketTrace.h"
#include "link/TraceFile.h"
#include "link/usb/HidapiBackend.h"
#include "link/usb/UdevMonitor.h"
#include "ports/Toolkit.h"
#include "sim/VirtualInstrument.h"

namespace tavrion::ui {

namespace {

// Said after the exchange that lost the line, not in the middle of it.
void WarnOfLostTrace(Toolkit& toolkit, const TraceFile& trace) {
    // The problem text is copied now, so the queued call does not touch the trace file.
    QTimer::singleShot(0, [&toolkit, problem = trace.Problem()] {
        toolkit.ShowMessage(problem + "; tracing has stopped, the program goes on.", {},
                            MessageButtons::Ok, MessageIcon::Warning);
    });
}

} // namespace

InstrumentConnection::InstrumentConnection(bool simulator, Toolkit& toolkit, TraceFile* trace) {
    if (simulator) {
        auto instrument = std::make_unique<sim::VirtualInstrument>(toolkit);
        // Taken before the move empties `instrument`; device_ owns the object.
        simulator_ = instrument.get();
        device_ = std::move(instrument);
    } else {
        device_ = std::make_unique<usb::HidapiBackend>();
        monitor_ = std::make_unique<usb::UdevMonitor>();
    }
    // trace_ is declared after device_, so it is destroyed before the backend it refers to.
    if (trace)
        trace_ = std::make_unique<TracingBackend>(
            *device_, trace->Stream(), [&toolkit, trace] { WarnOfLostTrace(toolkit, *trace); });
}

InstrumentConnection::~InstrumentConnection() = default;

void InstrumentConnection::SetNoticeHandler(std::function<void(DeviceNotice)> handler) {
    if (simulator_) {
        simulator_->SetNoticeHandler(std::move(handler));
        return;
    }
    if (monitor_->Fd() < 0)
        return; // no udev: plugging goes unnoticed, as without a device monitor
    monitorNotifier_ = std::make_unique<QSocketNotifier>(monitor_->Fd(), QSocketNotifier::Read);
    QObject::connect(monitorNotifier_.get(), &QSocketNotifier::activated,
                     [this, handler = std::move(handler)] {
                         // One activation can stand for several notices.
                         for (const DeviceNotice notice : monitor_->Drain())
                             handler(notice);
                     });
}

} // namespace tavrion::ui
