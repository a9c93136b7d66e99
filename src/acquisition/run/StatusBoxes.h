#pragma once

#include <string>

namespace tavrion {

struct ReplyBuffer;
struct TemperatureHistory;

// The "Well(state,per,seg):" and "Lid (Aux) :" boxes, filled from the thermal status replies
// while temperature recording is on.
struct StatusBoxes {
    std::string WellText;
    std::string LidText;
    float LidCelsius = 40.0F; // last lid temperature received

    // Appends the reply's temperatures to the boxes and to the run's history.
    void Show(const ReplyBuffer& reply, TemperatureHistory& history);
};

} // namespace tavrion
