#pragma once

#include <functional>

#include "link/PageContext.h"
#include "thermal/protocol/ProtocolPageState.h"

namespace tavrion {

// The protocol's way to the thermal board: the run start and stop sequences and the overshoot
// commit, each a short series of cycler commands paced by plain waits.
class ProtocolDownload {
  public:
    ProtocolDownload(ProtocolPageState& state, PageContext& context,
                     std::function<void()> redrawPreview)
        : state_(state), context_(context), redrawPreview_(std::move(redrawPreview)) {}

    // Sends channel selection, pending overshoot values, then either the melt range or the
    // lid temperature, cycle table and run frame. Sends regardless of the link: the relay
    // drops what it cannot write.
    void StartRun();
    // The stop packet and a run frame that stops; refused without a link.
    void StopRun();
    // The four overshoot fields to the board, then a fresh preview; refused without a link.
    void CommitOvershoot();
    // Back to the defaults of what was sent, unless a run is counting cycles.
    void ResetSentProtocol();

  private:
    void Send(int mode, int waitMs);
    bool RefuseWithoutLink();
    void SendMeltRange();
    void SendHotLid();
    void SendCycleTable();
    void SendRunFrame();
    float Field(ProtocolField field) const;
    int IntegerField(ProtocolField field) const;

    ProtocolPageState& state_;
    PageContext& context_;
    std::function<void()> redrawPreview_;
};

} // namespace tavrion
