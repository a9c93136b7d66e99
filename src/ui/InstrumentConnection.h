#pragma once

#include <functional>
#include <memory>

#include "link/HidBackend.h"

class QSocketNotifier;

namespace tavrion {
class Toolkit;
class TraceFile;
namespace sim {
class VirtualInstrument;
}
namespace usb {
class UdevMonitor;
}
} // namespace tavrion

namespace tavrion::ui {

// The instrument the program talks to: the USB devices, watched for plugging by udev, or the
// virtual instrument, which tells its own plugging. Optionally every report is traced.
class InstrumentConnection {
  public:
    // `trace` null: no trace. The toolkit and the trace file must outlive the connection. A
    // trace line the file does not take ends the trace with one warning; the program goes on.
    InstrumentConnection(bool simulator, Toolkit& toolkit, TraceFile* trace);
    ~InstrumentConnection();
    InstrumentConnection(const InstrumentConnection&) = delete;
    InstrumentConnection& operator=(const InstrumentConnection&) = delete;

    HidBackend& Backend() { return trace_ ? *trace_ : *device_; }
    // Null for the USB devices.
    sim::VirtualInstrument* Simulator() const { return simulator_; }
    // Plugging notices, delivered on the GUI thread.
    void SetNoticeHandler(std::function<void(DeviceNotice)> handler);

  private:
    std::unique_ptr<HidBackend> device_;
    sim::VirtualInstrument* simulator_ = nullptr; // device_, when it is the virtual instrument
    std::unique_ptr<HidBackend> trace_;
    std::unique_ptr<usb::UdevMonitor> monitor_;
    std::unique_ptr<QSocketNotifier> monitorNotifier_;
};

} // namespace tavrion::ui
