/*
 * Lays out the payload of each command byte by byte and hands it to TxPacket, which adds header,
 * length byte, checksum and trailers. Short commands go through Send, SendFloat or SendLong; those
 * with several fields fill a zeroed array and put each value at its offset, so skipped bytes go
 * out as 0. Nothing is transmitted here: the packet waits in tx until it is written, and another
 * builder call before that overwrites it.
 */
#include "link/Commands.h"

#include <algorithm>
#include <array>

namespace tavrion::commands {

namespace {

// A float32 payload, least significant byte first.
std::array<std::uint8_t, 4> FloatBytes(float value) {
    std::array<std::uint8_t, 4> bytes{};
    PutFloat32(bytes, value);
    return bytes;
}

// The list size sets the length byte, which also counts the type: {0, 0} gives 3 and an empty list
// gives 1. Zeros in a list are therefore part of the command and cannot be dropped as filler.
void Send(TxPacket& tx, std::uint8_t command, std::uint8_t type,
          std::initializer_list<std::uint8_t> payload) {
    tx.Build(command, type, std::span(payload.begin(), payload.size()));
}

void SendFloat(TxPacket& tx, std::uint8_t command, std::uint8_t type, float value) {
    tx.Build(command, type, FloatBytes(value));
}

// Eleven zero bytes after a leading byte: the 12-length polls and requests.
void SendLong(TxPacket& tx, std::uint8_t command, std::uint8_t type, std::uint8_t first) {
    std::array<std::uint8_t, 11> payload{};
    payload[0] = first;
    tx.Build(command, type, payload);
}

// Yields 0..15 for a hex digit, 32 for a blank and 16 for anything else; there is no error result.
std::uint8_t HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    return c == ' ' ? 32 : 16;
}

// The sum wraps to 8 bits, which lets a leading blank act as a zero: " 5" gives 32 * 16 + 5 = 517,
// stored as 5. A missing character counts as 16, so "5" alone gives 5 * 16 + 16 = 96.
std::uint8_t HexPair(std::string_view text) {
    const char first = text.size() > 0 ? text[0] : '\0';
    const char second = text.size() > 1 ? text[1] : '\0';
    return static_cast<std::uint8_t>(HexDigit(first) * 16 + HexDigit(second));
}

} // namespace

void RegisterWrite(TxPacket& tx, SensorRegister reg, std::uint8_t value) {
    Send(tx, 0x01, static_cast<std::uint8_t>(reg), {value});
}

void SensorParameterReset(TxPacket& tx) {
    Send(tx, 0x01, 0x0F, {0, 0});
}

// The clamp comes before narrowing to float. Both limits are exact in float, so rounding cannot
// leave the range; 0.2 is sent as 1.0.
void IntegrationTime(TxPacket& tx, double ms) {
    SendFloat(tx, 0x01, 0x20, static_cast<float>(std::clamp(ms, 1.0, 10000.0)));
}

void LedValue(TxPacket& tx, std::uint8_t type, float value) {
    SendFloat(tx, 0x01, type, value);
}

// Shares command and type with LedSwitch; the three zero bytes make the length byte 5 here against
// 2 there.
void LedMask(TxPacket& tx, std::uint8_t mask) {
    Send(tx, 0x01, 0x23, {mask, 0, 0, 0});
}

void LedSwitch(TxPacket& tx, std::uint8_t mask) {
    Send(tx, 0x01, 0x23, {mask});
}

void ChannelSelection(TxPacket& tx, std::uint8_t channelMask) {
    Send(tx, 0x01, 0x24, {channelMask, 0, 0, 0});
}

void FrameSize(TxPacket& tx, bool large) {
    Send(tx, 0x01, 0x25, {static_cast<std::uint8_t>(large ? 1 : 0), 0, 0, 0});
}

void ChipSelection(TxPacket& tx, std::uint8_t chip) {
    Send(tx, 0x01, 0x26, {chip, 0});
}

void AutoSnap(TxPacket& tx, bool enabled) {
    Send(tx, 0x01, 0x28, {static_cast<std::uint8_t>(enabled ? 1 : 0)});
}

