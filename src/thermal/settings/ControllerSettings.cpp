/*
 * Sends the controller, LED, overshoot and fan settings to the cycler and puts the values it
 * reports back into the page's texts. Each On... handler wraps a packet builder in
 * SendCyclerCommand, or in SendCyclerPair when two packets belong together. Replies come in
 * separately through the Show... methods, which pick out floats at fixed byte offsets. The type
 * codes defined at the top link requests to replies, so both sides have to use the same ones.
 */
#include "thermal/settings/ControllerSettings.h"

#include <array>

#include "common/TextConversion.h"
#include "common/TextFormat.h"
#include "link/Commands.h"
#include "thermal/protocol/ProtocolText.h"
#include "thermal/settings/CyclerSend.h"

namespace tavrion {

namespace {

// Ties a coefficient's text member to its type code in each zone, so one table serves both sending
// and showing. The zone 1 code is the zone 0 code plus 0x10.
struct PidTypes {
    std::string PidZone::*field;
    std::uint8_t zone0Type;
    std::uint8_t zone1Type;
};

// Indexed by PidCoefficient.
constexpr std::array<PidTypes, 4> PidCoefficientTypes{{
    {&PidZone::Kp, 0x01, 0x11},
    {&PidZone::Ki, 0x02, 0x12},
    {&PidZone::Kd, 0x04, 0x14},
    {&PidZone::Kl, 0x08, 0x18},
}};

constexpr std::uint8_t ZoneSetType = 0x09;
constexpr std::uint8_t LedSetupType = 0x21;
constexpr std::uint8_t LedHoldType = 0x22;
constexpr std::uint8_t LedOnMask = 0x80;
constexpr std::uint8_t LedsOffMask = 0x80;
constexpr std::uint8_t OvershootCoolTimeType = 0x05;
constexpr std::uint8_t OvershootCoolTempType = 0x06;

// No range is checked here; the text is sent as it parses.
float FieldFloat(const std::string& text) {
    return static_cast<float>(ParseDecimal(text));
}

// "%g" of the float32 at `offset` of the reply.
std::string FloatText(const ReplyBuffer& reply, std::size_t offset) {
    return Format("%g", static_cast<double>(GetFloat32(std::span(reply.Bytes).subspan(offset, 4))));
}

} // namespace

void ControllerSettings::OnPidSet(PidCoefficient coefficient) {
    // The enumerator is used as the index, so the table order must match PidCoefficient.
    const PidTypes& t = PidCoefficientTypes[static_cast<std::size_t>(coefficient)];
    SendCyclerPair(
        context_,
        [&](TxPacket& tx) { commands::PidSetting(tx, t.zone0Type, FieldFloat(Zone0.*t.field)); },
        [&](TxPacket& tx) { commands::PidSetting(tx, t.zone1Type, FieldFloat(Zone1.*t.field)); });
}

void ControllerSettings::OnZoneSet() {
    SendCyclerCommand(context_, [this](TxPacket& tx) {
        commands::PidSetting(tx, ZoneSetType, FieldFloat(ZoneSetText));
    });
}

void ControllerSettings::OnPidRead() {
    SendCyclerCommand(context_, commands::PidRead);
}

void ControllerSettings::OnLedSet() {
    SendCyclerPair(
        context_,
        [&](TxPacket& tx) { commands::LedValue(tx, LedSetupType, FieldFloat(LedSetupTime)); },
        [&](TxPacket& tx) { commands::LedValue(tx, LedHoldType, FieldFloat(LedHoldTime)); });
}

void ControllerSettings::OnLedRead() {
    SendCyclerPair(
        context_, [](TxPacket& tx) { commands::LedRead(tx, LedSetupType); },
        [](TxPacket& tx) { commands::LedRead(tx, LedHoldType); });
}

void ControllerSettings::OnLedOn(int led) {
    // LEDs count from 1, so LED 3 gives 0x80 | 0x04 = 0x84. The usable range ends at 7, because 8
    // would give plain 0x80, the mask OnLedOff sends.
    const auto mask = static_cast<std::uint8_t>(LedOnMask | (1U << (led - 1)));
    SendCyclerCommand(context_, [mask](TxPacket& tx) { commands::LedMask(tx, mask); });
}

void ControllerSettings::OnLedOff() {
    SendCyclerCommand(context_, [](TxPacket& tx) { commands::LedMask(tx, LedsOffMask); });
}

// Asks for the cooling time and temperature only; the heating pair is not requested.
void ControllerSettings::OnOvershootRead() {
    SendCyclerPair(
        context_, [](TxPacket& tx) { commands::OvershootRead(tx, OvershootCoolTimeType); },
        [](TxPacket& tx) { commands::OvershootRead(tx, OvershootCoolTempType); });
}

void ControllerSettings::OnFan(bool on) {
    SendCyclerCommand(context_, [on](TxPacket& tx) { commands::Fan(tx, on); });
}

void ControllerSettings::OnCloseTemp() {
    SendCyclerCommand(context_, [this](TxPacket& tx) {
        commands::CloseTemperature(tx, FieldFloat(CloseTemperatureText));
    });
}

void ControllerSettings::OnFanRead() {
    SendCyclerCommand(context_, commands::CloseTemperatureRead);
}

// The zone setting is at byte 6, followed by four floats per zone in table order: zone 0 at 10,
// 14, 18 and 22, zone 1 at 26, 30, 34 and 38. The reply must therefore hold at least 42 bytes.
void ControllerSettings::ShowPidReply(const ReplyBuffer& reply) {
    ZoneSetText = FloatText(reply, 6);
    std::size_t at = 10;
    for (PidZone* zone : {&Zone0, &Zone1}) {
        for (const PidTypes& t : PidCoefficientTypes) {
            (*zone).*t.field = FloatText(reply, at);
            at += 4;
        }
    }
}

void ControllerSettings::ShowSettingsReply(const ReplyBuffer& reply) {
    // Stays null for a reply that matches none of the cases, and then no text changes.
    std::string* field = nullptr;
    // Command and type are tested together because type codes repeat between commands: 0x05 is the
    // fan reading here but the cooling time in ShowOvershootReply.
    if (reply.Command() == 0x04 && reply.Type() == LedSetupType)
        field = &LedReadSetupTime;
    else if (reply.Command() == 0x04 && reply.Type() == LedHoldType)
        field = &LedReadHoldTime;
    else if (reply.Command() == 0x10 && reply.Type() == 0x05)
        field = &FanReadText;
    if (field)
        *field = FloatText(reply, 5);
}

// Only the type is tested, so the caller must pass in nothing but overshoot replies. The value
// lands in the texts the caller supplies, and other types leave them alone.
void ControllerSettings::ShowOvershootReply(const ReplyBuffer& reply,
                                            ProtocolTexts& protocolFields) {
    if (reply.Type() == OvershootCoolTimeType)
        protocolFields[ProtocolField::OverCoolTime] = FloatText(reply, 5);
    else if (reply.Type() == OvershootCoolTempType)
        protocolFields[ProtocolField::OverCoolTemp] = FloatText(reply, 5);
}

} // namespace tavrion
