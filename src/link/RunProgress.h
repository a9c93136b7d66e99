#pragma once

#include <cstdint>
#include <string>

namespace tavrion {

enum class RunState { Idle = 0, Running = 1, CoolingDown = 2 };

// The run's shared state: kept by the main-control page, changed by the reply router when the
// cycler reports its state, set by the cycler page when a run starts.
struct RunProgress {
    RunState State = RunState::Idle;
    int CycleCount = 0;
    int TotalCycles = 0;
    bool CyclerRunning = false;
    bool WaitCycleDone = false;
    bool PollSessionOn = false;
    std::string RunStamp;
    int CaptureKind = 0;
};

} // namespace tavrion
