/*
 * Checks the settings part of the page in both directions. Outgoing, each button is pressed and
 * its packets are compared byte for byte, along with the simulated time spent between them.
 * Incoming, reports with chosen float bytes are routed to the page, and the matching text fields
 * must show the numbers. A handled reply must also be emptied afterwards. All cases in a loop
 * share one page, so texts set by an earlier case remain for the later ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CyclerPageFixture.h"

namespace tavrion::testing {
namespace {

// The name is only printed when a case fails, so unlike a generated test name it may hold blanks
// and colons.
struct ButtonCase {
    const char* name;
    std::function<void(COperationDlg&)> press;
    std::vector<std::string> packets;
    long long elapsedMs; // the pairs give the board 100 ms between their packets
};

// These packets are complete frames: AA, command, length, payload, a checksum and 17 17. The
// checksum is the low byte of the sum of everything between AA and itself. For the first packet 11
// + 05 + 01 + 48 + 42 gives A1; for the second KL packet the sum is 239, so 39 is sent. In the
// coefficient pairs the 1-zone type is the 0-zone type plus 10, as in 01 and 11.
const ButtonCase ButtonCases[] = {
    {"KP Set: 50.0 for both zones",
     [](COperationDlg& p) { p.Settings.OnPidSet(PidCoefficient::Kp); },
     {"AA 11 05 01 00 00 48 42 A1 17 17", "AA 11 05 11 00 00 48 42 B1 17 17"},
     100},
    {"KI Set",
     [](COperationDlg& p) { p.Settings.OnPidSet(PidCoefficient::Ki); },
     {"AA 11 05 02 00 00 00 3F 57 17 17", "AA 11 05 12 00 00 40 3F A7 17 17"},
     100},
    {"KD Set",
     [](COperationDlg& p) { p.Settings.OnPidSet(PidCoefficient::Kd); },
     {"AA 11 05 04 00 00 F0 41 4B 17 17", "AA 11 05 14 00 00 48 42 B4 17 17"},
     100},
    {"KL Set",
     [](COperationDlg& p) { p.Settings.OnPidSet(PidCoefficient::Kl); },
     {"AA 11 05 08 00 00 00 3F 5D 17 17", "AA 11 05 18 9A 99 99 3F 39 17 17"},
     100},
    {"Zone Set",
     [](COperationDlg& p) { p.Settings.OnZoneSet(); },
     {"AA 11 05 09 00 00 20 41 80 17 17"},
     0},
    {"PID Read",
     [](COperationDlg& p) { p.Settings.OnPidRead(); },
     {"AA 12 05 01 01 00 00 00 19 17 17"},
     0},
    {"LED Set: an empty hold time sends 0.0",
     [](COperationDlg& p) {
         // 2.5 becomes 00 00 20 40 in the first packet. The hold time is left empty, and its
         // packet is still sent, with four zero bytes.
         p.Settings.LedSetupTime = "2.5";
         p.Settings.OnLedSet();
     },
     {"AA 01 05 21 00 00 20 40 87 17 17", "AA 01 05 22 00 00 00 00 28 17 17"},
     100},
    {"LED Read: short length byte, long layout",
     [](COperationDlg& p) { p.Settings.OnLedRead(); },
     {"AA 04 01 21 00 00 00 00 26 17 17", "AA 04 01 22 00 00 00 00 27 17 17"},
     100},
    {"LED2 ON",
     [](COperationDlg& p) { p.Settings.OnLedOn(2); },
     {"AA 01 05 23 82 00 00 00 AB 17 17"},
     0},
    {"LED4 OFF switches all off",
     [](COperationDlg& p) { p.Settings.OnLedOff(); },
     {"AA 01 05 23 80 00 00 00 A9 17 17"},
     0},
    {"overshoot Read",
     [](COperationDlg& p) { p.Settings.OnOvershootRead(); },
     {"AA 14 01 05 00 00 00 00 1A 17 17", "AA 14 01 06 00 00 00 00 1B 17 17"},
     100},
    {"Fan ON",
     [](COperationDlg& p) { p.Settings.OnFan(true); },
     {"AA 10 05 03 03 00 00 00 1B 17 17"},
     0},
    {"Fan OFF",
     [](COperationDlg& p) { p.Settings.OnFan(false); },
     {"AA 10 05 03 02 00 00 00 1A 17 17"},
     0},
    {"Close temp",
     [](COperationDlg& p) {
         // 45 is sent as the float 00 00 34 42, like the coefficients, not as a whole number.
         p.Settings.CloseTemperatureText = "45";
         p.Settings.OnCloseTemp();
     },
     {"AA 10 05 04 00 00 34 42 8F 17 17"},
     0},
    {"fan Read",
     [](COperationDlg& p) { p.Settings.OnFanRead(); },
     {"AA 10 05 05 00 00 00 00 1A 17 17"},
     0},
};

// The clock is read before each press and compared as a difference, because it keeps running
// across the cases. Single packets must take no time at all.
TEST_F(CyclerPageTest, SettingsButtonsSendTheirPacketsByteForByte) {
    for (const auto& c : ButtonCases) {
        SCOPED_TRACE(c.name);
        const long long before = toolkit.SteadyMilliseconds();
        EXPECT_EQ(Sent([&] { c.press(page); }), c.packets);
        EXPECT_EQ(toolkit.SteadyMilliseconds() - before, c.elapsedMs);
    }
}

// The off handler takes no LED number. Switching LED3 on and then pressing any off button must
// therefore clear it too.
TEST_F(CyclerPageTest, AnyLedOffButtonSwitchesEveryLedOff) {
    page.Settings.OnLedOn(3);
    // Bit 7 is set in every LED command and the LED number picks the bit below: LED3 gives 80 + 04
    // = 84, LED2 gives 82.
    EXPECT_EQ(instrument.Sensor().leds, 0x84);
    page.Settings.OnLedOff(); // "LED1 OFF"
    // Only the four LED bits are compared, since bit 7 stays set in the off command, which sends
    // 80.
    EXPECT_EQ(instrument.Sensor().leds & 0x0F, 0);
}

// Single-precision bytes, least significant first.
constexpr std::uint8_t Half[] = {0x00, 0x00, 0x00, 0x3F};       // 0.5
constexpr std::uint8_t OneQuarter[] = {0x00, 0x00, 0xA0, 0x3F}; // 1.25
// Read backwards this is C0600000: the sign bit is set and the rest is 1.75 × 2. It covers a
// negative value on its way to the text.
constexpr std::uint8_t Minus[] = {0x00, 0x00, 0x60, 0xC0};      // -3.5
constexpr std::uint8_t Hundred20[] = {0x00, 0x00, 0xF0, 0x42};  // 120

// Works on its own copy of the report and returns it, so calls can be chained. The offset counts
// from the start of the reply, which sits one byte into the report: offset 6 fills report bytes 7
// to 10. The array reference accepts exactly four bytes, but the report itself must already be
// long enough, as nothing checks its size here.
std::vector<std::uint8_t> WithFloat(std::vector<std::uint8_t> report, std::size_t replyOffset,
                                    const std::uint8_t (&value)[4]) {
    std::copy(std::begin(value), std::end(value), report.begin() + 1 + replyOffset);
    return report;
}

// The reply holds nine floats in a row from offset 6: the zone set, then KP, KI, KD and KL of the
// 0-zone from 10 and of the 1-zone from 26. Only the first and last of each zone are filled, with
// different values, so a shifted or swapped zone shows; the rest must read "0".
TEST_F(CyclerPageTest, PidReplyFillsZoneSetAndBothZones) {
    auto report = Reply(0x12, 0x01, {}, 0x25);
    report = WithFloat(report, 6, Hundred20);
    report = WithFloat(report, 10, Half);       // 0-zone KP
    report = WithFloat(report, 22, Minus);      // 0-zone KL
    report = WithFloat(report, 26, OneQuarter); // 1-zone KP
    report = WithFloat(report, 38, Half);       // 1-zone KL
    Route(report);
    EXPECT_EQ(page.Settings.ZoneSetText, "120");
    const PidZone& z0 = page.Settings.Zone0;
    const PidZone& z1 = page.Settings.Zone1;
    EXPECT_EQ((std::vector<std::string>{z0.Kp, z0.Ki, z0.Kd, z0.Kl}),
              (std::vector<std::string>{"0.5", "0", "0", "-3.5"}));
    EXPECT_EQ((std::vector<std::string>{z1.Kp, z1.Ki, z1.Kd, z1.Kl}),
              (std::vector<std::string>{"1.25", "0", "0", "0.5"}));
    EXPECT_EQ(router.Reply.Command(), 0) << "the handler empties the reply";
}

// In these replies the float starts at offset 5, one byte earlier than in the PID reply.
TEST_F(CyclerPageTest, SettingsAndOvershootRepliesFillTheirFields) {
    struct Case {
        std::uint8_t command;
        std::uint8_t type;
        // Reads the field when called, after the report has been routed, and not when the table is
        // built.
        std::function<std::string()> field;
    };
    const Case cases[] = {
        {0x04, 0x21, [&] { return page.Settings.LedReadSetupTime; }},
        {0x04, 0x22, [&] { return page.Settings.LedReadHoldTime; }},
        {0x10, 0x05, [&] { return page.Settings.FanReadText; }},
        {0x14, 0x05, [&] { return page.FieldText[ProtocolField::OverCoolTime]; }},
        {0x14, 0x06, [&] { return page.FieldText[ProtocolField::OverCoolTemp]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("%02X/%02X", c.command, c.type));
        Route(WithFloat(Reply(c.command, c.type), 5, OneQuarter));
        EXPECT_EQ(c.field(), "1.25");
        EXPECT_EQ(router.Reply.Type(), 0) << "the handler empties the reply";
    }
    // Shown only: the accepted overshoot text changes when the operator leaves the field.
    EXPECT_EQ(page.ProtocolText[ProtocolField::OverCoolTime], "4");
    // A value read from the board must not count as an edit, or the next start would send an
    // overshoot packet first.
    EXPECT_FALSE(page.OvershootPending);
}

} // namespace
} // namespace tavrion::testing
