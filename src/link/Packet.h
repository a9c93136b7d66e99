#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tavrion {

inline constexpr std::size_t PacketSize = 64; // bytes of one report after the report id
inline constexpr std::size_t ReplyBufferSize = 200;
inline constexpr std::size_t ReplyCopySize = 129; // bytes the reader copies after the report id
inline constexpr std::uint8_t PacketHeader = 0xAA;
inline constexpr std::uint8_t PacketTrailer = 0x17;
inline constexpr std::size_t MaxPacketLength = 0x39; // the flash page write

using PacketBytes = std::array<std::uint8_t, PacketSize>;

// Checksum of a packet: low 8 bits of the bytes 1..2+L. 0x17 would look like the trailer, so
// the instrument expects 0x18 in its place.
std::uint8_t PacketChecksum(std::span<const std::uint8_t> packet, std::size_t length);

// The program's one transmit buffer. Builders write from byte 0 into a zeroed buffer.
class TxPacket {
  public:
    PacketBytes Bytes{};

    void Clear() { Bytes.fill(0); }
    // Writes header, command, length, type and payload, then the checksum and trailer where
    // the command catalogue places them (a few commands keep a short length byte but are laid
    // out longer; the bytes in between are zero).
    void Build(std::uint8_t command, std::uint8_t type, std::span<const std::uint8_t> payload);
    // As Build, with checksum and trailer right after the payload whatever the catalogue says.
    void BuildExact(std::uint8_t command, std::uint8_t type, std::span<const std::uint8_t> payload);
    std::uint8_t Command() const { return Bytes[1]; }
    std::uint8_t Length() const { return Bytes[2]; }
    std::uint8_t Type() const { return Bytes[3]; }

  private:
    void Frame(std::uint8_t command, std::uint8_t type, std::span<const std::uint8_t> payload,
               std::size_t layout);
};

// The decoded reply: the report's bytes (64 from the instrument, up to 129 from a device that
// declares longer reports) followed by zeros.
struct ReplyBuffer {
    std::array<std::uint8_t, ReplyBufferSize> Bytes{};

    void Clear() { Bytes.fill(0); }
    // Copies the reply bytes of a report, at most 129, and zeroes the rest of those 129.
    void Fill(std::span<const std::uint8_t> reply);
    std::uint8_t ErrorCode() const { return Bytes[1]; }
    std::uint8_t Command() const { return Bytes[2]; }
    std::uint8_t Length() const { return Bytes[3]; }
    std::uint8_t Type() const { return Bytes[4]; }
    std::uint8_t Data(std::size_t offset) const {
        return offset < Bytes.size() ? Bytes[offset] : 0;
    }
};

// Little-endian IEEE single, as the instrument reads temperatures, times and coefficients.
void PutFloat32(std::span<std::uint8_t> at, float value);
float GetFloat32(std::span<const std::uint8_t> at);
// Big-endian 16-bit, as the instrument reads step and hold times.
void PutBE16(std::span<std::uint8_t> at, std::uint16_t value);

} // namespace tavrion
