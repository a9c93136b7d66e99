#pragma once

#include <cstdint>
#include <string>

#include "link/PageTargets.h"

namespace tavrion {

class CommandRelay;
class Toolkit;
class TxPacket;

// The "Imager parameters" page: sensor registers, gain, integration times, chips and the trim
// image in the instrument's flash.
class CTrimDlg : public ImagerTarget {
  public:
    CTrimDlg(CommandRelay& relay, TxPacket& tx, Toolkit& toolkit);

    CommandWorkArea& WorkArea() override { return workArea_; }
    void OnImagerReply() override;
    std::uint8_t ReadChannelMask() override;
    void ApplyGainAndIntegrationTimes() override;
    bool FlashReadPending() const override { return FlashReadPendingFlag; }

    // Brings every sensor chip to its start-up settings: at start-up and after re-attach.
    void ResetSensorParameters();
    // Reads trim and data positions from the instrument's flash; returns the system identity.
    std::string ReadTrimFromFlash();

    std::uint8_t ChannelMask = 0x0F;
    bool FlashReadPendingFlag = false;

  private:
    CommandRelay& relay_;
    TxPacket& tx_;
    Toolkit& toolkit_;
    CommandWorkArea workArea_{};
};

} // namespace tavrion