// The payload is 3 + 52 + 1 = 56 bytes, which with the type byte reaches MaxPacketLength (57)
// exactly; one more byte would be cut off. Byte 0 stays 0, and the parity is taken from the caller
// unchecked.
void FlashPageWrite(TxPacket& tx, std::uint8_t pageCount, std::uint8_t pageIndex,
                    std::span<const std::uint8_t, FlashPageDataSize> data, std::uint8_t parity) {
    std::array<std::uint8_t, 3 + FlashPageDataSize + 1> payload{};
    payload[1] = pageCount;
    payload[2] = pageIndex;
    std::copy(data.begin(), data.end(), payload.begin() + 3);
    payload.back() = parity;
    tx.Build(0x01, 0x2D, payload);
}

// Uses the same command and type as the page write, but with length byte 4 instead of 57.
void FlashErase(TxPacket& tx) {
    Send(tx, 0x01, 0x2D, {0x00, 0x01, 0xE0});
}

// The type byte holds the channel index in its high four bits and the kind in the low four:
// channel 2 with Frame12 gives 2 * 16 + 2 = 0x22. Both must stay below 16, or the kind spills into
// the channel or the channel wraps.
void Capture(TxPacket& tx, std::uint8_t channelIndex, std::uint8_t kind, std::uint8_t row) {
    SendLong(tx, 0x02, static_cast<std::uint8_t>(channelIndex * 16 + kind), row);
}

void ChipTemperatureRead(TxPacket& tx) {
    Send(tx, 0x04, 0x11, {0, 0});
}
void PcrTemperatureRead(TxPacket& tx) {
    Send(tx, 0x04, 0x12, {1, 0});
}
void LedRead(TxPacket& tx, std::uint8_t type) {
    Send(tx, 0x04, type, {});
}
void FirmwareVersionQuery(TxPacket& tx) {
    Send(tx, 0x04, 0x27, {0, 0, 0, 0});
}
void FlashRead(TxPacket& tx) {
    Send(tx, 0x04, 0x2D, {0});
}

void RamDataRead(TxPacket& tx) {
    Send(tx, 0x09, 0x01, {0});
}
void CyclerStop(TxPacket& tx) {
    Send(tx, 0x10, 0x00, {0x02, 0, 0, 0});
}

// The temperature sits in payload bytes 1..4, behind the leading 0x01; the six zero bytes after it
// bring the length byte to 12.
void LidTemperature(TxPacket& tx, float celsius) {
    std::array<std::uint8_t, 11> payload{};
    payload[0] = 0x01;
    PutFloat32(std::span(payload).subspan(1, 4), celsius);
    tx.Build(0x10, 0x01, payload);
}

void Fan(TxPacket& tx, bool on) {
    Send(tx, 0x10, 0x03, {static_cast<std::uint8_t>(on ? 0x03 : 0x02), 0, 0, 0});
}

void CloseTemperature(TxPacket& tx, float celsius) {
    SendFloat(tx, 0x10, 0x04, celsius);
}
void CloseTemperatureRead(TxPacket& tx) {
    Send(tx, 0x10, 0x05, {0, 0, 0, 0});
}
void StatusPoll(TxPacket& tx) {
    SendLong(tx, 0x10, 0x0A, 0x01);
}
void PidSetting(TxPacket& tx, std::uint8_t type, float value) {
    SendFloat(tx, 0x11, type, value);
}
void PidRead(TxPacket& tx) {
    Send(tx, 0x12, 0x01, {0x01, 0, 0, 0});
}

