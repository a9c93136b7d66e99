#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavrion {

// One row of the instrument's command catalogue. A row covers the type bytes
// firstType..lastType; `length` 0 means the length depends on the payload.
struct CatalogueRow {
    std::uint8_t command;
    std::uint8_t firstType;
    std::uint8_t lastType;
    std::uint8_t length;
    std::uint8_t layoutLength; // checksum and trailer placed as for this length (0: as length)
};

// The row describing a packet with these command, type and length bytes, if any.
std::optional<CatalogueRow> FindCommand(std::uint8_t command, std::uint8_t type,
                                        std::uint8_t length);

// Where checksum and trailer sit for a packet with these bytes: the length byte,
// or the longer layout of the few commands that keep a short length byte.
std::size_t PacketLayoutLength(std::uint8_t command, std::uint8_t type, std::uint8_t length);

} // namespace tavrion
