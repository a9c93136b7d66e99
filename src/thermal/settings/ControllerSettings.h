#pragma once

#include <string>

#include "link/PageContext.h"

namespace tavrion {

class ProtocolTexts;
struct ReplyBuffer;

// One column of PID coefficients: a control zone of the thermal board.
struct PidZone {
    std::string Kp;
    std::string Ki;
    std::string Kd;
    std::string Kl;
};

enum class PidCoefficient { Kp, Ki, Kd, Kl };

// The thermal board's controller settings on the cycler page: PID coefficients of the two
// zones and the zone setting, LED timing and the four LEDs, and the fan. Each button builds its
// packets and relays them; the board's answers to the reads come back into the fields.
class ControllerSettings {
  public:
    explicit ControllerSettings(PageContext& context) : context_(context) {}

    PidZone Zone0{"50", "0.5", "30", "0.5"};  // "0 Zone"
    PidZone Zone1{"50", "0.75", "50", "1.2"}; // "1 Zone"
    std::string ZoneSetText = "10";           // "Zone set"
    std::string LedSetupTime;                 // "LED Setting" "setup time:"
    std::string LedHoldTime;                  // "LED Setting" "hold time:"
    std::string LedReadSetupTime;             // "LED Read" "setup time:"
    std::string LedReadHoldTime;              // "LED Read" "hold time:"
    std::string CloseTemperatureText;         // "FAN Setting" close temperature
    std::string FanReadText;                  // "FAN Setting" read value

    void OnPidSet(PidCoefficient coefficient); // "KP Set" .. "KL Set": both zones
    void OnZoneSet();                          // "Zone Set"
    void OnPidRead();                          // "PID Read"
    void OnLedSet();                           // "LED Set"
    void OnLedRead();                          // "LED Read"
    void OnLedOn(int led);                     // "LED1 ON" .. "LED4 ON"
    void OnLedOff();                           // every "LEDn OFF": all LEDs off
    void OnOvershootRead();                    // overshoot "Read"
    void OnFan(bool on);                       // "Fan ON" / "Fan OFF"
    void OnCloseTemp();                        // "Close temp"
    void OnFanRead();                          // fan group "Read"

    // The board's answers: 0x12/0x01 into the PID fields; 0x04/0x21, 0x04/0x22 and 0x10/0x05
    // into the LED read and fan fields; 0x14/0x05 and 0x14/0x06 into the cooling overshoot
    // fields of `protocolFields`.
    void ShowPidReply(const ReplyBuffer& reply);
    void ShowSettingsReply(const ReplyBuffer& reply);
    static void ShowOvershootReply(const ReplyBuffer& reply, ProtocolTexts& protocolFields);

  private:
    PageContext& context_;
};

} // namespace tavrion
