#pragma once

#include <cstdint>

#include "link/PageTargets.h"

namespace tavrion {

class HidPorts;
class ReplyRouter;
class Toolkit;
class TxPacket;

// The one path from a page to the instrument. A page fills the transmit packet, sets its
// selector to a mode and calls its relay; the call returns once the packet was written, the
// reply read and routed, and the reply's own page handler has run.
class CommandRelay {
  public:
    CommandRelay(TxPacket& tx, HidPorts& ports, ReplyRouter& router, Toolkit& toolkit);
    void SetTargets(MainControlTarget& main, ImagerTarget& imager, CyclerTarget& cycler);

    int GraphicFlag = 0; // main-control page
    int TrimFlag = 0;    // imager page
    int CyclerFlag = 0;  // cycler page
    // ChannelMask as the imager page's check boxes gave it at the last refresh (modes 6 and 4).
    std::uint8_t ChannelMask = 0;

    void OnGraphicRelay(); // 0x466
    void OnTrimRelay();    // 0x467
    void OnCyclerRelay();  // 0x469

    // Writes the transmit packet to the main board, reads and routes one reply: the firmware
    // version query at start-up, which no page relays.
    void ExchangeDirect();

  private:
    void WriteAndClear(int& selector, CommandWorkArea* workArea);

    TxPacket& tx_;
    HidPorts& ports_;
    ReplyRouter& router_;
    Toolkit& toolkit_;
    MainControlTarget* main_ = nullptr;
    ImagerTarget* imager_ = nullptr;
    CyclerTarget* cycler_ = nullptr;
};

} // namespace tavrion
