#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "link/Packet.h"
#include "sim/RamLog.h"
#include "sim/ThermalPlant.h"
#include "sim/ThermalProtocol.h"
#include "sim/ThermalSettings.h"

namespace tavrion::sim {

// Where the board is in a run; the number is the cycler state it reports (0 = idle).
enum class CyclerPhase : std::uint8_t {
    Idle = 0,
    LidHeating = 1,
    InitialDenaturation = 2,
    Cycling = 3,
    FinalHold = 4,
    Melt = 5,
};

// The firmware's thermal board: it keeps the protocol the program downloads, runs it on the
// block, lid and auxiliary heater, stops at each cycle's capture point until the selected
// channels were captured, and answers the status, settings and RAM log requests. It moves
// only when told the time, in fixed steps, so a run does not depend on how time is chopped.
class ThermalBoard {
  public:
    static constexpr long long StepMs = 50;

    ThermalBoard();

    // The reply to a well-framed thermal packet, or nothing when the packet is not one.
    std::optional<PacketBytes> Receive(const PacketBytes& packet);
    // Runs the board on to `instrumentMs` of its own time; earlier times change nothing.
    void AdvanceTo(long long instrumentMs);

    // The whole frame of channel `channelIndex` (0-3) went out.
    void OnCapture(int channelIndex);
    // Called whenever a run (cycling or melt) starts.
    void SetRunStartHandler(std::function<void()> handler) { onRunStart_ = std::move(handler); }
    // Counts the pending capture point as captured on every channel.
    void AcknowledgeCapturePoint();

    // Faults: the lid's heater stops while the lid is open; every heater stops without main
    // power. The hold times count only while the block is at temperature.
    void SetLidOpen(bool open);
    void SetMainPowerOff(bool off);

    CyclerPhase Phase() const { return phase_; }
    int Cycle() const { return cycle_; }
    int Segment() const { return segment_; }
    double BlockCelsius() const { return block_.Temperature(); }
    double LidCelsius() const { return lid_.Temperature(); }
    double AuxCelsius() const { return aux_.Temperature(); }
    bool CapturePointOpen() const { return captureOpen_; }

    // A heater controller's state as the controller status reports it.
    enum class Controller : std::uint8_t { Idle, Start, Adjust, CountStart, CountEnd };

  private:
    // What the block does in one stage of the run.
    struct BlockStage {
        double celsius;
        double rampRate; // 0: the block's maximum rate
        long long holdMs;
        bool capturePoint;
    };

    std::optional<PacketBytes> ReceiveProtocol(const PacketBytes& packet);
    std::optional<PacketBytes> ReceiveRequest(std::uint8_t command, std::uint8_t type);
    void Start(bool melt);
    void Finish();
    void Tick();
    void Hold();
    void NextStage();
    void EnterStage(CyclerPhase phase, const BlockStage& stage);
    void EnterCycleStep();
    void EnterFinalHold();
    void EnterMeltPoint();
    double MeltPointCelsius() const;
    void UpdateDrive();
    Controller BlockControllerState() const;
    Controller LidControllerState() const;
    PacketBytes StatusReply(std::uint8_t command, std::uint8_t type, bool withAux) const;
    PacketBytes CycleReply() const;
    PacketBytes ControllerReply() const;
    PacketBytes CapturePointReply();

    ThermalProtocol protocol_; // as downloaded
    ThermalProtocol run_;      // as the current run started
    ThermalSettings settings_;
    RamLog ramLog_;
    Heater block_;
    Heater lid_;
    Heater aux_;
    CyclerPhase phase_ = CyclerPhase::Idle;
    bool meltRun_ = false;
    BlockStage stage_{AmbientCelsius, 0.0, 0, false};
    int cycle_ = 0;
    int segment_ = 0;
    bool holding_ = false;
    long long heldMs_ = 0;
    long long runSteps_ = 0;
    std::uint8_t channelMask_ = 0x0F;
    bool captureOpen_ = false;
    std::uint8_t uncaptured_ = 0;
    bool lidOpen_ = false;
    bool powerOff_ = false;
    long long boardMs_ = 0;
    std::function<void()> onRunStart_;
};

} // namespace tavrion::sim
