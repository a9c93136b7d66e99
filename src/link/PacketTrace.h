#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "link/HidBackend.h"

namespace tavrion {

// One trace line as a USB analyser shows it: '>' host to instrument or '<' instrument to host,
// a blank, then the 64 packet bytes (report id left out) as upper-case hex pairs.
std::string TraceLine(char direction, std::span<const std::uint8_t> report);

// A backend that writes every report its devices exchange to a trace stream.
class TracingBackend : public HidBackend {
  public:
    TracingBackend(HidBackend& inner, std::ostream& trace);
    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;

  private:
    HidBackend& inner_;
    std::ostream& trace_;
};

} // namespace tavrion
