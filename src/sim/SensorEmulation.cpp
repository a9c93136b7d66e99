#include "sim/SensorEmulation.h"

#include <span>

#include "sim/Reply.h"

namespace tavrion::sim {

namespace {

constexpr std::uint8_t WriteCommand = 0x01;
constexpr std::uint8_t ReadCommand = 0x04;
constexpr std::uint8_t ResetType = 0x0F;
constexpr std::uint8_t IntegrationTimeType = 0x20;
constexpr std::uint8_t LedType = 0x23;
constexpr std::uint8_t FrameSizeType = 0x25;
constexpr std::uint8_t ChipSelectionType = 0x26;
constexpr std::uint8_t ChipTemperatureType = 0x11;
constexpr std::uint8_t PcrTemperatureType = 0x12;

// A reset leaves every chip as the imager page then shows its selectors: Rampgen 0x88,
// Range 0x0F, V24, V20, V15 and Ipix 0x08, high gain, binning 0x0F, Vbgr, TestADC.
constexpr std::array<std::uint8_t, SensorRegisters> ResetRegisters{0x88, 0x0F, 0x08, 0x08, 0x08,
                                                                   0x08, 0x00, 0x0F, 0x00, 0x00};
constexpr float ResetIntegrationTimeMs = 1.0F;

bool IsRegister(std::uint8_t type) {
    return type >= 1 && type <= SensorRegisters;
}

PacketBytes FloatReply(std::uint8_t type, float value) {
    std::array<std::uint8_t, 4> data{};
    PutFloat32(data, value);
    return BuildReply(FirmwareError::None, ReadCommand, type, data);
}

} // namespace

SensorEmulation::SensorEmulation() {
    Reset();
}

ChipState& SensorEmulation::SelectedChip() {
    return state_.chips[static_cast<std::size_t>(state_.selectedChip)];
}

const ChipState& SensorEmulation::SelectedChip() const {
    return state_.chips[static_cast<std::size_t>(state_.selectedChip)];
}

std::optional<PacketBytes> SensorEmulation::Receive(const PacketBytes& packet) {
    const std::uint8_t command = packet[1];
    const std::uint8_t type = packet[3];
    if (command == WriteCommand && Write(type, packet))
        return BuildReply(FirmwareError::None, command, type);
    if (command == ReadCommand)
        return Read(type);
    return std::nullopt;
}

bool SensorEmulation::Write(std::uint8_t type, const PacketBytes& packet) {
    const std::uint8_t value = packet[4];
    if (IsRegister(type)) {
        SelectedChip().registers[type - 1U] = value;
        return true;
    }
    switch (type) {
    case ResetType:
        Reset();
        return true;
    case IntegrationTimeType:
        SelectedChip().integrationTimeMs = GetFloat32(std::span(packet).subspan(4, 4));
        return true;
    case LedType:
        state_.leds = value;
        return true;
    case FrameSizeType:
        state_.largeFrame = value != 0;
        return true;
    case ChipSelectionType:
        // An index beyond the last chip addresses nothing; the selection stays.
        if (value < SensorChips)
            state_.selectedChip = value;
        return true;
    default:
        return false;
    }
}

std::optional<PacketBytes> SensorEmulation::Read(std::uint8_t type) const {
    if (IsRegister(type)) {
        const std::array<std::uint8_t, 1> value{SelectedChip().registers[type - 1U]};
        return BuildReply(FirmwareError::None, ReadCommand, type, value);
    }
    if (type == ChipTemperatureType)
        return FloatReply(type, ChipCelsius);
    if (type == PcrTemperatureType)
        return FloatReply(type, PcrBlockCelsius);
    return std::nullopt;
}

// Only the chips' own parameters return to their reset values; which chip is addressed, the
// frame size and the LEDs are the board's and stay.
void SensorEmulation::Reset() {
    for (ChipState& chip : state_.chips) {
        chip.registers = ResetRegisters;
        chip.integrationTimeMs = ResetIntegrationTimeMs;
    }
}

} // namespace tavrion::sim
