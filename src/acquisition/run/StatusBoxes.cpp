/*
 * Decodes a thermal status reply at fixed positions and spreads it over the two text boxes, the
 * run's history and LidCelsius. Each reply adds one entry to every history list used here, which
 * keeps those lists in step.
 */
#include "acquisition/run/StatusBoxes.h"

#include <span>

#include "common/TextFormat.h"
#include "link/Packet.h"
#include "link/RunProgress.h"

namespace tavrion {

namespace {

constexpr std::size_t LidAt = 5;
constexpr std::size_t WellAt = 9;
constexpr std::size_t StateAt = 18;
constexpr std::size_t CycleAt = 19;
constexpr std::size_t SegmentAt = 20;
constexpr std::size_t AuxAt = 21;
constexpr int LengthWithoutAux = 17;

float Temperature(const ReplyBuffer& reply, std::size_t at) {
    // subspan does not check its bounds, so Bytes must hold at least at + 4 bytes; the auxiliary
    // value, read on each reply, needs 25.
    return GetFloat32(std::span(reply.Bytes).subspan(at, 4));
}

std::string Shortest(float celsius) {
    return Format("%g", static_cast<double>(celsius));
}

} // namespace

void StatusBoxes::Show(const ReplyBuffer& reply, TemperatureHistory& history) {
    const float lid = Temperature(reply, LidAt);
    const float well = Temperature(reply, WellAt);
    const float aux = Temperature(reply, AuxAt);
    const int state = reply.Data(StateAt);
    const int cycle = reply.Data(CycleAt);
    const int segment = reply.Data(SegmentAt);
    history.Cycle.push_back(cycle);
    history.Segment.push_back(segment);
    history.Well.push_back(well);
    WellText += Shortest(well) + ", " + Format("%d, %d, %d", state, cycle, segment) + "\r\n";
    history.Lid.push_back(lid);
    LidText += Shortest(lid);
    // A length of 17 ends the line after the lid value; 18 or more adds the auxiliary value in
    // brackets.
    LidText += reply.Length() > LengthWithoutAux ? "(" + Shortest(aux) + ")\r\n" : "\r\n";
    // The history takes the auxiliary bytes whether or not the reply announced them.
    history.Aux.push_back(aux);
    LidCelsius = lid;
}

} // namespace tavrion
