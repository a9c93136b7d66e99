#include "acquisition/capture/FrameCapture.h"

#include "acquisition/files/CaptureFiles.h"
#include "common/TextFormat.h"
#include "link/CommandRelay.h"
#include "link/Commands.h"
#include "link/HidPorts.h"
#include "link/PageTargets.h"
#include "link/ReplyRouter.h"
#include "link/RunProgress.h"
#include "ports/FileStamp.h"
#include "ports/Toolkit.h"
#include "sensor/NoChannelMessage.h"

namespace tavrion {

namespace {

enum GraphicMode { WriteAndRead = 3, ReadOnly = 2, RefreshMask = 6 };
// A frame has at most 24 rows; the rest leaves room for late answers to earlier commands. An
// instrument that never reports the last row cannot hold the page in the row loop.
constexpr int MaxFrameReplies = 64;
constexpr float FactorFloor = 0.03F;

} // namespace

FrameCapture::FrameCapture(PageContext& context, MainControlTarget& page, CaptureFiles& files,
                           const std::string& debugLog, const Plate& plate)
    : context_(context), page_(page), files_(files), debugLog_(debugLog), plate_(plate) {}

bool FrameCapture::Capture(bool applySettings) {
    if (imager_ && context_.run.CycleCount == 0 && applySettings)
        imager_->ApplyGainAndIntegrationTimes();
    RefreshChannelMask();
    std::uint8_t& mask = context_.relay.ChannelMask;
    if (mask == 0) {
        context_.toolkit.ShowMessage(NoChannelMessage);
        return false;
    }
    // The capture goes on without its files; the operator learns why from the log.
    if (!files_.Open(Stamp(), plate_))
        page_.AppendDebugLog(files_.Problem());
    const bool large = imager_ && imager_->LargeFrameSelected();
    const int mode = large ? commands::Frame24 : commands::Frame12;
    while (mask != 0) {
        int channel = 0;
        while ((mask >> channel & 1U) == 0)
            ++channel;
        mask = static_cast<std::uint8_t>(mask & ~((2U << channel) - 1U));
        CaptureChannel(channel, mode);
    }
    context_.router.CurrentChannel = 0;
    // A frame that ended early never reached the files' end of capture.
    if (files_.IsOpen())
        files_.Finish(debugLog_);
    return true;
}

void FrameCapture::CaptureChannel(int channelIndex, int mode) {
    ReplyRouter& router = context_.router;
    CommandRelay& relay = context_.relay;
    router.Reply.Clear();
    router.MoreRows = true;
    commands::Capture(context_.tx, static_cast<std::uint8_t>(channelIndex),
                      static_cast<std::uint8_t>(mode), commands::WholeFrame);
    relay.GraphicFlag = WriteAndRead;
    relay.OnGraphicRelay();
    int reads = 1;
    while (router.MoreRows) {
        // A failed read leaves the port closed: nothing more of this frame can come.
        const bool linkFailed = !context_.ports.HidConnected;
        if (linkFailed || reads == MaxFrameReplies) {
            page_.AppendDebugLog(Format("Chan %d: frame ended after %d replies, no last row",
                                        channelIndex + 1, linkFailed ? reads - 1 : reads));
            return;
        }
        router.Reply.Clear();
        relay.GraphicFlag = ReadOnly;
        relay.OnGraphicRelay();
        ++reads;
    }
}

void FrameCapture::GuardOverflow(CaptureStates& states) {
    RefreshChannelMask();
    for (int i = 0; i < static_cast<int>(states.size()); ++i) {
        ChannelCaptureState& state = states[static_cast<std::size_t>(i)];
        if (!state.overflow || state.pageFactor <= FactorFloor || !imager_)
            continue;
        state.pageFactor = imager_->ScaleIntegrationTime(state.pageFactor * 0.5F, i);
        state.overflow = false;
        page_.AppendDebugLog(
            Format("Chan %d, IntTime factor %3.2f", i + 1, static_cast<double>(state.pageFactor)));
    }
}

void FrameCapture::RefreshChannelMask() {
    context_.relay.GraphicFlag = RefreshMask;
    context_.relay.OnGraphicRelay();
}

std::string FrameCapture::Stamp() const {
    const std::string& runStamp = context_.run.RunStamp;
    return runStamp.empty() ? FileStamp(context_.toolkit.Now()) : runStamp;
}

} // namespace tavrion
