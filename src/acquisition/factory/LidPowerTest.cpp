/*
 * Polls the main board for the lid switch and the main power, and counts how often each comes
 * back. While polling runs, the timer calls OnPollTick, which sends the request and hands over to
 * the relay; OnReply then takes the answer's flags. OnReply compares each flag with the state kept
 * from the reply before, so it counts changes, not replies. SetChecked passes the recorder those
 * counts as they stand, since starting a session does not reset them.
 */
#include "acquisition/factory/LidPowerTest.h"

#include "acquisition/factory/FactoryLog.h"
#include "acquisition/factory/FactoryRecorder.h"
#include "common/TextFormat.h"
#include "link/CommandRelay.h"
#include "link/Commands.h"
#include "link/HidPorts.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

constexpr int PollPeriodMs = 300;
constexpr int ExchangeMode = 1;
constexpr std::uint8_t LidOpenBit = 0x01;
constexpr std::uint8_t MainPowerOffBit = 0x02;

} // namespace

LidPowerTest::LidPowerTest(PageContext& context, FactoryLog& log, const void* window)
    : context_(context), log_(log), window_(window) {}

void LidPowerTest::SetChecked(bool checked) {
    const bool stopped = polling_ && !checked;
    polling_ = checked;
    if (checked)
        context_.toolkit.StartTimer({window_, PollTimer}, PollPeriodMs, [this] { OnPollTick(); });
    else
        context_.toolkit.StopTimer({window_, PollTimer});
    if (stopped && recorder_ != nullptr)
        recorder_->LidPowerStopped({LidCloseCount, PowerOnCount}, context_.toolkit.Now());
}

// A tick while a request is outstanding sends nothing.
void LidPowerTest::OnPollTick() {
    if (!context_.ports.LinkIdle)
        return;
    commands::LidAndPowerPoll(context_.tx);
    context_.relay.GraphicFlag = ExchangeMode;
    context_.relay.OnGraphicRelay();
}

void LidPowerTest::OnReply(std::uint8_t flags) {
    if ((flags & LidOpenBit) != 0) {
        LidOpen = true;
        log_.AppendDebugLog("lid open");
    } else {
        // Replies of open, closed, closed add one; a first reply of closed adds none, as LidOpen
        // starts false.
        if (LidOpen)
            ++LidCloseCount;
        LidOpen = false;
        log_.AppendDebugLog(Format("Lid closed: %d", LidCloseCount));
    }
    if ((flags & MainPowerOffBit) != 0) {
        log_.AppendDebugLog("main power off");
        MainPowerOn = false;
    } else {
        if (!MainPowerOn)
            ++PowerOnCount;
        MainPowerOn = true;
        log_.AppendDebugLog(Format("main power on: %d", PowerOnCount));
    }
}

} // namespace tavrion
