#include "sim/ThermalBoard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "sim/Reply.h"

namespace tavrion::sim {

namespace {

constexpr double StepSeconds = static_cast<double>(ThermalBoard::StepMs) / 1000.0;

// The block ramps well beyond the 5.5 °C/s that the factory's thermal test asks for; the lid
// and the auxiliary heater are slow resistive heaters.
constexpr double BlockMaxRate = 8.0;
constexpr double BlockLagSeconds = 0.8;
constexpr double LidMaxRate = 2.0;
constexpr double LidLagSeconds = 2.0;
constexpr double AuxMaxRate = 1.0;
constexpr double AuxLagSeconds = 3.0;
// The auxiliary heater keeps the air around the tubes warm while a run goes on.
constexpr double AuxRunCelsius = 50.0;
// The block's range; a target beyond it is held at the nearest end.
constexpr double MinCelsius = 4.0;
constexpr double MaxCelsius = 120.0;
// A hold counts while the block is this close to the step's temperature; the block starts
// once the lid is this close to its own.
constexpr double BlockTolerance = 0.5;
constexpr double LidReadyTolerance = 1.0;
constexpr double MeltRampRate = 0.5;
constexpr long long RamSampleSteps = 2000 / ThermalBoard::StepMs;

// The capture point of an empty channel selection announces every channel.
constexpr std::uint8_t AllChannels = 0x0F;
constexpr std::uint8_t LidOpenBit = 0x01;
constexpr std::uint8_t MainPowerOffBit = 0x02;
constexpr std::uint8_t CoolingBit = 0x08;
constexpr std::uint8_t StopByte = 0x02;

constexpr std::uint8_t StateByte(ThermalBoard::Controller state) {
    return static_cast<std::uint8_t>(state);
}

constexpr std::uint16_t Key(std::uint8_t command, std::uint8_t type) {
    return static_cast<std::uint16_t>(command << 8 | type);
}

double BlockCelsiusWithinRange(double celsius) {
    return std::clamp(celsius, MinCelsius, MaxCelsius);
}

long long Milliseconds(int seconds) {
    return 1000LL * seconds;
}

std::uint8_t CountByte(int count) {
    return static_cast<std::uint8_t>(std::min(count, 0xFF));
}

PacketBytes Acknowledge(const PacketBytes& packet, FirmwareError error = FirmwareError::None) {
    return BuildReply(error, packet[1], packet[3]);
}

PacketBytes ByteReply(std::uint8_t command, std::uint8_t type, std::uint8_t value) {
    const std::array<std::uint8_t, 1> data{value};
    return BuildReply(FirmwareError::None, command, type, data);
}

} // namespace

ThermalBoard::ThermalBoard()
    : block_(BlockMaxRate, BlockLagSeconds), lid_(LidMaxRate, LidLagSeconds),
      aux_(AuxMaxRate, AuxLagSeconds) {}

std::optional<PacketBytes> ThermalBoard::Receive(const PacketBytes& packet) {
    if (auto reply = ReceiveProtocol(packet))
        return reply;
    if (auto reply = settings_.Receive(packet))
        return reply;
    return ReceiveRequest(packet[1], packet[3]);
}

std::optional<PacketBytes> ThermalBoard::ReceiveProtocol(const PacketBytes& packet) {
    switch (Key(packet[1], packet[3])) {
    case Key(0x01, 0x24):
        channelMask_ = packet[4] & AllChannels;
        return Acknowledge(packet);
    case Key(0x10, 0x00):
        if (packet[4] == StopByte)
            Finish();
        return Acknowledge(packet);
    case Key(0x10, 0x01): {
        const auto celsius = ParseLidTemperature(packet);
        if (!celsius)
            return Acknowledge(packet, FirmwareError::BadPayload);
        protocol_.lidCelsius = *celsius;
        return Acknowledge(packet);
    }
    case Key(0x13, 0x03):
    case Key(0x13, 0x09): {
        auto steps = ParseCycleTable(packet, packet[3] == 0x09);
        if (!steps)
            return Acknowledge(packet, FirmwareError::BadPayload);
        protocol_.steps = std::move(*steps);
        return Acknowledge(packet);
    }
    case Key(0x13, 0x04): {
        const auto frame = ParseRunFrame(packet);
        if (!frame)
            return Acknowledge(packet, FirmwareError::BadPayload);
        if (frame->start) {
            protocol_.frame = *frame;
            Start(false);
        } else if (packet[4] == 0) {
            Finish();
        }
        return Acknowledge(packet);
    }
    case Key(0x13, 0x0B): {
        const auto melt = ParseMelt(packet);
        if (!melt)
            return Acknowledge(packet, FirmwareError::BadPayload);
        if (melt->start) {
            protocol_.melt = *melt;
            Start(true);
        }
        return Acknowledge(packet);
    }
    default:
        return std::nullopt;
    }
}

std::optional<PacketBytes> ThermalBoard::ReceiveRequest(std::uint8_t command, std::uint8_t type) {
    switch (Key(command, type)) {
    case Key(0x10, 0x02):
        return StatusReply(command, type, false);
    case Key(0x14, 0x0D):
        return StatusReply(command, type, true);
    case Key(0x14, 0x01):
        return CycleReply();
    case Key(0x14, 0x02):
        return ControllerReply();
    case Key(0x14, 0x15):
        return ByteReply(command, type, static_cast<std::uint8_t>(phase_));
    case Key(0x15, 0x01):
        return CapturePointReply();
    case Key(0x17, 0x01):
        return ByteReply(command, type,
                         static_cast<std::uint8_t>((lidOpen_ ? LidOpenBit : 0) |
                                                   (powerOff_ ? MainPowerOffBit : 0)));
    case Key(0x09, 0x01):
        return ramLog_.NextBlock();
    default:
        return std::nullopt;
    }
}

void ThermalBoard::AdvanceTo(long long instrumentMs) {
    while (boardMs_ + StepMs <= instrumentMs) {
        Tick();
        boardMs_ += StepMs;
    }
}

void ThermalBoard::OnCapture(int channelIndex) {
    if (!captureOpen_ || channelIndex < 0 || channelIndex > 3)
        return;
    uncaptured_ &= static_cast<std::uint8_t>(~(1U << channelIndex));
    if (uncaptured_ != 0)
        return;
    captureOpen_ = false;
    // A stage whose hold is over moves on with its last capture, so the cycler state the
    // program asks for right after it already tells the end of a melt.
    if (heldMs_ >= stage_.holdMs)
        NextStage();
}

void ThermalBoard::AcknowledgeCapturePoint() {
    captureOpen_ = false;
    uncaptured_ = 0;
}

void ThermalBoard::SetLidOpen(bool open) {
    lidOpen_ = open;
    UpdateDrive();
}

void ThermalBoard::SetMainPowerOff(bool off) {
    powerOff_ = off;
    UpdateDrive();
}

void ThermalBoard::UpdateDrive() {
    block_.SetDriven(!powerOff_);
    aux_.SetDriven(!powerOff_);
    lid_.SetDriven(!powerOff_ && !lidOpen_);
}

void ThermalBoard::Start(bool melt) {
    run_ = protocol_;
    meltRun_ = melt;
    phase_ = CyclerPhase::LidHeating;
    cycle_ = 0;
    segment_ = 0;
    runSteps_ = 0;
    AcknowledgeCapturePoint();
    ramLog_.Clear();
    lid_.SetTarget(std::clamp(run_.lidCelsius, AmbientCelsius, MaxCelsius));
    aux_.SetTarget(AuxRunCelsius);
    block_.SetTarget(AmbientCelsius);
    if (onRunStart_)
        onRunStart_();
}

void ThermalBoard::Finish() {
    phase_ = CyclerPhase::Idle;
    holding_ = false;
    AcknowledgeCapturePoint();
    for (Heater* heater : {&block_, &lid_, &aux_})
        heater->SetTarget(AmbientCelsius);
}

void ThermalBoard::Tick() {
    for (Heater* heater : {&block_, &lid_, &aux_})
        heater->Step(StepSeconds);
    if (phase_ == CyclerPhase::Idle)
        return;
    if (runSteps_++ % RamSampleSteps == 0)
        ramLog_.Record(BlockCelsius(), LidCelsius(), AuxCelsius());
    if (phase_ != CyclerPhase::LidHeating)
        Hold();
    else if (lid_.AtTarget(LidReadyTolerance) && meltRun_)
        EnterMeltPoint();
    else if (lid_.AtTarget(LidReadyTolerance))
        EnterStage(CyclerPhase::InitialDenaturation,
                   {run_.frame.denaturationCelsius, 0.0,
                    Milliseconds(run_.frame.denaturationSeconds), false});
}

// The hold starts when the block reaches the stage's temperature, and so does a capture
// point: the stage goes on until its time has passed and its channels were captured.
void ThermalBoard::Hold() {
    if (!block_.AtTarget(BlockTolerance))
        return;
    if (!holding_) {
        holding_ = true;
        captureOpen_ = stage_.capturePoint;
        uncaptured_ = stage_.capturePoint ? channelMask_ : 0;
    }
    heldMs_ += StepMs;
    if (heldMs_ >= stage_.holdMs && !captureOpen_)
        NextStage();
}

void ThermalBoard::NextStage() {
    const std::size_t steps = run_.steps.size();
    switch (phase_) {
    case CyclerPhase::InitialDenaturation:
        if (steps > 0 && run_.frame.cycles > 0)
            EnterCycleStep();
        else
            EnterFinalHold();
        break;
    case CyclerPhase::Cycling:
        if (static_cast<std::size_t>(segment_) + 1 < steps) {
            ++segment_;
            EnterCycleStep();
        } else if (cycle_ + 1 < run_.frame.cycles) {
            ++cycle_;
            segment_ = 0;
            EnterCycleStep();
        } else {
            EnterFinalHold();
        }
        break;
    case CyclerPhase::Melt:
        if (MeltPointCelsius() == run_.melt.endCelsius) {
            Finish();
        } else {
            ++cycle_;
            EnterMeltPoint();
        }
        break;
    default:
        Finish();
        break;
    }
}

void ThermalBoard::EnterStage(CyclerPhase phase, const BlockStage& stage) {
    phase_ = phase;
    stage_ = stage;
    holding_ = false;
    heldMs_ = 0;
    block_.SetTarget(BlockCelsiusWithinRange(stage.celsius), stage.rampRate);
}

// The last step of the cycle holds the cycle's capture point.
void ThermalBoard::EnterCycleStep() {
    const CycleStepSetting& step = run_.steps[static_cast<std::size_t>(segment_)];
    const bool last = static_cast<std::size_t>(segment_) + 1 == run_.steps.size();
    EnterStage(CyclerPhase::Cycling,
               {step.celsius, step.rampRate, Milliseconds(step.holdSeconds), last});
}

void ThermalBoard::EnterFinalHold() {
    segment_ = 0;
    EnterStage(CyclerPhase::FinalHold,
               {run_.frame.holdCelsius, 0.0, Milliseconds(run_.frame.holdSeconds), false});
}

// Each melt point is a capture point; the block goes to the first at its maximum rate and
// on from point to point at the melt rate.
void ThermalBoard::EnterMeltPoint() {
    EnterStage(CyclerPhase::Melt, {MeltPointCelsius(), cycle_ == 0 ? 0.0 : MeltRampRate, 0, true});
}

// Point `cycle_` of the melt run: one increment per point, the last one at the end itself.
double ThermalBoard::MeltPointCelsius() const {
    const MeltSetting& melt = run_.melt;
    const double span = melt.endCelsius - melt.startCelsius;
    const double distance = std::min(cycle_ * melt.increment, std::abs(span));
    return distance == std::abs(span) ? melt.endCelsius
                                      : melt.startCelsius + std::copysign(distance, span);
}

ThermalBoard::Controller ThermalBoard::BlockControllerState() const {
    if (phase_ == CyclerPhase::Idle || phase_ == CyclerPhase::LidHeating || !block_.Driven())
        return Controller::Idle;
    if (!block_.SetPointArrived())
        return Controller::Start;
    if (!block_.AtTarget(BlockTolerance))
        return Controller::Adjust;
    return heldMs_ >= stage_.holdMs ? Controller::CountEnd : Controller::CountStart;
}

ThermalBoard::Controller ThermalBoard::LidControllerState() const {
    if (phase_ == CyclerPhase::Idle || !lid_.Driven())
        return Controller::Idle;
    if (!lid_.SetPointArrived())
        return Controller::Start;
    return lid_.AtTarget(LidReadyTolerance) ? Controller::CountStart : Controller::Adjust;
}

// [5..8] lid, [9..12] block, [18] cycler state, [19] cycle, [20] segment, and with the
// auxiliary heater [21..24] its temperature.
PacketBytes ThermalBoard::StatusReply(std::uint8_t command, std::uint8_t type, bool withAux) const {
    std::array<std::uint8_t, 20> data{};
    PutFloat32(std::span(data).subspan(0, 4), static_cast<float>(LidCelsius()));
    PutFloat32(std::span(data).subspan(4, 4), static_cast<float>(BlockCelsius()));
    data[13] = static_cast<std::uint8_t>(phase_);
    data[14] = CountByte(cycle_);
    data[15] = CountByte(segment_);
    PutFloat32(std::span(data).subspan(16, 4), static_cast<float>(AuxCelsius()));
    return BuildReply(FirmwareError::None, command, type, std::span(data).first(withAux ? 20 : 16));
}

// [5] stage (segment), [6] cycle counted from 0.
PacketBytes ThermalBoard::CycleReply() const {
    const std::array<std::uint8_t, 2> data{CountByte(segment_), CountByte(cycle_)};
    return BuildReply(FirmwareError::None, 0x14, 0x01, data);
}

// [6] direction and the two controllers' states, [7..8] Peltier PWM, [9..10] lid heater PWM.
PacketBytes ThermalBoard::ControllerReply() const {
    std::array<std::uint8_t, 6> data{};
    data[1] = static_cast<std::uint8_t>(StateByte(BlockControllerState()) << 4 |
                                        StateByte(LidControllerState()) |
                                        (block_.Cooling() ? CoolingBit : 0));
    PutBE16(std::span(data).subspan(2, 2), block_.Pwm());
    PutBE16(std::span(data).subspan(4, 2), lid_.Pwm());
    return BuildReply(FirmwareError::None, 0x14, 0x02, data);
}

// The selected channels while the capture point waits for them. With no channel selected
// there is nothing to wait for: reading the point passes it.
PacketBytes ThermalBoard::CapturePointReply() {
    const std::uint8_t channels = channelMask_ != 0 ? channelMask_ : AllChannels;
    const PacketBytes reply = ByteReply(0x15, 0x01, captureOpen_ ? channels : 0);
    if (uncaptured_ == 0)
        captureOpen_ = false;
    return reply;
}

} // namespace tavrion::sim
