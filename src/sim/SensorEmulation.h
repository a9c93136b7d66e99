#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "link/Commands.h"
#include "link/Packet.h"

namespace tavrion::sim {

inline constexpr int SensorChips = 4;
inline constexpr std::size_t SensorRegisters = 0x0A; // register ids 0x01 .. 0x0A

// What one sensor chip holds: its register bytes and its integration time.
struct ChipState {
    std::array<std::uint8_t, SensorRegisters> registers{};
    float integrationTimeMs = 1.0F;

    std::uint8_t Register(commands::SensorRegister reg) const {
        return registers[static_cast<std::size_t>(reg) - 1];
    }
    bool LowGain() const { return Register(commands::SensorRegister::Switch) == 1; }
};

// The imaging side of the instrument as the program left it, for tests and the frame
// synthesis: the chips, which of them the next per-chip command reaches, frame size and LEDs.
struct SensorState {
    std::array<ChipState, SensorChips> chips{};
    int selectedChip = 0;    // index 0-3
    bool largeFrame = false; // 24 x 24 instead of 12 x 12
    std::uint8_t leds = 0;   // the LED byte last written: bit 7 multi-LED mode, bits 0-3 LEDs
};

// The firmware's sensor commands: register writes and reads, chip selection, reset,
// integration time, frame size, LEDs and the two temperature reads.
class SensorEmulation {
  public:
    SensorEmulation();

    // The reply to a well-framed packet, or nothing when the packet is not a sensor command.
    std::optional<PacketBytes> Receive(const PacketBytes& packet);
    const SensorState& State() const { return state_; }

    static constexpr float ChipCelsius = 31.5F;     // "CIS_TEMP"
    static constexpr float PcrBlockCelsius = 25.0F; // "PCR_TEMP2"

  private:
    bool Write(std::uint8_t type, const PacketBytes& packet);
    std::optional<PacketBytes> Read(std::uint8_t type) const;
    void Reset();
    ChipState& SelectedChip();
    const ChipState& SelectedChip() const;

    SensorState state_;
};

} // namespace tavrion::sim
