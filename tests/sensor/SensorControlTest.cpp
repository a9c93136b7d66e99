/*
 * Drives the imager page against the virtual instrument and checks both ends of each exchange: the
 * bytes that leave, and the registers and times the simulated chips hold afterwards. A table pins
 * the framing of single commands. Later tests cover clamped and scaled integration times, the
 * apply step that sends differences only, and the sensor reset before and during a run. Page
 * methods take chips and channels counted from 1, while the arrays of times and factors count from
 * 0, so the same chip appears under two numbers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ImagerPageFixture.h"

namespace tavrion::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// One page action and the packets it must cause, in sending order. The name is shown by the trace
// when a case fails.
struct PacketCase {
    const char* name;
    std::function<void(CTrimDlg&)> action;
    std::vector<std::string> packets;
};

// Each frame is AA, command, length, type, data, sum, 17 17. The length counts the type and the
// data, and the sum adds everything between AA and itself: selecting chip 3 gives 01+03+26+02+00 =
// 2C. A sum of 17, the value of the closing bytes, goes out as 18. Chips are selected from zero,
// so chip 3 travels as 02. Times travel as little-endian floats: 10000 is 00 40 1C 46.
const PacketCase PacketCases[] = {
    {"chip 3 selected",
     [](CTrimDlg& p) { p.Sensor.SelectChip(3); },
     {"AA 01 03 26 02 00 2C 17 17"}},
    {"V20 8", [](CTrimDlg& p) { p.Sensor.SetV20(8); }, {"AA 01 02 04 08 0F 17 17"}},
    {"V20 0x10: sum 0x17 sent as 0x18",
     [](CTrimDlg& p) { p.Sensor.SetV20(0x10); },
     {"AA 01 02 04 10 18 17 17"}},
    {"Rampgen keeps the low byte",
     [](CTrimDlg& p) { p.Sensor.SetRampgen(0x186); },
     {"AA 01 02 01 86 8A 17 17"}},
    {"V20 for chip 2",
     [](CTrimDlg& p) { p.Sensor.SetV20ForChip(0x0A, 2); },
     {"AA 01 03 26 01 00 2B 17 17", "AA 01 02 04 0A 11 17 17"}},
    {"low gain on chip 4",
     [](CTrimDlg& p) { p.Sensor.SetGainMode(true, 4); },
     {"AA 01 03 26 03 00 2D 17 17", "AA 01 02 07 01 0B 17 17"}},
    {"gain without a chip selects none",
     [](CTrimDlg& p) { p.Sensor.SetGainMode(false, 0); },
     {"AA 01 02 07 00 0A 17 17"}},
    {"integration time 20000 clamped to 10000",
     [](CTrimDlg& p) { p.Sensor.SetIntegrationTime(20000, 1); },
     {"AA 01 03 26 00 00 2A 17 17", "AA 01 05 20 00 40 1C 46 C8 17 17"}},
    {"debug packet without data",
     [](CTrimDlg& p) {
         // This case leaves SendDataText alone, so it must stay ahead of the next one, which fills
         // it on the same page. With no data the length is 01, for the type alone.
         p.CommandText = "04";
         p.TypeText = "05";
         p.OnSendCmd();
     },
     {"AA 04 01 05 0A 17 17"}},
    {"debug packet reading V15",
     [](CTrimDlg& p) {
         p.CommandText = "04";
         p.TypeText = "05";
         p.SendDataText = "00";
         p.OnSendCmd();
     },
     {"AA 04 02 05 00 0B 17 17"}},
    {"CIS_TEMP", [](CTrimDlg& p) { p.OnChipTemperature(); }, {"AA 04 03 11 00 00 18 17 17"}},
    {"PCR_TEMP2", [](CTrimDlg& p) { p.OnPcrTemperature(); }, {"AA 04 03 12 01 00 1A 17 17"}},
    {"24X24 Frame", [](CTrimDlg& p) { p.On24X24Frame(); }, {"AA 01 05 25 01 00 00 00 2C 17 17"}},
    {"Sensor2 radio", [](CTrimDlg& p) { p.OnSensorSelected(2); }, {"AA 01 03 26 01 00 2B 17 17"}},
    {"Pix Binning3 0x0c",
     [](CTrimDlg& p) {
         // Index 2 is the third selector, which belongs to chip 3. The sum 01+02+08+0C is 17 here
         // too, hence the 18.
         p.Selectors.PixBinning[2].Selected = "0x0c";
         p.OnPixBinningSelected(3);
     },
     {"AA 01 03 26 02 00 2C 17 17", "AA 01 02 08 0C 18 17 17"}},
    {"FW version",
     [](CTrimDlg& p) { p.OnFirmwareVersion(); },
     {"AA 04 05 27 00 00 00 00 30 17 17"}},
};

TEST_F(ImagerPageTest, SensorCommandsAreFramedByteForByte) {
    for (const auto& c : PacketCases) {
        SCOPED_TRACE(c.name);
        // The whole list is compared, so an extra packet or a different order fails as well. All
        // cases share one page and keep what earlier ones set.
        EXPECT_EQ(Sent([&] { c.action(page); }), c.packets);
    }
}

TEST_F(ImagerPageTest, IntegrationTimesAreClampedWhenSent) {
    const std::pair<float, float> cases[] = {{0.5F, 1.0F}, {20000.0F, 10000.0F}, {250.5F, 250.5F}};
    for (const auto& [ms, sent] : cases) {
        SCOPED_TRACE(ms);
        // The sent time stays within 1 to 10000 ms. The page must remember the clamped value and
        // not the requested one, or it would disagree with the chip.
        page.Sensor.SetIntegrationTime(ms, 3);
        EXPECT_FLOAT_EQ(Chip(3).integrationTimeMs, sent);
        EXPECT_FLOAT_EQ(page.Sensor.CurrentIntTime[2], sent);
    }
}

// The applied factor is the sent time divided by the entered one, not the factor asked for. 8000
// ms times 1.5 would be 12000, is held at 10000, and so counts as 10000 / 8000 = 1.25.
struct ScaleCase {
    const char* entered;
    float factor;
    float sent;
    float applied;
};

TEST_F(ImagerPageTest, ScalingSendsWholeMsAndKeepsTheFactorApplied) {
    const ScaleCase cases[] = {
        {"100", 1.5F, 150.0F, 1.5F},
        {"8000", 1.5F, 10000.0F, 1.25F},
        {"33", 0.5F, 17.0F, 17.0F / 33.0F}, // 16.5 rounds up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        page.SetIntTimeText(2, c.entered);
        // The scaling call counts channels from 0, unlike SetIntTimeText and Chip, so 1 here is
        // the channel entered as 2 above.
        EXPECT_FLOAT_EQ(page.Sensor.ScaleIntegrationTime(c.factor, 1), c.applied);
        EXPECT_FLOAT_EQ(Chip(2).integrationTimeMs, c.sent);
        EXPECT_FLOAT_EQ(page.Sensor.CurrentIntTime[1], c.sent);
        EXPECT_FLOAT_EQ(page.Sensor.IntTimeFactor[1], c.applied);
    }
}

TEST_F(ImagerPageTest, ScalingAChannelOutsideTheFourSendsNothing) {
    page.SetIntTimeText(1, "100");
    // Valid channels are 0 to 3, so 4 is the first one past the end. The answer is then the
    // neutral factor 1, whatever was asked for.
    EXPECT_TRUE(
        Sent([&] { EXPECT_FLOAT_EQ(page.Sensor.ScaleIntegrationTime(2.0F, 4), 1.0F); }).empty());
    EXPECT_TRUE(Sent([&] { page.Sensor.ScaleIntegrationTime(2.0F, -1); }).empty());
}

// Enters a different time for each channel, 100 to 400 ms, so that a time sent to the wrong chip
// shows up.
class GainAndTimesTest : public ImagerPageTest {
  protected:
    void SetUp() override {
        // The base set-up must run first: it connects the page and fills the trim that the gain
        // checks read.
        ImagerPageTest::SetUp();
        for (int channel = 1; channel <= 4; ++channel)
            page.SetIntTimeText(channel, std::to_string(100 * channel));
    }
    // Checks the chips and the page's own record together. The V20 register must follow the gain,
    // because each trim slot holds one value for low gain and another for high gain.
    void ExpectChips(bool low, const std::array<float, 4>& times) {
        for (int chip = 1; chip <= 4; ++chip) {
            SCOPED_TRACE(chip);
            EXPECT_EQ(Chip(chip).LowGain(), low);
            EXPECT_EQ(Chip(chip).Register(commands::SensorRegister::V20),
                      low ? Slot(chip).AutoV20_lg : Slot(chip).AutoV20_hg);
            EXPECT_FLOAT_EQ(Chip(chip).integrationTimeMs, times[chip - 1U]);
        }
        EXPECT_EQ(page.Sensor.LowGainFlag, low ? 1 : 0);
        EXPECT_EQ(page.Sensor.CurrentIntTime, times);
    }
};

TEST_F(GainAndTimesTest, ApplySendsOnlyWhatChanged) {
    page.OnLowGain();
    EXPECT_FALSE(Sent([&] { page.ApplyGainAndIntegrationTimes(); }).empty());
    ExpectChips(true, {100, 200, 300, 400});

    // Nothing changed since the last apply, so not even a chip selection may go out.
    EXPECT_TRUE(Sent([&] { page.ApplyGainAndIntegrationTimes(); }).empty());

    page.SetIntTimeText(2, "200.005"); // within 0.01 ms of what was sent
    page.SetIntTimeText(3, "350");
    // Only channel 3 differs by enough, so one selection and one time are sent.
    EXPECT_THAT(CommandTypes([&] { page.ApplyGainAndIntegrationTimes(); }),
                ElementsAre("01 26", "01 20"));
    EXPECT_FLOAT_EQ(Chip(3).integrationTimeMs, 350);
}

TEST_F(GainAndTimesTest, ResetBeforeTheFirstCaptureWritesTheTrimOnly) {
    // The V20 choice, the low gain and the 50 ms all differ from what the reset must leave behind,
    // so the checks below cannot pass by leftovers.
    page.Selectors.V20.Selected = "0x03";
    page.OnLowGain();
    page.Sensor.SetIntegrationTime(50, 2);
    const auto sent = CommandTypes([&] { page.ResetSensorParameters(); });

    EXPECT_EQ(sent.front(), "01 0F");
    // Neither a gain packet (01 07) nor a time packet (01 20) is sent, so the high gain and 1 ms
    // expected below come from the 01 0F reset itself.
    EXPECT_THAT(sent, Not(Contains("01 07")));
    EXPECT_THAT(sent, Not(Contains("01 20")));
    for (int chip = 1; chip <= 4; ++chip) {
        SCOPED_TRACE(chip);
        EXPECT_EQ(Chip(chip).Register(commands::SensorRegister::Rampgen), Slot(chip).Rampgen);
        EXPECT_EQ(Chip(chip).Register(commands::SensorRegister::Range), Slot(chip).Range);
        EXPECT_EQ(Chip(chip).Register(commands::SensorRegister::V15), Slot(chip).AutoV15);
        EXPECT_EQ(Chip(chip).Register(commands::SensorRegister::PixBinning), 0x0F);
    }
    ExpectChips(false, {1, 1, 1, 1});
    EXPECT_EQ(instrument.Sensor().leds, 0x80);
    EXPECT_EQ(toolkit.SteadyMilliseconds(), 100) << "the LEDs blink for 100 ms";
    EXPECT_EQ(page.Selectors.V20.Selected, "0x08");
}

TEST_F(GainAndTimesTest, ResetDuringARunResendsGainAndScaledTimes) {
    page.OnLowGain();
    page.Sensor.IntTimeFactor[1] = 0.5F;
    // A cycle count above zero puts the reset inside a run, where gain and times must survive it.
    // Channel 2 ends at 200 ms times 0.5 = 100.
    run.CycleCount = 3;
    page.ResetSensorParameters();
    ExpectChips(true, {100, 100, 300, 400});
}

TEST_F(ImagerPageTest, WithoutTrimTheResetSendsNoTrimValues) {
    // With no trim in force, only the sensor reset and the two LED packets, 8F and then 80,
    // remain.
    calibration.currentTrim = nullptr;
    EXPECT_THAT(Sent([&] { page.ResetSensorParameters(); }),
                ElementsAre("AA 01 03 0F 00 00 13 17 17", "AA 01 02 23 8F B5 17 17",
                            "AA 01 02 23 80 A6 17 17"));
}

} // namespace
} // namespace tavrion::testing
