/*
 * Runs the framing tests in a fixed order and reports the first that fails, so a packet with a
 * wrong checksum and a wrong trailer gives BadChecksum.
 */
#include "sim/PacketCheck.h"

#include "link/CommandCatalogue.h"

namespace tavrion::sim {

FirmwareError CheckPacket(const PacketBytes& packet) {
    if (packet[0] != PacketHeader)
        return FirmwareError::BadHeader;
    const std::uint8_t length = packet[2];
    // Bounded first, because the layout derived from it indexes the packet below.
    if (length < 1 || length > MaxPacketLength)
        return FirmwareError::BadLength;
    // The longest layout ends at byte 5 + 0x39, inside the 64 bytes.
    const std::size_t layout = PacketLayoutLength(packet[1], packet[3], length);
    if (packet[3 + layout] != PacketChecksum(packet, length))
        return FirmwareError::BadChecksum;
    if (packet[4 + layout] != PacketTrailer || packet[5 + layout] != PacketTrailer)
        return FirmwareError::BadTrailer;
    return FirmwareError::None;
}

} // namespace tavrion::sim
