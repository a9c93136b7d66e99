#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "link/Packet.h"
#include "sim/FlashMemory.h"
#include "sim/ImagingBoard.h"
#include "sim/SensorEmulation.h"
#include "sim/ThermalBoard.h"

namespace tavrion::sim {

// The main board's firmware: takes each packet the program writes and answers it. Every
// packet gets at least one reply, since the program reads one after every write.
class Firmware {
  public:
    // `clockMs` tells the board's own time in milliseconds; without it time stands still.
    explicit Firmware(std::function<long long()> clockMs = {});
    Firmware(const Firmware&) = delete;
    Firmware& operator=(const Firmware&) = delete;

    // The replies to one received packet, in the order the board sends them.
    std::vector<PacketBytes> Receive(const PacketBytes& packet);
    // Brings the thermal board up to the current time.
    void CatchUp();
    // The thermal board as it is now.
    ThermalBoard& Thermal();
    // Every packet received so far, malformed ones included.
    const std::vector<PacketBytes>& ReceivedPackets() const { return received_; }
    const SensorState& Sensor() const { return sensor_.State(); }
    FlashMemory& Flash() { return flash_; }
    ImagingBoard& Imaging() { return imaging_; }

  private:
    std::vector<PacketBytes> Dispatch(const PacketBytes& packet);

    std::function<long long()> clockMs_;
    std::vector<PacketBytes> received_;
    FlashMemory flash_;
    SensorEmulation sensor_;
    ThermalBoard thermal_;
    ImagingBoard imaging_{sensor_, thermal_};
};

} // namespace tavrion::sim
