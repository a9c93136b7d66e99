#pragma once

#include <cstdint>

namespace tavrion::sim {

inline constexpr double AmbientCelsius = 25.0;

// One part of the thermal board that the firmware heats or cools: the block's Peltier, the
// lid heater or the auxiliary heater. Its controller moves a set point towards the target at
// the ramp rate, and the part's temperature follows the set point with a first-order lag.
// Without drive (lid open, main power off) it drifts back towards the room's temperature.
class Heater {
  public:
    Heater(double maxRate, double lagSeconds) : maxRate_(maxRate), lagSeconds_(lagSeconds) {}

    // Heads for `celsius` at `rate` °C/s; a rate that is not positive, or faster than the
    // part can go, means the part's maximum rate.
    void SetTarget(double celsius, double rate = 0.0);
    // Taking the drive back starts a fresh ramp from where the temperature drifted to.
    void SetDriven(bool driven);
    void Step(double seconds);

    double Temperature() const { return temperature_; }
    double Target() const { return target_; }
    bool Driven() const { return driven_; }
    bool SetPointArrived() const { return setPoint_ == target_; }
    bool AtTarget(double tolerance) const;
    // The controller pulls the temperature down.
    bool Cooling() const { return driven_ && setPoint_ < temperature_; }
    // The drive the controller applies, 0 .. MaxPwm: what the gap to the set point needs plus
    // what holding the temperature away from the room's takes.
    std::uint16_t Pwm() const;

    static constexpr std::uint16_t MaxPwm = 999;

  private:
    double maxRate_;
    double lagSeconds_;
    double rate_ = 0.0;
    double target_ = AmbientCelsius;
    double setPoint_ = AmbientCelsius;
    double temperature_ = AmbientCelsius;
    bool driven_ = true;
};

} // namespace tavrion::sim
