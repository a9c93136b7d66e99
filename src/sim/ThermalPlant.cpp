/*
 * Models a heated part in two stages: a driven step moves the set point towards the target at a
 * limited rate, then closes part of the temperature's gap to it. An undriven step only drifts the
 * temperature towards ambient.
 */
#include "sim/ThermalPlant.h"

#include <algorithm>
#include <cmath>

namespace tavrion::sim {

namespace {

// An undriven part loses its heat slowly through the housing.
constexpr double DriftLagSeconds = 40.0;
constexpr double PwmPerDegreeGap = 60.0;
constexpr double PwmPerDegreeHeld = 4.0;

} // namespace

void Heater::SetTarget(double celsius, double rate) {
    target_ = celsius;
    rate_ = rate > 0.0 && rate < maxRate_ ? rate : maxRate_;
}

void Heater::SetDriven(bool driven) {
    // Only the change from off to on restarts the ramp, so repeating the call while driven leaves
    // a ramp in progress alone.
    if (driven && !driven_)
        setPoint_ = temperature_;
    driven_ = driven;
}

void Heater::Step(double seconds) {
    if (!driven_) {
        temperature_ += (AmbientCelsius - temperature_) * seconds / DriftLagSeconds;
        return;
    }
    const double move = rate_ * seconds;
    // Landing exactly on the target lets SetPointArrived compare with ==.
    if (std::abs(target_ - setPoint_) <= move)
        setPoint_ = target_;
    else
        setPoint_ += setPoint_ < target_ ? move : -move;
    temperature_ += (setPoint_ - temperature_) * seconds / lagSeconds_;
}

bool Heater::AtTarget(double tolerance) const {
    return SetPointArrived() && std::abs(temperature_ - target_) < tolerance;
}

std::uint16_t Heater::Pwm() const {
    if (!driven_)
        return 0;
    const double drive = PwmPerDegreeGap * std::abs(setPoint_ - temperature_) +
                         PwmPerDegreeHeld * std::abs(temperature_ - AmbientCelsius);
    return static_cast<std::uint16_t>(std::lround(std::min(drive, double{MaxPwm})));
}

} // namespace tavrion::sim
