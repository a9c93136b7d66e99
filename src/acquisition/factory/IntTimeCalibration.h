#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "link/PageContext.h"

namespace tavrion {

class FactoryLog;
class FactoryRecorder;
class ImagerTarget;
class MainControlTarget;
class WellSeries;

// The calibration's well values and how many wells a channel has.
struct CalibrationWells {
    const WellSeries& wells;
    const int& nWells;
};

// "Test fluorescence": once a second for 16 seconds, images the selected channels and moves
// each channel's integration time so that its largest well value heads for 2000, then judges
// the optical system by channel 1.
class IntTimeCalibration {
  public:
    // The timer belongs to `window`; `page` captures the frames.
    IntTimeCalibration(PageContext& context, MainControlTarget& page, FactoryLog& log,
                       const void* window, CalibrationWells wells);

    static constexpr int StepTimer = 3;

    // Without the imager page no integration time is sent; the calibration still captures.
    void SetImager(ImagerTarget& imager) { imager_ = &imager; }
    // Told of every finished calibration; none keeps no record.
    void SetRecorder(FactoryRecorder* recorder) { recorder_ = recorder; }

    // Every selected channel starts from 1 ms; the steps follow on timer 3.
    void Start();
    void OnStepTick(); // timer 3

    // Channels 1-4 at indexes 0-3: the time the calibration reached, in ms.
    std::array<float, 4> Times{1.0F, 1.0F, 1.0F, 1.0F};

  private:
    void Step(int channel);
    void Finish();
    bool OpticalSystemPasses();
    void Record(std::uint8_t mask, bool opticalPassed);
    std::uint8_t RefreshChannelMask();

    PageContext& context_;
    MainControlTarget& page_;
    FactoryLog& log_;
    const void* window_;
    CalibrationWells wells_;
    ImagerTarget* imager_ = nullptr;
    FactoryRecorder* recorder_ = nullptr;
    int stepCount_ = 0;
    // Each channel's largest well value in the latest step; nothing when it was not imaged.
    std::array<std::optional<int>, 4> maxima_{};
};

} // namespace tavrion
