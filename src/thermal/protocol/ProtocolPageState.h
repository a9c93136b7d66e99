#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "thermal/protocol/ProtocolText.h"

namespace tavrion {

// The protocol as the Cycler parameters page holds it: the texts and switches the operator
// edits, which fields are enabled, and what was last sent to the thermal board.
struct ProtocolPageState {
    ProtocolPageState() { FieldEnabled.fill(true); }

    ProtocolTexts ProtocolText; // as last accepted, read by the rest of the program
    ProtocolTexts FieldText;    // the edit boxes
    std::array<bool, ProtocolFieldCount> FieldEnabled{};
    ProtocolSwitches Switches;
    SentProtocol Sent;
    bool OvershootPending = false;
    std::string EstCycleText; // "Est. cycle time (s):"

    // The protocol parameters as the "Save data" file records them.
    std::string ProtocolParamText;
    // One per "Save" press: the window opens a "Save data" dialog for each it has not opened.
    std::size_t SaveDataRequests = 0;

    // Field enabling that the switches imply.
    void EnableAnnealing2Fields(bool on);
    void EnableExtensionFields(bool on);
    void ApplyMaxRampEnabling();

  private:
    void EnableField(ProtocolField field, bool on) {
        FieldEnabled[static_cast<std::size_t>(field)] = on;
    }
};

} // namespace tavrion
