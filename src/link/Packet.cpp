/*
 * Frames commands in the transmit buffer, copies replies into the reply buffer and puts numbers
 * into wire order. Build and BuildExact both end in Frame and differ in where the checksum goes:
 * Build asks the catalogue, while BuildExact passes 0 to have it follow the payload.
 */
#include "link/Packet.h"

#include "link/CommandCatalogue.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tavrion {

std::uint8_t PacketChecksum(std::span<const std::uint8_t> packet, std::size_t length) {
    unsigned sum = 0;
    // The bound on packet.size() matters when length is larger than the bytes at hand.
    for (std::size_t i = 1; i <= 2 + length && i < packet.size(); ++i)
        sum += packet[i];
    // CyclerStop shows the exception: 0x10 + 0x05 + 0x00 + 0x02 = 0x17, so 0x18 is sent.
    const auto s = static_cast<std::uint8_t>(sum & 0xFF);
    return s == PacketTrailer ? PacketTrailer + 1 : s;
}

void TxPacket::Build(std::uint8_t command, std::uint8_t type,
                     std::span<const std::uint8_t> payload) {
    // Capped as in Frame, so the catalogue is asked about the length byte that is really sent.
    const auto length = static_cast<std::uint8_t>(std::min(payload.size() + 1, MaxPacketLength));
    Frame(command, type, payload, PacketLayoutLength(command, type, length));
}

void TxPacket::BuildExact(std::uint8_t command, std::uint8_t type,
                          std::span<const std::uint8_t> payload) {
    Frame(command, type, payload, 0);
}

void TxPacket::Frame(std::uint8_t command, std::uint8_t type, std::span<const std::uint8_t> payload,
                     std::size_t layoutLength) {
    const std::size_t length = std::min(payload.size() + 1, MaxPacketLength);
    // The layout may be at most 58, so that the second trailer at 5 + layout stays within the 64
    // bytes.
    const std::size_t layout = std::max(layoutLength, length);
    Bytes[0] = PacketHeader;
    Bytes[1] = command;
    Bytes[2] = static_cast<std::uint8_t>(length);
    Bytes[3] = type;
    std::copy_n(payload.begin(), length - 1, Bytes.begin() + 4);
    // With length 5 and layout 12, bytes 8..14 are zeroed, the checksum goes to byte 15 and the
    // trailers to 16 and 17.
    std::fill(Bytes.begin() + 3 + static_cast<std::ptrdiff_t>(length),
              Bytes.begin() + 3 + static_cast<std::ptrdiff_t>(layout), 0);
    Bytes[3 + layout] = PacketChecksum(Bytes, length);
    Bytes[4 + layout] = PacketTrailer;
    Bytes[5 + layout] = PacketTrailer;
}

void ReplyBuffer::Fill(std::span<const std::uint8_t> reply) {
    const std::size_t n = std::min(reply.size(), ReplyCopySize);
    std::copy_n(reply.begin(), n, Bytes.begin());
    std::fill(Bytes.begin() + static_cast<std::ptrdiff_t>(n), Bytes.begin() + ReplyCopySize, 0);
}

// 1.0F has the bits 0x3F800000 and is stored as 00 00 80 3F.
void PutFloat32(std::span<std::uint8_t> at, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
}

float GetFloat32(std::span<const std::uint8_t> at) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | at[static_cast<std::size_t>(i)];
    return std::bit_cast<float>(bits);
}

// 300 is stored as 01 2C.
void PutBE16(std::span<std::uint8_t> at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace tavrion
