#pragma once

#include <functional>

#include "thermal/protocol/ProtocolPageState.h"

namespace tavrion {

class Toolkit;

// The operator's edits of the protocol: a field is checked against its bounds when the operator
// leaves it, and the three switches keep annealing2 from running without extension.
class ProtocolEditor {
  public:
    ProtocolEditor(ProtocolPageState& state, Toolkit& toolkit, std::function<void()> redraw)
        : state_(state), toolkit_(toolkit), redraw_(std::move(redraw)) {}

    // The field shows its accepted text afterwards, whether the entry was taken or not.
    void OnFieldLeave(ProtocolField field);
    // Each reads the switch's new state, as the box shows it after the click.
    void OnAnnealing2Switch(); // "Enable annealing2"
    void OnExtensionSwitch();  // "Enable extension"
    void OnMaxRampSwitch();    // "Max Ramp"

  private:
    bool Accepts(ProtocolField field) const;

    ProtocolPageState& state_;
    Toolkit& toolkit_;
    std::function<void()> redraw_;
};

} // namespace tavrion
