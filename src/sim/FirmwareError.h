#pragma once

#include <cstdint>

namespace tavrion::sim {

// The error code the emulated firmware puts in byte 1 of a reply. Each fault of a received
// packet has its own code so that a trace shows what the firmware objected to.
enum class FirmwareError : std::uint8_t {
    None = 0x00,
    BadHeader = 0x01,   // byte 0 is not 0xAA
    BadLength = 0x02,   // length byte outside 1 .. 0x39
    BadChecksum = 0x03, // checksum byte does not match the bytes it covers
    BadTrailer = 0x04,  // 0x17 0x17 missing right after the checksum
    BadPayload = 0x05,  // well framed, but the payload does not hold what it announces
};

} // namespace tavrion::sim
