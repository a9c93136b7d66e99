#pragma once

#include <optional>

#include "acquisition/factory/ThermalTest.h"

namespace tavrion {

struct LocalTime;

// How a run of the instrument ended.
enum class RunEnding { Done, Aborted, LinkLost };

// Whoever keeps a record of the runs: told when a run starts, after each of its captures and
// when it ends. The calls come from the run loop, so each must be brief; a record that cannot
// be kept never stops the run.
class RunRecorder {
  public:
    virtual ~RunRecorder() = default;
    virtual void RunStarted(const LocalTime& at) = 0;
    virtual void CaptureTaken() = 0;
    // An end after the run already ended, or without a start, is ignored. Only a run that
    // ended normally has a thermal verdict.
    virtual void RunEnded(RunEnding end, const LocalTime& at,
                          const std::optional<ThermalVerdict>& thermal) = 0;
};

} // namespace tavrion
