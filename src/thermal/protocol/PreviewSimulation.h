#pragma once

#include <array>
#include <vector>

#include "thermal/protocol/ProtocolText.h"

namespace tavrion {

// The block under its controller and the sample that follows it, in single precision as the
// preview has always computed them, with one entry per step in the three lists.
struct PreviewModel {
    float step = 0.035f; // s
    float block = 72.0f;
    float sample = 72.0f;
    float setPoint = 72.0f;
    float proportionalGain = 300.0f;
    float integralGain = 0.2f;
    float heatCapacity = 12.0f;
    float lossCoefficient = 0.3f;
    float sampleLag = 1.5f; // s
    float driveHigh = 256.0f;
    float driveLow = -90.0f;
    float integralSum = 0.0f;
    // The block temperature as the controller sees it, newest first.
    std::array<float, 4> delayLine{72.0f, 72.0f, 72.0f, 72.0f};
    float time = 0.0f;

    std::vector<double> times;
    std::vector<double> samples;
    std::vector<double> setPoints;

    void Advance();
};

// One stage: reach `target` (past it by `overshoot` for `overshootSeconds` after the ramp),
// at `rampRate` °C/s or at once when the rate is not positive, and hold it for `holdSeconds`.
struct PreviewStage {
    float target = 0;
    float holdSeconds = 0;
    float rampRate = -1;
    float overshoot = 0;
    float overshootSeconds = 0;
};

// The simulated seconds the stage took.
float SimulateStage(PreviewModel& model, const PreviewStage& stage);

// One cycle of the protocol; a step that is off is not simulated.
struct PreviewCycle {
    PreviewStage denaturing;
    PreviewStage annealing;
    PreviewStage annealing2;
    PreviewStage extension;
    bool annealing2Enabled = true;
    bool extensionEnabled = true;
};

// The cycle as the edit boxes and switches describe it.
PreviewCycle PreviewCycleFrom(const ProtocolTexts& fields, const ProtocolSwitches& switches);

struct PreviewRun {
    PreviewModel model;
    int estCycleSeconds = 0;
};

// A settling lead-in at 72 °C, one cycle, and the start of the next; only the cycle's own
// stages count towards the estimate.
PreviewRun SimulateCycle(const PreviewCycle& cycle);

} // namespace tavrion
