/*
 * Decodes the board's status replies into the texts of the display boxes and, from the same bytes,
 * into a record for the recording files. Show picks the decoder by the poll kind and not by the
 * reply's content, so the caller must pass the kind the reply was asked under. The decoders
 * overwrite the boxes with the latest values, which SavedText later joins for SaveDisplayStatus.
 * The two PWM lists grow by a line per controller status reply instead, and are emptied by their
 * own line count.
 */
#include "thermal/settings/StatusDisplay.h"

#include <array>

#include "common/AtomicFile.h"
#include "common/TextFormat.h"
#include "link/Packet.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

constexpr int MaxPwmLines = 1000;
constexpr unsigned DirectionBit = 0x08;

struct ControllerState {
    const char* boxText;
    const char* peltierText;
    const char* piText;
};

// Indexed by the 3-bit state number of the Peltier and of the lid heater controller.
constexpr std::array<ControllerState, 5> ControllerStates{{
    {"Idle", "Peltier status is: idle; ", "PI status is: idle; "},
    {"Start", "Peltier status is: start; ", "PI status is: start; "},
    {"Adjust", "Peltier status is: adjust; ", "PI status is: adjust; "},
    {"Count Start", "Peltier status is: count start; ", "PI status is: count start; "},
    {"Count End", "Peltier status is: count end; ", "PI status is: count end; "},
}};

// A state beyond the table leaves its box as it was and adds nothing to the record.
std::string ShowState(unsigned state, std::string& box, const char* ControllerState::*text) {
    // The callers pass three bits, 0 to 7, but the table has five rows: 5, 6 and 7 must return
    // here, before they index past its end.
    if (state >= ControllerStates.size())
        return {};
    box = ControllerStates[state].boxText;
    return ControllerStates[state].*text;
}

// The high byte comes first: bytes 0x01 and 0x2C give 1 * 256 + 44 = 300.
unsigned Word(const ReplyBuffer& reply, std::size_t high) {
    return reply.Data(high) * 256U + reply.Data(high + 1);
}

} // namespace

std::string StatusDisplay::Show(PollKind kind, const ReplyBuffer& reply) {
    switch (kind) {
    case PollKind::Fan:
        return ShowFan(reply);
    case PollKind::Cycle:
        return ShowCycle(reply);
    case PollKind::ControllerStatus:
        return ShowControllerStatus(reply);
    // The poll sends no request in its pause, so there is nothing to decode and the record is
    // empty.
    case PollKind::Pause:
        break;
    }
    return {};
}

std::string StatusDisplay::ShowFan(const ReplyBuffer& reply) {
    const std::uint8_t status = reply.Data(5);
    FanState = status == 0   ? "Fan Status: OFF"
               : status == 1 ? "Fan Status: ON"
                             : "Fan Status: ERROR";
    return FanState + "     ";
}

std::string StatusDisplay::ShowCycle(const ReplyBuffer& reply) {
    // The cycle byte is shown one higher than it came, the stage byte unchanged: byte 6 = 0 and
    // byte 5 = 3 give "1 / 3".
    const int cycle = reply.Data(6) + 1;
    const int stage = reply.Data(5);
    Cycle = Format("%d / %d", cycle, stage);
    return Format("Current cycle number: %d / Current stage number: %d     ", cycle, stage);
}

std::string StatusDisplay::ShowControllerStatus(const ReplyBuffer& reply) {
    // One byte carries three fields: bits 4 to 6 are the Peltier state, bit 3 the direction, bits
    // 0 to 2 the PI state. For example 0x2B reads as Adjust, negative and Count Start.
    const unsigned s = reply.Data(6);
    const bool negative = (s & DirectionBit) != 0;
    Direction = negative ? "negative" : "positive";
    std::string record =
        negative ? "Current status is: negative; " : "Current status is: positive; ";
    record += ShowState((s >> 4) & 0x07, PeltierStateName, &ControllerState::peltierText);
    record += ShowState(s & 0x07, PiStateName, &ControllerState::piText);
    const unsigned pwm0 = Word(reply, 7);
    const unsigned pwm1 = Word(reply, 9);
    AddPwmLine(pwm0, pwm1);
    // Both values carry the first sensor's label, as the board's log has always shown them.
    record += Format(" Sensor0 PWM is: %u Sensor0 PWM is: %u\r\n", pwm0, pwm1);
    return record;
}

void StatusDisplay::AddPwmLine(unsigned pwm0, unsigned pwm1) {
    // The check comes before the append, so a list reaches 1000 lines and the next reply starts
    // both anew. One counter is enough because the lists are filled and emptied together.
    if (PwmLines >= MaxPwmLines) {
        Pwm0.clear();
        Pwm1.clear();
        PwmLines = 0;
    }
    Pwm0 += Format("%u\r\n", pwm0);
    Pwm1 += Format("%u\r\n", pwm1);
    ++PwmLines;
}

void StatusDisplay::Clear() {
    for (std::string* box :
         {&Peltier, &PiHeater, &Cycle, &PeltierStateName, &PiStateName, &FanState, &Direction})
        box->clear();
}

std::string StatusDisplay::SavedText() const {
    return "Peltier Data: \r\n" + Peltier + "\r\n" + "PI Data: \r\n" + PiHeater + "\r\n" +
           "Cycle is: " + Cycle + "\r\n" + "Peltier PWM is: " + PeltierStateName + "\r\n" +
           "PI PWM is: " + PiStateName + "\r\n" + "Van Status is: " + FanState + "\r\n" +
           "Current Status is: " + Direction + "\r\n";
}

void SaveDisplayStatus(const StatusDisplay& display, Toolkit& toolkit) {
    FileChooserRequest request;
    request.save = true;
    request.filter =
        "文本文件(*.txt)|*.txt|文档文件(*.doc)|*.doc|表格文件(*.xls)|*.xls|All Files(*.*)|*.*||";
    request.defaultExtension = ".txt";
    request.overwritePrompt = true;
    const auto path = toolkit.ChooseFile(request);
    // Without a chosen path nothing is written and no message appears; the message is for a failed
    // write alone.
    if (path && !WriteFileAtomically(*path, display.SavedText()))
        toolkit.ShowMessage("Cannot write the file " + *path);
}

} // namespace tavrion
