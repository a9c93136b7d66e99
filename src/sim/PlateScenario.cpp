/*
 * Evaluates a well's curve as a sigmoid, over temperature when the moment has one and over the
 * capture number otherwise.
 */
#include "sim/PlateScenario.h"

#include <cmath>

namespace tavrion::sim {

double CurveValue(const WellCurve& curve, const PlateMoment& moment) {
    if (moment.meltCelsius) {
        if (!curve.tm)
            return curve.baseline;
        // With a positive meltWidth this falls as the block warms, passing baseline plus half the
        // amplitude at tm.
        return curve.baseline +
               curve.amplitude /
                   (1.0 + std::exp((*moment.meltCelsius - *curve.tm) / curve.meltWidth));
    }
    return curve.baseline +
           curve.amplitude / (1.0 + std::exp(-curve.slope * (moment.capture - curve.midpoint)));
}

double PlateScenario::Signal(int channel, int well, const PlateMoment& moment) const {
    // Checked before the 1-based numbers become array indices.
    if (channel < 1 || channel > ScenarioChannels || well < 1 || well > ScenarioWells)
        return 0.0;
    const auto& curve =
        wells[static_cast<std::size_t>(channel - 1)][static_cast<std::size_t>(well - 1)];
    return curve ? CurveValue(*curve, moment) : 0.0;
}

} // namespace tavrion::sim
