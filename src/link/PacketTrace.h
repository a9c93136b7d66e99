#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "link/HidBackend.h"

namespace tavrion {

// One trace line as a USB analyser shows it: '>' host to instrument or '<' instrument to host,
// a blank, then the 64 packet bytes (report id left out) as upper-case hex pairs.
std::string TraceLine(char direction, std::span<const std::uint8_t> report);

// Where trace lines go. The first line the stream does not take ends the trace, and
// `onLost`, when given, is told then, once; the exchanges go on untraced.
class TraceSink {
  public:
    TraceSink(std::ostream& stream, std::function<void()> onLost)
        : stream_(stream), onLost_(std::move(onLost)) {}
    void Write(const std::string& line);

  private:
    std::ostream& stream_;
    std::function<void()> onLost_;
    bool lost_ = false;
};

// A backend that writes every report its devices exchange to a trace stream.
class TracingBackend : public HidBackend {
  public:
    TracingBackend(HidBackend& inner, std::ostream& trace, std::function<void()> onLost = {});
    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;

  private:
    HidBackend& inner_;
    TraceSink sink_;
};

} // namespace tavrion
