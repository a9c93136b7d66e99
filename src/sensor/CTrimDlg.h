#pragma once

#include <cstdint>
#include <string>

#include "link/PageContext.h"
#include "link/PageTargets.h"
#include "sensor/CalibrationState.h"

namespace tavrion {

// The "Imager parameters" page: sensor registers, gain, integration times, chips and the trim
// image in the instrument's flash.
class CTrimDlg : public ImagerTarget {
  public:
    // `mainControl` keeps the debug log the flash operations write to.
    CTrimDlg(PageContext& context, CalibrationState& calibration, MainControlTarget& mainControl);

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
    PageContext& context_;
    CalibrationState& calibration_;
    MainControlTarget& mainControl_;
    CommandWorkArea workArea_{};
};

} // namespace tavrion
