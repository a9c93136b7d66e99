#pragma once

#include <string>

namespace tavrion {

struct ReplyBuffer;
class Toolkit;

// What the status poll asks for; the kinds follow each other in this order, then start over.
enum class PollKind { Fan = 3, Cycle = 4, ControllerStatus = 5, Pause = 6 };

// The cycler page's "Display Status" boxes, filled from the status replies of the poll.
class StatusDisplay {
  public:
    std::string Cycle;            // "Cycle"
    std::string FanState;         // "Fan state"
    std::string Direction;        // "Current direction"
    std::string PeltierStateName; // box under "Peltier PWM"
    std::string PiStateName;      // box under "PI PWM"
    std::string Pwm0;             // "PWM0", one line per status reply
    std::string Pwm1;             // "PWM1"
    std::string Peltier;          // "Peltier": nothing fills it, "Save" and "Clear" do use it
    std::string PiHeater;         // "PI Heater": likewise
    int PwmLines = 0;             // lines added since the PWM boxes were last emptied

    // Shows a status reply asked for by `kind` and returns its record for the recording files.
    std::string Show(PollKind kind, const ReplyBuffer& reply);

    // "Clear": every box but the PWM lists.
    void Clear();
    // The text "Save" writes.
    std::string SavedText() const;

  private:
    std::string ShowFan(const ReplyBuffer& reply);
    std::string ShowCycle(const ReplyBuffer& reply);
    std::string ShowControllerStatus(const ReplyBuffer& reply);
    void AddPwmLine(unsigned pwm0, unsigned pwm1);
};

// "Save" of the display: asks for a file and writes the display's text into it whole.
void SaveDisplayStatus(const StatusDisplay& display, Toolkit& toolkit);

} // namespace tavrion
