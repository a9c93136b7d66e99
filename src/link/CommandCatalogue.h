#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tavrion {

// Relay message with which a page hands a packet to the main window.
enum class RelayMessage : std::uint8_t { Direct, Graphic, Trim, Cycler };

// Who receives the instrument's answer to a command.
enum class ReplyRoute : std::uint8_t {
    None,         // acknowledged, nothing routed
    ImageRows,    // one reply per sensor row
    ImagerPage,   // temperatures, flash blocks
    CyclerPage,   // settings, status, LED, PID, RAM data
    MainControl,  // run status, stage acknowledgements
    VersionText,  // firmware version reply
    CyclerState,  // one-shot cycler state
    CapturePoint, // capture point of the cycle
    AsCommand,    // the debug packet: whatever that command gets
};

// One row of the instrument's command catalogue. A row covers the type bytes
// firstType..lastType; `length` 0 means the length depends on the payload.
struct CommandSpec {
    std::uint8_t command;
    std::uint8_t firstType;
    std::uint8_t lastType;
    std::uint8_t length;
    std::uint8_t layoutLength; // checksum and trailer placed as for this length (0: as length)
    RelayMessage relay;
    std::uint8_t relayMode;
    ReplyRoute reply;
    std::string_view name;
};

std::span<const CommandSpec> CommandCatalogue();

// The row describing a packet with these command, type and length bytes, if any.
std::optional<CommandSpec> FindCommand(std::uint8_t command, std::uint8_t type,
                                       std::uint8_t length);

// Where checksum and trailer sit for a packet with these bytes: the length byte,
// or the longer layout of the few commands that keep a short length byte.
std::size_t PacketLayoutLength(std::uint8_t command, std::uint8_t type, std::uint8_t length);

} // namespace tavrion
