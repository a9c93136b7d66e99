#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "link/Packet.h"

// Builders for every command the program sends. Each fills the zeroed transmit buffer
// completely, checksum and trailer included.
namespace tavrion::commands {

// Sensor register ids of command 0x01 (write) and 0x04 (read).
enum class SensorRegister : std::uint8_t {
    Rampgen = 0x01,
    Range = 0x02,
    V24 = 0x03,
    V20 = 0x04,
    V15 = 0x05,
    Ipix = 0x06,
    Switch = 0x07,
    PixBinning = 0x08,
    AmuxSelect = 0x09,
    TestAdcSel = 0x0A,
};

// --- sensor (command 0x01) ---
void RegisterWrite(TxPacket& tx, SensorRegister reg, std::uint8_t value);
void SensorParameterReset(TxPacket& tx);
void IntegrationTime(TxPacket& tx, double ms);               // clamped to 1 .. 10000 ms
void LedValue(TxPacket& tx, std::uint8_t type, float value); // type 0x21 or 0x22
void LedMask(TxPacket& tx, std::uint8_t mask);               // cycler page LED buttons
void LedSwitch(TxPacket& tx, std::uint8_t mask);             // short form: main-control page, blink
void ChannelSelection(TxPacket& tx, std::uint8_t channelMask);
void FrameSize(TxPacket& tx, bool large); // false 12 x 12, true 24 x 24
void ChipSelection(TxPacket& tx, std::uint8_t chip);
void AutoSnap(TxPacket& tx, bool enabled);
inline constexpr std::size_t FlashPageDataSize = 52;
void FlashPageWrite(TxPacket& tx, std::uint8_t pageCount, std::uint8_t pageIndex,
                    std::span<const std::uint8_t, FlashPageDataSize> data, std::uint8_t parity);
void FlashErase(TxPacket& tx);

// --- capture (command 0x02) ---
enum CaptureKind : std::uint8_t { Row12 = 1, Frame12 = 2, Row24 = 7, Frame24 = 8 };
inline constexpr std::uint8_t WholeFrame = 0xFF;
void Capture(TxPacket& tx, std::uint8_t channelIndex, std::uint8_t kind, std::uint8_t row);

// --- reads (command 0x04) ---
void ChipTemperatureRead(TxPacket& tx);        // "CIS_TEMP", 0x11
void PcrTemperatureRead(TxPacket& tx);         // "PCR_TEMP2", 0x12
void LedRead(TxPacket& tx, std::uint8_t type); // 0x21 or 0x22
void FirmwareVersionQuery(TxPacket& tx);
void FlashRead(TxPacket& tx);

// --- thermal board ---
void RamDataRead(TxPacket& tx);
void CyclerStop(TxPacket& tx);
void LidTemperature(TxPacket& tx, float celsius);
void Fan(TxPacket& tx, bool on);
void CloseTemperature(TxPacket& tx, float celsius);
void CloseTemperatureRead(TxPacket& tx);
void StatusPoll(TxPacket& tx);
void PidSetting(TxPacket& tx, std::uint8_t type, float value); // 0x01..0x18
void PidRead(TxPacket& tx);

struct CycleStep {
    float celsius;
    std::uint16_t holdSeconds;
    float rampRate;
};
// 0x13/0x09 when `withRampRates`, else 0x13/0x03.
void CyclingStage(TxPacket& tx, std::span<const CycleStep> steps, bool withRampRates);
struct RunFrameFields {
    bool start;
    std::uint8_t cycles;
    float denaturationCelsius;
    std::uint16_t denaturationSeconds;
    float holdCelsius;
    std::uint16_t holdSeconds;
};
void RunFrame(TxPacket& tx, const RunFrameFields& fields);
void MeltStage(TxPacket& tx, float startCelsius, float endCelsius);
void Overshoot(TxPacket& tx, float heatingTime, float heatingCelsius, float coolingTime,
               float coolingCelsius);
void StatusRequest(TxPacket& tx, std::uint8_t type); // 0x01 or 0x02
void OvershootRead(TxPacket& tx, std::uint8_t type); // 0x05 or 0x06
void RunPoll(TxPacket& tx);
void CyclerStateQuery(TxPacket& tx);
void CapturePointQuery(TxPacket& tx);
void LidAndPowerPoll(TxPacket& tx);

// The imager page's protocol debug packet from the operator's hex texts.
void DebugPacket(TxPacket& tx, std::string_view commandHex, std::string_view typeHex,
                 std::string_view dataHex);
// Operator hex text read two characters at a time; an odd last character is dropped.
std::vector<std::uint8_t> HexTextBytes(std::string_view text);

} // namespace tavrion::commands
