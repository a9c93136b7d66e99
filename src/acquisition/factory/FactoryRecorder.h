#pragma once

#include <optional>
#include <vector>

namespace tavrion {

struct LocalTime;

// Where a channel's integration-time calibration ended.
struct CalibratedChannel {
    int channel = 0; // 1-4
    float timeMs = 0;
    std::optional<int> maximum; // its largest well value in the last step; none: not imaged
};

// A finished "Test fluorescence": each selected channel's figures and the optical verdict.
struct CalibrationResult {
    std::vector<CalibratedChannel> channels;
    bool opticalPassed = false;
};

// A "Test Lid and main power" session, told when its box is unchecked: the counts since the
// program started, as the page shows them.
struct LidPowerResult {
    int lidCloses = 0;
    int powerOns = 0;
};

// Whoever keeps a record of the factory tests. A record that cannot be kept never stops the
// test.
class FactoryRecorder {
  public:
    virtual ~FactoryRecorder() = default;
    virtual void CalibrationFinished(const CalibrationResult& result, const LocalTime& at) = 0;
    virtual void LidPowerStopped(const LidPowerResult& result, const LocalTime& at) = 0;
};

} // namespace tavrion
