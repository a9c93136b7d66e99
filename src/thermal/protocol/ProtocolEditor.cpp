/*
 * Checks the operator's edits and passes good ones on to the accepted protocol, the field enabling
 * and the preview. Edits reach state_.FieldText first, and OnFieldLeave either copies them to
 * ProtocolText or puts the old text back. The switch handlers find the new state already stored,
 * so refusing a click means setting the switch back.
 */
#include "thermal/protocol/ProtocolEditor.h"

#include "ports/Toolkit.h"

namespace tavrion {

namespace {

// Relies on the four overshoot fields standing next to each other in ProtocolField.
bool IsOvershootField(ProtocolField field) {
    return field >= ProtocolField::OverHeatTime && field <= ProtocolField::OverCoolTemp;
}

} // namespace

bool ProtocolEditor::Accepts(ProtocolField field) const {
    const ProtocolFieldRule& rule = RuleOf(field);
    const double value = ParseField(field, state_.FieldText[field]);
    return value >= rule.low && value <= rule.high;
}

void ProtocolEditor::OnFieldLeave(ProtocolField field) {
    if (!Accepts(field)) {
        toolkit_.ShowMessage(RangeMessage(RuleOf(field)));
    } else {
        state_.ProtocolText[field] = state_.FieldText[field];
        if (IsOvershootField(field))
            state_.OvershootPending = true;
        if (RuleOf(field).redrawsPreview)
            redraw_();
    }
    // Restores the last accepted text after a refusal; after an accepted entry both texts already
    // match.
    state_.FieldText[field] = state_.ProtocolText[field];
}

void ProtocolEditor::OnAnnealing2Switch() {
    ProtocolSwitches& switches = state_.Switches;
    if (switches.Annealing2Enabled && !switches.ExtensionEnabled) {
        toolkit_.ShowMessage("Not allowed when Extension is not enabled");
        switches.Annealing2Enabled = false;
        return;
    }
    state_.EnableAnnealing2Fields(switches.Annealing2Enabled);
    redraw_();
}

void ProtocolEditor::OnExtensionSwitch() {
    ProtocolSwitches& switches = state_.Switches;
    // Extension may go off only once annealing2 is off. A refusal skips the redraw because nothing
    // has changed.
    if (!switches.ExtensionEnabled && switches.Annealing2Enabled) {
        toolkit_.ShowMessage("Not allowed when Annealing2 is enabled");
        switches.ExtensionEnabled = true;
        return;
    }
    state_.EnableExtensionFields(switches.ExtensionEnabled);
    redraw_();
}

void ProtocolEditor::OnMaxRampSwitch() {
    state_.ApplyMaxRampEnabling();
    redraw_();
}

} // namespace tavrion
