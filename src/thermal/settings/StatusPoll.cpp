/*
 * Sends at most one status request per tick and steps the kind round its cycle. The send returns
 * only after the reply was routed, so kind_ must not move on before that.
 */
#include "thermal/settings/StatusPoll.h"

#include "link/Commands.h"
#include "link/HidPorts.h"
#include "thermal/settings/CyclerSend.h"

namespace tavrion {

namespace {

constexpr std::uint8_t CycleStatusType = 0x01;
constexpr std::uint8_t ControllerStatusType = 0x02;

// Relies on the enum values running from 3 to 6 without a gap: Cycle, 4, gives 5, and Pause goes
// back to Fan.
PollKind Next(PollKind kind) {
    return kind == PollKind::Pause ? PollKind::Fan
                                   : static_cast<PollKind>(static_cast<int>(kind) + 1);
}

} // namespace

void StatusPoll::Tick() {
    if (!context_.ports.LinkIdle)
        return;
    switch (kind_) {
    case PollKind::Fan:
        SendCyclerCommand(context_, commands::StatusPoll);
        break;
    case PollKind::Cycle:
        SendCyclerCommand(context_,
                          [](TxPacket& tx) { commands::StatusRequest(tx, CycleStatusType); });
        break;
    case PollKind::ControllerStatus:
        SendCyclerCommand(context_,
                          [](TxPacket& tx) { commands::StatusRequest(tx, ControllerStatusType); });
        break;
    case PollKind::Pause:
        break;
    }
    kind_ = Next(kind_);
}

} // namespace tavrion
