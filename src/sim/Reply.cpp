#include "sim/Reply.h"

#include <algorithm>

namespace tavrion::sim {

PacketBytes BuildReply(FirmwareError error, std::uint8_t command, std::uint8_t type,
                       std::span<const std::uint8_t> data) {
    const std::size_t dataSize = std::min(data.size(), MaxReplyData);
    const std::size_t length = dataSize + 1;
    PacketBytes reply{};
    reply[0] = PacketHeader;
    reply[1] = static_cast<std::uint8_t>(error);
    reply[2] = command;
    reply[3] = static_cast<std::uint8_t>(length);
    reply[4] = type;
    std::copy_n(data.begin(), dataSize, reply.begin() + ReplyDataOffset);
    // The error code shifts the packet layout by one byte, so the sum covers one more byte.
    const std::size_t checksumAt = ReplyDataOffset + dataSize;
    reply[checksumAt] = PacketChecksum(reply, length + 1);
    reply[checksumAt + 1] = PacketTrailer;
    reply[checksumAt + 2] = PacketTrailer;
    return reply;
}

} // namespace tavrion::sim
