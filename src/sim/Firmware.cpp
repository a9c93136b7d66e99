/*
 * Answers packets by checking their framing and then offering them to the boards in turn. Receive
 * first moves the thermal board to the current time, so that replies rest on its present state,
 * then logs the packet and either returns one error reply or hands it to Dispatch. The boards are
 * linked: the imaging board holds references to the sensor emulation and the thermal board, and a
 * run start reported by the thermal board calls the imaging board's StartRun.
 */
#include "sim/Firmware.h"

#include <array>
#include <span>
#include <utility>

#include "sim/PacketCheck.h"
#include "sim/Reply.h"

namespace tavrion::sim {

namespace {

constexpr std::uint8_t CaptureCommand = 0x02;

// Packs command and type into one value for the switch in Dispatch: 0x04 and 0x27 give 0x0427.
constexpr std::uint16_t Key(std::uint8_t command, std::uint8_t type) {
    return static_cast<std::uint16_t>(command << 8 | type);
}

struct BoardVersion {
    std::uint8_t major;
    std::uint8_t minor;
    std::uint8_t yearSince2000;
    std::uint8_t month;
    std::uint8_t day;
};

constexpr BoardVersion MainBoard{2, 3, 24, 5, 17};
constexpr BoardVersion TempControlBoard{1, 8, 23, 11, 2};
constexpr BoardVersion ImageBoard{1, 5, 24, 2, 20};

// The version reply comes from a board of kind 16, which also reports its two sub-boards.
constexpr std::uint8_t MainBoardKind = 16;
constexpr std::size_t VersionReplyLength = 23;

void PutVersion(std::span<std::uint8_t> data, std::size_t replyOffset, const BoardVersion& v) {
    // The offset counts from the start of the reply, while data begins ReplyDataOffset bytes into
    // it.
    const std::size_t at = replyOffset - ReplyDataOffset;
    data[at] = v.major;
    data[at + 1] = v.minor;
    data[at + 2] = v.yearSince2000;
    data[at + 3] = v.month;
    data[at + 4] = v.day;
}

PacketBytes VersionReply() {
    std::array<std::uint8_t, VersionReplyLength - 1> data{};
    data[0] = MainBoardKind;
    PutVersion(data, 6, MainBoard);
    PutVersion(data, 12, TempControlBoard);
    PutVersion(data, 18, ImageBoard);
    return BuildReply(FirmwareError::None, 0x04, 0x27, data);
}

} // namespace

Firmware::Firmware(std::function<long long()> clockMs) : clockMs_(std::move(clockMs)) {
    // The handler captures this object's address, which holds because Firmware can be neither
    // copied nor moved.
    thermal_.SetRunStartHandler([this] { imaging_.StartRun(); });
}

void Firmware::CatchUp() {
    if (clockMs_)
        thermal_.AdvanceTo(clockMs_());
}

ThermalBoard& Firmware::Thermal() {
    CatchUp();
    return thermal_;
}

std::vector<PacketBytes> Firmware::Receive(const PacketBytes& packet) {
    CatchUp();
    received_.push_back(packet);
    const FirmwareError error = CheckPacket(packet);
    if (error != FirmwareError::None)
        return {BuildReply(error, packet[1], packet[3])};
    return Dispatch(packet);
}

std::vector<PacketBytes> Firmware::Dispatch(const PacketBytes& packet) {
    const std::uint8_t command = packet[1];
    const std::uint8_t type = packet[3];
    if (command == CaptureCommand)
        return imaging_.Capture(packet);
    // An empty result means the board does not claim the packet, so the sensor has first say, then
    // the thermal board, and the switch gets the rest.
    if (auto reply = sensor_.Receive(packet))
        return {*reply};
    if (auto reply = thermal_.Receive(packet))
        return {*reply};
    switch (Key(command, type)) {
    case Key(0x04, 0x27):
        return {VersionReply()};
    case Key(0x01, 0x2D):
    case Key(0x04, 0x2D):
        return flash_.Receive(packet);
    default: // accepted and acknowledged
        return {BuildReply(FirmwareError::None, command, type)};
    }
}

} // namespace tavrion::sim