// A step is 4 bytes of temperature and 2 of hold time, plus 4 of ramp rate if wanted. The 4 taken
// off the maximum is the type byte and the three leading payload bytes, so (57 - 4) / 10 = 5 steps
// fit with ramp rates and 53 / 6 = 8 without. Further steps are dropped without notice.
void CyclingStage(TxPacket& tx, std::span<const CycleStep> steps, bool withRampRates) {
    const std::size_t stepSize = withRampRates ? 10 : 6;
    // The longest packet holds 5 steps with ramp rates, 9 without.
    const std::size_t count = std::min(steps.size(), (MaxPacketLength - 4) / stepSize);
    // The count is written after the cap, so it matches the steps that follow.
    std::vector<std::uint8_t> payload{3, 1, static_cast<std::uint8_t>(count)};
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = payload.size();
        // Growing the vector may move its storage, so the spans below are taken anew after each
        // resize.
        payload.resize(at + stepSize);
        PutFloat32(std::span(payload).subspan(at, 4), steps[i].celsius);
        PutBE16(std::span(payload).subspan(at + 4, 2), steps[i].holdSeconds);
        if (withRampRates)
            PutFloat32(std::span(payload).subspan(at + 6, 4), steps[i].rampRate);
    }
    tx.Build(0x13, withRampRates ? 0x09 : 0x03, payload);
}

// Payload byte 2 stays 0. The four values then fill bytes 3..14 without a gap, temperatures low
// byte first and times high byte first.
void RunFrame(TxPacket& tx, const RunFrameFields& f) {
    std::array<std::uint8_t, 15> payload{};
    payload[0] = f.start ? 1 : 0;
    payload[1] = f.cycles;
    PutFloat32(std::span(payload).subspan(3, 4), f.denaturationCelsius);
    PutBE16(std::span(payload).subspan(7, 2), f.denaturationSeconds);
    PutFloat32(std::span(payload).subspan(9, 4), f.holdCelsius);
    PutBE16(std::span(payload).subspan(13, 2), f.holdSeconds);
    tx.Build(0x13, 0x04, payload);
}

// The third float is fixed at 1.0; callers choose just the two temperatures.
void MeltStage(TxPacket& tx, float startCelsius, float endCelsius) {
    std::array<std::uint8_t, 13> payload{};
    payload[0] = 1;
    PutFloat32(std::span(payload).subspan(1, 4), startCelsius);
    PutFloat32(std::span(payload).subspan(5, 4), endCelsius);
    PutFloat32(std::span(payload).subspan(9, 4), 1.0F);
    tx.Build(0x13, 0x0B, payload);
}

void Overshoot(TxPacket& tx, float heatingTime, float heatingCelsius, float coolingTime,
               float coolingCelsius) {
    std::array<std::uint8_t, 17> payload{};
    // The array order is the order in the packet: the floats start at payload bytes 1, 5, 9 and
    // 13, and byte 0 stays 0.
    const std::array values{heatingTime, heatingCelsius, coolingTime, coolingCelsius};
    for (std::size_t i = 0; i < values.size(); ++i)
        PutFloat32(std::span(payload).subspan(1 + 4 * i, 4), values[i]);
    tx.Build(0x13, 0x08, payload);
}

void StatusRequest(TxPacket& tx, std::uint8_t type) {
    SendLong(tx, 0x14, type, 0x01);
}
void OvershootRead(TxPacket& tx, std::uint8_t type) {
    Send(tx, 0x14, type, {});
}
void RunPoll(TxPacket& tx) {
    SendLong(tx, 0x14, 0x0D, 0x00);
}
void CyclerStateQuery(TxPacket& tx) {
    Send(tx, 0x14, 0x15, {0, 0, 0, 0});
}
void CapturePointQuery(TxPacket& tx) {
    Send(tx, 0x15, 0x01, {0, 0, 0, 0});
}
void LidAndPowerPoll(TxPacket& tx) {
    Send(tx, 0x17, 0x01, {});
}

// Separators are not skipped, so the text must be unbroken pairs. "AB CD" is read as "AB" and "
// C", giving AB 0C, and the D is dropped.
std::vector<std::uint8_t> HexTextBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(HexPair(text.substr(i, 2)));
    return bytes;
}

// BuildExact keeps the catalogue out of it, so the checksum follows the operator's data directly
// even for a command that is normally laid out longer. Data beyond 56 bytes is cut off.
void DebugPacket(TxPacket& tx, std::string_view commandHex, std::string_view typeHex,
                 std::string_view dataHex) {
    const auto payload = HexTextBytes(dataHex);
    tx.BuildExact(HexPair(commandHex), HexPair(typeHex), payload);
}

} // namespace tavrion::commands
