#include "sim/ThermalSettings.h"

#include <span>

#include "sim/Reply.h"

namespace tavrion::sim {

namespace {

// One stored float: where a write carries it, its factory value, and the read that answers
// it alone (read command 0: it is read only within the PID reply).
struct FloatSetting {
    std::uint8_t command;
    std::uint8_t type;
    std::uint8_t offset;
    float factory;
    std::uint8_t readCommand = 0;
    std::uint8_t readType = 0;
};

constexpr std::uint8_t PidCommand = 0x11;
constexpr std::uint8_t OvershootCommand = 0x13;
constexpr std::uint8_t OvershootType = 0x08;

// The first nine in the order of the PID reply: zone setting, then KP, KI, KD, KL of zone 0
// and of zone 1. The factory values are the ones the cycler page opens with.
constexpr std::array<FloatSetting, ThermalSettings::Count> Settings{{
    {PidCommand, 0x09, 4, 10.0F},
    {PidCommand, 0x01, 4, 50.0F},
    {PidCommand, 0x02, 4, 0.5F},
    {PidCommand, 0x04, 4, 30.0F},
    {PidCommand, 0x08, 4, 0.5F},
    {PidCommand, 0x11, 4, 50.0F},
    {PidCommand, 0x12, 4, 0.75F},
    {PidCommand, 0x14, 4, 50.0F},
    {PidCommand, 0x18, 4, 1.2F},
    {0x01, 0x21, 4, 0.0F, 0x04, 0x21},                       // LED setup time
    {0x01, 0x22, 4, 0.0F, 0x04, 0x22},                       // LED hold time
    {0x10, 0x04, 4, 0.0F, 0x10, 0x05},                       // close temperature
    {OvershootCommand, OvershootType, 5, 5.0F},              // heating time
    {OvershootCommand, OvershootType, 9, 4.0F},              // heating temperature
    {OvershootCommand, OvershootType, 13, 4.0F, 0x14, 0x05}, // cooling time
    {OvershootCommand, OvershootType, 17, 4.0F, 0x14, 0x06}, // cooling temperature
}};
constexpr std::size_t PidSettings = 9;

constexpr std::uint8_t FanCommand = 0x10;
constexpr std::uint8_t FanSwitchType = 0x03;
constexpr std::uint8_t FanStatusType = 0x0A;
constexpr std::uint8_t FanOnByte = 0x03;
constexpr std::uint8_t FanOffByte = 0x02;
constexpr std::uint8_t PidReadCommand = 0x12;
constexpr std::uint8_t PidReadType = 0x01;
constexpr std::size_t PidReplyFirstValueAt = 6;

PacketBytes Acknowledge(const PacketBytes& packet) {
    return BuildReply(FirmwareError::None, packet[1], packet[3]);
}

} // namespace

ThermalSettings::ThermalSettings() {
    for (std::size_t i = 0; i < Count; ++i)
        values_[i] = Settings[i].factory;
}

std::optional<PacketBytes> ThermalSettings::Receive(const PacketBytes& packet) {
    const std::uint8_t command = packet[1];
    const std::uint8_t type = packet[3];
    if (command == FanCommand && type == FanSwitchType) {
        if (packet[4] == FanOnByte || packet[4] == FanOffByte)
            fanOn_ = packet[4] == FanOnByte;
        return Acknowledge(packet);
    }
    if (Write(packet))
        return Acknowledge(packet);
    return Read(command, type);
}

bool ThermalSettings::Write(const PacketBytes& packet) {
    bool written = false;
    for (std::size_t i = 0; i < Count; ++i) {
        if (Settings[i].command != packet[1] || Settings[i].type != packet[3])
            continue;
        values_[i] = GetFloat32(std::span(packet).subspan(Settings[i].offset, 4));
        written = true;
    }
    return written;
}

std::optional<PacketBytes> ThermalSettings::Read(std::uint8_t command, std::uint8_t type) const {
    if (command == PidReadCommand && type == PidReadType)
        return PidReply();
    if (command == FanCommand && type == FanStatusType) {
        const std::array<std::uint8_t, 1> status{static_cast<std::uint8_t>(fanOn_ ? 1 : 0)};
        return BuildReply(FirmwareError::None, command, type, status);
    }
    for (std::size_t i = 0; i < Count; ++i) {
        if (Settings[i].readCommand != command || Settings[i].readType != type)
            continue;
        std::array<std::uint8_t, 4> data{};
        PutFloat32(data, values_[i]);
        return BuildReply(FirmwareError::None, command, type, data);
    }
    return std::nullopt;
}

PacketBytes ThermalSettings::PidReply() const {
    std::array<std::uint8_t, PidReplyFirstValueAt - ReplyDataOffset + 4 * PidSettings> data{};
    for (std::size_t i = 0; i < PidSettings; ++i)
        PutFloat32(std::span(data).subspan(PidReplyFirstValueAt - ReplyDataOffset + 4 * i, 4),
                   values_[i]);
    return BuildReply(FirmwareError::None, PidReadCommand, PidReadType, data);
}

} // namespace tavrion::sim
