#pragma once

#include <string>

#include "acquisition/capture/ChannelCaptureState.h"
#include "link/PageContext.h"

namespace tavrion {

class CaptureFiles;
struct Plate;
class ImagerTarget;
class MainControlTarget;

// Images every selected channel once: one capture command per channel of ChannelMask, then
// the frame's further rows until the last one came. The rows themselves go to the page's
// frame-row handler through the reply router.
class FrameCapture {
  public:
    // `debugLog` is the page's whole log, written to the log data file when the capture ends.
    // `plate` goes beside the data file.
    FrameCapture(PageContext& context, MainControlTarget& page, CaptureFiles& files,
                 const std::string& debugLog, const Plate& plate);

    void SetImager(ImagerTarget& imager) { imager_ = &imager; }

    // False, after telling the operator, when no channel is selected.
    bool Capture(bool applySettings);
    // After a run capture: halves the integration time of each channel about to saturate, down
    // to a factor of 0.03.
    void GuardOverflow(CaptureStates& states);

  private:
    void CaptureChannel(int channelIndex, int mode);
    void RefreshChannelMask();
    std::string Stamp() const;

    PageContext& context_;
    MainControlTarget& page_;
    CaptureFiles& files_;
    const std::string& debugLog_;
    const Plate& plate_;
    ImagerTarget* imager_ = nullptr;
};

} // namespace tavrion
