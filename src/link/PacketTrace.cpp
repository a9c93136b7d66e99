#include "link/PacketTrace.h"

#include "common/TextFormat.h"
#include "link/Packet.h"

namespace tavrion {

namespace {

class TracingDevice : public HidDevice {
  public:
    TracingDevice(std::unique_ptr<HidDevice> inner, std::ostream& trace)
        : inner_(std::move(inner)), trace_(trace) {}

    bool Write(std::span<const std::uint8_t> report) override {
        trace_ << TraceLine('>', report) << '\n' << std::flush;
        return inner_->Write(report);
    }

    HidReadResult Read(std::span<std::uint8_t> report, int timeoutMs) override {
        const HidReadResult result = inner_->Read(report, timeoutMs);
        if (result == HidReadResult::Completed)
            trace_ << TraceLine('<', report) << '\n' << std::flush;
        return result;
    }

  private:
    std::unique_ptr<HidDevice> inner_;
    std::ostream& trace_;
};

} // namespace

std::string TraceLine(char direction, std::span<const std::uint8_t> report) {
    std::string line(1, direction);
    for (std::size_t i = 1; i <= PacketSize; ++i)
        line += Format(" %02X", i < report.size() ? report[i] : 0);
    return line;
}

TracingBackend::TracingBackend(HidBackend& inner, std::ostream& trace)
    : inner_(inner), trace_(trace) {}

std::vector<HidDeviceInfo> TracingBackend::Enumerate() {
    return inner_.Enumerate();
}

std::unique_ptr<HidDevice> TracingBackend::Open(const std::string& path) {
    auto device = inner_.Open(path);
    if (!device)
        return nullptr;
    return std::make_unique<TracingDevice>(std::move(device), trace_);
}

} // namespace tavrion
