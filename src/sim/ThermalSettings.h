#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "link/Packet.h"

namespace tavrion::sim {

// The thermal board's stored controller settings: PID coefficients of both zones and the zone
// setting, LED timing, overshoot values, the close temperature and the fan. What the program
// writes is what it reads back.
class ThermalSettings {
  public:
    ThermalSettings();

    // The reply to a settings write or read, or nothing when the packet is not one.
    std::optional<PacketBytes> Receive(const PacketBytes& packet);

    static constexpr std::size_t Count = 16;

  private:
    bool Write(const PacketBytes& packet);
    std::optional<PacketBytes> Read(std::uint8_t command, std::uint8_t type) const;
    PacketBytes PidReply() const;

    std::array<float, Count> values_{};
    bool fanOn_ = false;
};

} // namespace tavrion::sim
