#pragma once

#include "link/Packet.h"
#include "sim/FirmwareError.h"

namespace tavrion::sim {

// Checks a received packet as the firmware frames it: header, length byte, checksum and
// trailer, the last two where the command catalogue lays them out for this command.
FirmwareError CheckPacket(const PacketBytes& packet);

} // namespace tavrion::sim
