#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "link/Packet.h"

namespace tavrion::sim {

// One step of the cycle table. A ramp rate of 0 means the board's maximum rate.
struct CycleStepSetting {
    double celsius = 0.0;
    int holdSeconds = 0;
    double rampRate = 0.0;
};

// The run frame (0x13/0x04): start or stop, and the stages around the cycles.
struct RunFrameSetting {
    bool start = false;
    int cycles = 0;
    double denaturationCelsius = 95.0;
    int denaturationSeconds = 0;
    double holdCelsius = 50.0;
    int holdSeconds = 0;
};

// The melt run (0x13/0x0B): from start to end, a capture point every `increment` degrees.
struct MeltSetting {
    bool start = false;
    double startCelsius = 60.0;
    double endCelsius = 95.0;
    double increment = 1.0;
};

// What the program downloaded for the next run.
struct ThermalProtocol {
    double lidCelsius = 105.0;
    std::vector<CycleStepSetting> steps;
    RunFrameSetting frame;
    MeltSetting melt;
};

// Readers of the protocol packets. Each gives nothing when the payload does not hold what the
// packet announces (step count against length, temperatures that are not numbers).
std::optional<double> ParseLidTemperature(const PacketBytes& packet);
std::optional<std::vector<CycleStepSetting>> ParseCycleTable(const PacketBytes& packet,
                                                             bool withRampRates);
std::optional<RunFrameSetting> ParseRunFrame(const PacketBytes& packet);
std::optional<MeltSetting> ParseMelt(const PacketBytes& packet);

} // namespace tavrion::sim
