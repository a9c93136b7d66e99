/*
 * Wraps a HID backend so that reports pass through unchanged while a text line for each goes to a
 * stream. Opened devices refer to the backend's one sink, so the backend must outlive them, and a
 * stream failure ends the trace for them all.
 */
#include "link/PacketTrace.h"

#include "common/TextFormat.h"
#include "link/Packet.h"

namespace tavrion {

namespace {

class TracingDevice : public HidDevice {
  public:
    TracingDevice(std::unique_ptr<HidDevice> inner, TraceSink& sink)
        : inner_(std::move(inner)), sink_(sink) {}

    bool Write(std::span<const std::uint8_t> report) override {
        // Traced before the write, so a report the device refuses still appears.
        sink_.Write(TraceLine('>', report));
        return inner_->Write(report);
    }

    HidReadResult Read(std::span<std::uint8_t> report, int timeoutMs) override {
        const HidReadResult result = inner_->Read(report, timeoutMs);
        if (result == HidReadResult::Completed)
            sink_.Write(TraceLine('<', report));
        return result;
    }

  private:
    std::unique_ptr<HidDevice> inner_;
    TraceSink& sink_;
};

} // namespace

std::string TraceLine(char direction, std::span<const std::uint8_t> report) {
    std::string line(1, direction);
    // Starts at 1 to skip the report id. Short reports are padded with 00 and longer ones cut.
    for (std::size_t i = 1; i <= PacketSize; ++i)
        line += Format(" %02X", i < report.size() ? report[i] : 0);
    return line;
}

void TraceSink::Write(const std::string& line) {
    if (lost_)
        return;
    // Flushing each line makes a stream error show at the line that caused it.
    stream_ << line << '\n' << std::flush;
    if (stream_)
        return;
    // Set before the callback, so a write from within it returns at once.
    lost_ = true;
    if (onLost_)
        onLost_();
}

TracingBackend::TracingBackend(HidBackend& inner, std::ostream& trace, std::function<void()> onLost)
    : inner_(inner), sink_(trace, std::move(onLost)) {}

std::vector<HidDeviceInfo> TracingBackend::Enumerate() {
    return inner_.Enumerate();
}

std::unique_ptr<HidDevice> TracingBackend::Open(const std::string& path) {
    auto device = inner_.Open(path);
    if (!device)
        return nullptr;
    return std::make_unique<TracingDevice>(std::move(device), sink_);
}

} // namespace tavrion
