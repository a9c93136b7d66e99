/*
 * Turns a page's selector value into a fixed sequence of write, clear and read on the main board.
 * The pages share one transmit packet, so it must go out before it is zeroed. The reply handler
 * runs inside ReadTemHid, and by then the selector is back at 0 and the packet is free for the
 * next command. SetTargets has to be called before the first relay, because the targets are
 * reached through pointers that start as null.
 */
#include "link/CommandRelay.h"

#include "common/TextFormat.h"
#include "link/HidPorts.h"
#include "link/ReplyRouter.h"
#include "ports/Toolkit.h"

namespace tavrion {

CommandRelay::CommandRelay(TxPacket& tx, HidPorts& ports, ReplyRouter& router, Toolkit& toolkit)
    : tx_(tx), ports_(ports), router_(router), toolkit_(toolkit) {}

void CommandRelay::SetTargets(MainControlTarget& main, ImagerTarget& imager, CyclerTarget& cycler) {
    main_ = &main;
    imager_ = &imager;
    cycler_ = &cycler;
}

// Builders leave the bytes behind the second trailer alone, so without the clear a short packet
// would carry the tail of a longer earlier one. A null workArea means the mode has no page bytes
// to reset.
void CommandRelay::WriteAndClear(int& selector, CommandWorkArea* workArea) {
    ports_.WriteTemHid(tx_);
    selector = 0;
    tx_.Clear();
    if (workArea)
        workArea->fill(0);
}

void CommandRelay::OnGraphicRelay() {
    switch (GraphicFlag) {
    case 1:
    case 3:
        WriteAndClear(GraphicFlag, &main_->WorkArea());
        router_.Reply.Clear();
        ports_.ReadTemHid();
        break;
    // Mode 2 sends nothing; it waits for one more report from the board.
    case 2:
        GraphicFlag = 0;
        router_.Reply.Clear();
        ports_.ReadTemHid();
        break;
    case 4:
        break;
    case 5:
        GraphicFlag = 0;
        main_->AppendDebugLog("Poll cycler status...(one shot)");
        cycler_->PollCyclerStateOnce();
        break;
    case 6:
        GraphicFlag = 0;
        ChannelMask = imager_->ReadChannelMask();
        break;
    case 7:
        WriteAndClear(GraphicFlag, nullptr);
        router_.Reply.Clear();
        ports_.ReadTemHid();
        break;
    case 8:
        GraphicFlag = 0;
        imager_->ApplyGainAndIntegrationTimes();
        cycler_->Start();
        break;
    case 9:
        GraphicFlag = 0;
        cycler_->Stop();
        break;
    default:
        toolkit_.ShowMessage("Please Send Graphic Flag Correctly");
    }
}

void CommandRelay::OnTrimRelay() {
    if (TrimFlag < 1 || TrimFlag > 3) {
        toolkit_.ShowMessage("Please Send Trim Flag Correctly");
        return;
    }
    // The mode is saved first because WriteAndClear sets TrimFlag to 0.
    const bool readFlashBlocks = TrimFlag == 3;
    WriteAndClear(TrimFlag, &imager_->WorkArea());
    ports_.ReadTemHid();
    // A failed read leaves the port closed: no further block can come.
    while (readFlashBlocks && imager_->FlashReadPending() && ports_.HidConnected)
        ports_.ReadTemHid();
}

void CommandRelay::OnCyclerRelay() {
    switch (CyclerFlag) {
    case 1:
        ports_.WriteTemHid(tx_);
        // Command and type are noted before Clear wipes the bytes they come from. LastErrCode
        // cannot reflect this command yet, as its reply is read further down.
        router_.LastCmd = tx_.Command();
        router_.LastType = tx_.Type();
        if (router_.LastErrCode != 0 || router_.LastCmd == 0x13)
            main_->AppendDebugLog(
                Format("Sent-Cmd: %2x, Type: %2x", router_.LastCmd, router_.LastType));
        CyclerFlag = 0;
        tx_.Clear();
        cycler_->WorkArea().fill(0);
        ports_.ReadTemHid();
        break;
    // Mode 2 does not wait for a reply, so on a connected link LinkIdle stays false until a later
    // read completes or the board is reopened.
    case 2:
        WriteAndClear(CyclerFlag, &cycler_->WorkArea());
        break;
    case 3:
        WriteAndClear(CyclerFlag, &cycler_->WorkArea());
        ports_.ReadTemHid();
        break;
    case 4:
        CyclerFlag = 0;
        ChannelMask = imager_->ReadChannelMask();
        break;
    default:
        toolkit_.ShowMessage("Please Send Graphic Flag Correctly");
    }
}

void CommandRelay::ExchangeDirect() {
    ports_.WriteTemHid(tx_);
    ports_.ReadTemHid();
}

} // namespace tavrion
