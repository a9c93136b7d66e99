/*
 * Works out which fields can be edited from the switches, where a ramp field needs both its step
 * switched on and Max Ramp off.
 */
#include "thermal/protocol/ProtocolPageState.h"

namespace tavrion {

void ProtocolPageState::EnableAnnealing2Fields(bool on) {
    EnableField(ProtocolField::Ann2Temp, on);
    EnableField(ProtocolField::Ann2Time, on);
    EnableField(ProtocolField::Ann2Ramp, on && !Switches.MaxRamp);
}

void ProtocolPageState::EnableExtensionFields(bool on) {
    EnableField(ProtocolField::ExtTemp, on);
    EnableField(ProtocolField::ExtTime, on);
    EnableField(ProtocolField::ExtRamp, on && !Switches.MaxRamp);
}

void ProtocolPageState::ApplyMaxRampEnabling() {
    const bool ramps = !Switches.MaxRamp;
    EnableField(ProtocolField::DenRamp, ramps);
    EnableField(ProtocolField::AnnRamp, ramps);
    // The optional steps are checked again here, so that turning Max Ramp off does not open the
    // ramp of a disabled step.
    EnableField(ProtocolField::ExtRamp, ramps && Switches.ExtensionEnabled);
    EnableField(ProtocolField::Ann2Ramp, ramps && Switches.Annealing2Enabled);
}

} // namespace tavrion
