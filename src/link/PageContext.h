#pragma once

namespace tavrion {

class CommandRelay;
class HidPorts;
class ReplyRouter;
class Toolkit;
class TxPacket;
struct RunProgress;

// What every page reaches for the life of the program: the transmit packet and the relay that
// sends it, the link flags, the last reply, the run's state and the toolkit.
struct PageContext {
    TxPacket& tx;
    CommandRelay& relay;
    HidPorts& ports;
    ReplyRouter& router;
    RunProgress& run;
    Toolkit& toolkit;
};

} // namespace tavrion
