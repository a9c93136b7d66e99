#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrion {

enum class RunState { Idle = 0, Running = 1, CoolingDown = 2 };

// The run's temperatures, one entry per status reply of the main-control page's poll; cleared
// at each run start.
struct TemperatureHistory {
    std::vector<double> Well;
    std::vector<double> Lid;
    std::vector<double> Aux;
    std::vector<int> Cycle;
    std::vector<int> Segment;
};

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
    long long RunStartMs = 0; // the steady clock when the run was started
    int CaptureKind = 0;
    bool MeltRunFlag = false; // "Melting Curve": the next run is a melt
    // Seconds one cycle takes by the last protocol preview; the remaining time builds on it.
    int EstCycleSeconds = 0;
    TemperatureHistory History;
};

} // namespace tavrion
