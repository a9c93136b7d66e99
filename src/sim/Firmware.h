#pragma once

#include <cstdint>
#include <vector>

#include "link/Packet.h"
#include "sim/FlashMemory.h"
#include "sim/SensorEmulation.h"

namespace tavrion::sim {

// The main board's firmware: takes each packet the program writes and answers it. Every
// packet gets at least one reply, since the program reads one after every write.
class Firmware {
  public:
    // The replies to one received packet, in the order the board sends them.
    std::vector<PacketBytes> Receive(const PacketBytes& packet);
    // Every packet received so far, malformed ones included.
    const std::vector<PacketBytes>& ReceivedPackets() const { return received_; }
    const SensorState& Sensor() const { return sensor_.State(); }
    FlashMemory& Flash() { return flash_; }

  private:
    std::vector<PacketBytes> Dispatch(const PacketBytes& packet);

    std::vector<PacketBytes> received_;
    FlashMemory flash_;
    SensorEmulation sensor_;
};

} // namespace tavrion::sim
