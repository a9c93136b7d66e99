/*
 * Steps a simulated block, its controller and a lagging sample through the stages of one protocol
 * cycle to get the preview curves and the cycle time. PreviewCycleFrom turns texts and switches
 * into stages, SimulateCycle runs them in order, and SimulateStage moves the set point while
 * Advance does the physics one step at a time. The stages share one PreviewModel, so each starts
 * from the temperatures, integral sum and set point the stage before it left behind.
 */
#include "thermal/protocol/PreviewSimulation.h"

#include <algorithm>
#include <cmath>

namespace tavrion {

namespace {

constexpr float SettledWithin = 0.5f;   // °C from the target
constexpr float LongestStage = 1000.0f; // s, when the block never settles
// A hold beyond what the fields accept (a loaded file) would simulate for hours; the preview
// shows it at the longest accepted hold.
constexpr float LongestHold = 1200.0f;

} // namespace

// The controller acts on the oldest delay entry, which is three steps (0.105 s) behind the current
// block, so it has to be read before the shift. The integral adds the plain error once per step
// without multiplying by the step, so changing `step` also changes the integral action.
void PreviewModel::Advance() {
    const float measured = delayLine.back();
    integralSum += setPoint - measured;
    const float drive = std::clamp(
        proportionalGain * (setPoint - measured) + integralGain * integralSum, driveLow, driveHigh);
    std::shift_right(delayLine.begin(), delayLine.end(), 1);
    block += step * (drive - lossCoefficient * block) / heatCapacity;
    delayLine.front() = block;
    time += step;
    sample += step * (block - sample) / sampleLag;
    times.push_back(time);
    samples.push_back(sample);
    setPoints.push_back(setPoint);
}

float SimulateStage(PreviewModel& model, const PreviewStage& stage) {
    const float target = stage.target;
    const bool goingDown = target < model.block;
    const float overshootTarget = goingDown ? target - stage.overshoot : target + stage.overshoot;
    // The ramp is timed from the current set point, not from the block. From 95 down to 60 with 4
    // of overshoot at 2 °C/s, it covers 39 °C in 19.5 s, moving -0.07 °C per step.
    const float rampSeconds =
        stage.rampRate > 0 ? std::fabs(overshootTarget - model.setPoint) / stage.rampRate : 0.0f;
    const float rampStep = (goingDown ? -stage.rampRate : stage.rampRate) * model.step;
    const float hold = std::min(stage.holdSeconds, LongestHold);
    float t = 0;
    float end = LongestStage;
    bool settled = false;
    while (t < end) {
        if (t < rampSeconds)
            model.setPoint += rampStep;
        else
            model.setPoint = t < rampSeconds + stage.overshootSeconds ? overshootTarget : target;
        model.Advance();
        t += model.step;
        // The first time the block comes within 0.5 °C of the target, even on its way to the
        // overshoot, fixes the end of the stage. A 20 s hold then runs 20 * 1.1 + 3 = 25 s more.
        if (!settled && std::fabs(model.block - target) < SettledWithin) {
            end = static_cast<float>(hold * 1.1 + 3 + t);
            settled = true;
        }
    }
    return t;
}

PreviewCycle PreviewCycleFrom(const ProtocolTexts& fields, const ProtocolSwitches& switches) {
    auto number = [&](ProtocolField field) { return static_cast<float>(fields.Number(field)); };
    // A negative rate makes the ramp time zero in SimulateStage, so the set point jumps at once.
    auto ramp = [&](ProtocolField field) { return switches.MaxRamp ? -1.0f : number(field); };
    const float heat = number(ProtocolField::OverHeatTemp);
    const float heatSeconds = number(ProtocolField::OverHeatTime);
    using F = ProtocolField;
    PreviewCycle cycle;
    cycle.denaturing = {number(F::DenTemp), number(F::DenTime), ramp(F::DenRamp), heat,
                        heatSeconds};
    cycle.annealing = {number(F::AnnTemp), number(F::AnnTime), ramp(F::AnnRamp),
                       number(F::OverCoolTemp), number(F::OverCoolTime)};
    cycle.annealing2 = {number(F::Ann2Temp), number(F::Ann2Time), ramp(F::Ann2Ramp), 0, 0};
    cycle.extension = {number(F::ExtTemp), number(F::ExtTime), ramp(F::ExtRamp), heat, heatSeconds};
    cycle.annealing2Enabled = switches.Annealing2Enabled;
    cycle.extensionEnabled = switches.ExtensionEnabled;
    return cycle;
}

PreviewRun SimulateCycle(const PreviewCycle& cycle) {
    PreviewRun run;
    PreviewModel& model = run.model;
    // Room for a cycle of the longest accepted holds, so that the lists grow without copying.
    constexpr std::size_t TypicalLongestSteps = 1 << 18;
    model.times.reserve(TypicalLongestSteps);
    model.samples.reserve(TypicalLongestSteps);
    model.setPoints.reserve(TypicalLongestSteps);
    // The model starts at 72 °C with an empty integral, yet holding 72 °C takes a drive of 0.3 *
    // 72 = 21.6. This stage lets the controller build that up before the cycle starts.
    SimulateStage(model, {72, 3, -1, 0, 0});
    float seconds = SimulateStage(model, cycle.denaturing);
    seconds += SimulateStage(model, cycle.annealing);
    if (cycle.annealing2Enabled)
        seconds += SimulateStage(model, cycle.annealing2);
    if (cycle.extensionEnabled)
        seconds += SimulateStage(model, cycle.extension);
    PreviewStage nextCycle = cycle.denaturing;
    nextCycle.holdSeconds = 2;
    SimulateStage(model, nextCycle);
    run.estCycleSeconds = static_cast<int>(std::lround(seconds));
    return run;
}

} // namespace tavrion
