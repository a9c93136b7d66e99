/*
 * Turns lid, cycle table, run frame and melt packets into settings, reading fields at fixed packet
 * offsets. A parser that rejects a packet returns nothing, so the board keeps its earlier
 * settings. Temperature ranges are not checked here; the board clamps them when it sets heater
 * targets.
 */
#include "sim/ThermalProtocol.h"

#include <cmath>
#include <span>

namespace tavrion::sim {

namespace {

constexpr std::size_t StepRecordSize = 6;
constexpr std::size_t RampStepRecordSize = 10;
constexpr std::size_t CycleTableHeader = 4; // type, 3, 1, N
constexpr std::size_t FirstStepAt = 7;

double Float32At(const PacketBytes& packet, std::size_t at) {
    return GetFloat32(std::span(packet).subspan(at, 4));
}

int BE16At(const PacketBytes& packet, std::size_t at) {
    return packet[at] << 8 | packet[at + 1];
}

bool AllFinite(std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

std::optional<double> ParseLidTemperature(const PacketBytes& packet) {
    const double celsius = Float32At(packet, 5);
    if (!std::isfinite(celsius))
        return std::nullopt;
    return celsius;
}

std::optional<std::vector<CycleStepSetting>> ParseCycleTable(const PacketBytes& packet,
                                                             bool withRampRates) {
    const std::size_t recordSize = withRampRates ? RampStepRecordSize : StepRecordSize;
    const std::size_t count = packet[6];
    // Two steps need a length byte of 4 + 2 * 6 = 16, or 24 with ramp rates. A count of zero
    // passes and gives an empty table, which makes the run skip cycling.
    if (packet[2] != CycleTableHeader + recordSize * count)
        return std::nullopt;
    std::vector<CycleStepSetting> steps;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = FirstStepAt + i * recordSize;
        CycleStepSetting step{Float32At(packet, at), BE16At(packet, at + 4),
                              withRampRates ? Float32At(packet, at + 6) : 0.0};
        if (!AllFinite({step.celsius, step.rampRate}))
            return std::nullopt;
        steps.push_back(step);
    }
    return steps;
}

std::optional<RunFrameSetting> ParseRunFrame(const PacketBytes& packet) {
    // Any first byte other than 1 leaves start false; the board then ends the run only if that
    // byte is 0.
    RunFrameSetting frame{packet[4] == 1,        packet[5],
                          Float32At(packet, 7),  BE16At(packet, 11),
                          Float32At(packet, 13), BE16At(packet, 17)};
    if (!AllFinite({frame.denaturationCelsius, frame.holdCelsius}))
        return std::nullopt;
    return frame;
}

std::optional<MeltSetting> ParseMelt(const PacketBytes& packet) {
    MeltSetting melt{packet[4] == 1, Float32At(packet, 5), Float32At(packet, 9),
                     Float32At(packet, 13)};
    // A zero increment would hold the melt at its start point. The increment stays positive for
    // falling melts too, as the direction comes from start and end.
    if (!AllFinite({melt.startCelsius, melt.endCelsius, melt.increment}) || melt.increment <= 0.0)
        return std::nullopt;
    return melt;
}

} // namespace tavrion::sim
