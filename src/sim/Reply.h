#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "link/Packet.h"
#include "sim/FirmwareError.h"

namespace tavrion::sim {

// Reply bytes: [0] header, [1] error code, [2] command, [3] length, [4] type, [5...] data.
inline constexpr std::size_t ReplyDataOffset = 5;
// Data bytes that still leave room for checksum and trailer in 64 bytes.
inline constexpr std::size_t MaxReplyData = PacketSize - ReplyDataOffset - 3;

// Frames one reply like a packet: the length byte counts the type and the data, and the
// checksum over error code to last data byte is followed by the 0x17 0x17 trailer.
PacketBytes BuildReply(FirmwareError error, std::uint8_t command, std::uint8_t type,
                       std::span<const std::uint8_t> data = {});

} // namespace tavrion::sim
