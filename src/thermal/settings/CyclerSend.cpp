/*
 * Fills the context's one shared transmit packet and runs the relay on it, so each packet must be
 * relayed before the next is built.
 */
#include "thermal/settings/CyclerSend.h"

#include "link/CommandRelay.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

constexpr int CyclerRelayMode = 1;
constexpr int PairPauseMs = 100;

} // namespace

void SendCyclerCommand(PageContext& context, const std::function<void(TxPacket&)>& build) {
    build(context.tx);
    // Set before the call, since the relay function takes no argument.
    context.relay.CyclerFlag = CyclerRelayMode;
    context.relay.OnCyclerRelay();
}

void SendCyclerPair(PageContext& context, const std::function<void(TxPacket&)>& first,
                    const std::function<void(TxPacket&)>& second) {
    SendCyclerCommand(context, first);
    context.toolkit.Wait(PairPauseMs);
    SendCyclerCommand(context, second);
}

} // namespace tavrion
