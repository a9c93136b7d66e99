/*
 * Drives the imager settings page as a user would: a test writes into the page's boxes and
 * selectors, calls the matching handler, then looks at the page's fields, the messages the toolkit
 * recorded and the state of the simulated chips. Tests that use the selectors open the page first,
 * because OnInitDialog fills them. The fixture's objects keep their state within a test, so loops
 * that check messages clear the record before each step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ImagerPageFixture.h"

namespace tavrion::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST_F(ImagerPageTest, OpeningFillsTheSelectorsAndShowsTheConfiguredChannels) {
    // Stored in 64ths of a degree: -32 / 64 = -0.5, shown with three decimals.
    calibration.mainPositions.compensation95 = -32;
    page.SetIntTimeText(2, "250");
    // The counts go downwards on one page, so opening must also switch boxes off again; a count of
    // 1 still leaves two channels enabled.
    const std::pair<int, std::array<bool, 4>> cases[] = {{4, {true, true, true, true}},
                                                         {3, {true, true, true, false}},
                                                         {2, {true, true, false, false}},
                                                         {1, {true, true, false, false}}};
    for (const auto& [channels, enabled] : cases) {
        SCOPED_TRACE(channels);
        calibration.positionValues.NChannels = channels;
        page.OnInitDialog();
        EXPECT_EQ(page.ChanEnabled, enabled);
        EXPECT_EQ(page.IntTimeEditEnabled, enabled);
    }
    EXPECT_EQ(page.ChanChecked, (std::array{true, false, false, false}));
    EXPECT_EQ(page.IntTimeEdit, (std::array<std::string, 4>{"", "250", "", ""}));
    EXPECT_EQ(page.Compensation95Text, "-0.500");
    EXPECT_EQ(page.Compensation55Text, "0.000");
    EXPECT_DOUBLE_EQ(page.Compensation95, -0.5);

    const RegisterSelectors& s = page.Selectors;
    // The 256 items stand in order, so an item's index is its register value: 0x8A is item 138.
    ASSERT_EQ(s.Rampgen.Items.size(), 256U);
    EXPECT_EQ(s.Rampgen.Items[0x8A], "8A");
    EXPECT_EQ(s.Rampgen.Selected, "");
    ASSERT_EQ(s.Range.Items.size(), 16U);
    EXPECT_EQ(s.Range.Items[10], "0x0a");
    EXPECT_EQ(s.Range.Selected, "0x0f");
    EXPECT_EQ(s.V15.Selected, "0x08");
    EXPECT_EQ(s.PixBinning[3].Selected, "0x0f");
    EXPECT_THAT(s.Switch.Items, ElementsAre("0 high gain", "1 low gain"));
    EXPECT_EQ(s.Switch.Selected, "0 high gain");
    EXPECT_THAT(s.AmuxSelect.Items, ElementsAre("Vbgr", "Vcm", "V24", "V15", "V20"));
    EXPECT_EQ(s.TestAdcSel.Selected, "TestADC");
    EXPECT_FALSE(page.ServiceControlsVisible);
}

// One visit to an edit box: entry is typed into box, leave runs the handler for leaving it, and
// the box must then show shownAfter. A refused entry also expects message.
struct EditCase {
    const char* name;
    std::function<std::string&(CTrimDlg&)> box;
    std::function<void(CTrimDlg&)> leave;
    const char* entry;
    const char* message; // empty when accepted
    const char* shownAfter;
};

std::function<std::string&(CTrimDlg&)> IntTimeBox() {
    // The explicit return type matters: without it the lambda would return a copy, which cannot
    // bind to the std::string& of the signature.
    return [](CTrimDlg& p) -> std::string& { return p.IntTimeEdit[0]; };
}
void LeaveIntTime(CTrimDlg& p) {
    p.OnIntTimeLeave(1);
}

// The rows run in this order on one page and build on each other: the refused times must restore
// 100, set before the loop, and the row for 65000 replaces it; likewise format 3 falls back to 0
// before 2 is accepted.
const EditCase EditCases[] = {
    {"time 0", IntTimeBox(), LeaveIntTime, "0", "Please set value between 1 and 65000", "100"},
    {"time 70000", IntTimeBox(), LeaveIntTime, "70000", "Please set value between 1 and 65000",
     "100"},
    {"time 65000", IntTimeBox(), LeaveIntTime, "65000", "", "65000"},
    {"@95 beyond 2", [](CTrimDlg& p) -> std::string& { return p.Compensation95Text; },
     [](CTrimDlg& p) { p.OnCompensation95Leave(); }, "2.5", "Please set value between -2 and 2",
     "0.000"},
    {"@55 -1.25", [](CTrimDlg& p) -> std::string& { return p.Compensation55Text; },
     [](CTrimDlg& p) { p.OnCompensation55Leave(); }, "-1.25", "", "-1.25"},
    {"well format 3", [](CTrimDlg& p) -> std::string& { return p.WellFormatText; },
     [](CTrimDlg& p) { p.OnWellFormatLeave(); }, "3", "Please set value between 0 and 2", "0"},
    {"well format 2", [](CTrimDlg& p) -> std::string& { return p.WellFormatText; },
     [](CTrimDlg& p) { p.OnWellFormatLeave(); }, "2", "", "2"},
    {"channel format -1", [](CTrimDlg& p) -> std::string& { return p.ChannelFormatText; },
     [](CTrimDlg& p) { p.OnChannelFormatLeave(); }, "-1", "Please set value between 0 and 12", "0"},
    {"channel format 12", [](CTrimDlg& p) -> std::string& { return p.ChannelFormatText; },
     [](CTrimDlg& p) { p.OnChannelFormatLeave(); }, "12", "", "12"},
};

TEST_F(ImagerPageTest, EditsAcceptTheirRangeAndRestoreTheLastAcceptedValue) {
    page.OnInitDialog();
    page.SetIntTimeText(1, "100");
    for (const auto& c : EditCases) {
        SCOPED_TRACE(c.name);
        toolkit.shown.clear();
        c.box(page) = c.entry;
        c.leave(page);
        EXPECT_EQ(c.box(page), c.shownAfter);
        if (*c.message)
            EXPECT_THAT(toolkit.ShownTexts(), ElementsAre(c.message));
        else
            EXPECT_TRUE(toolkit.shown.empty());
    }
    // What the rows leave behind: the last accepted entries, with the refused 2.5 having left
    // Compensation95 at 0.
    EXPECT_EQ(page.Sensor.IntTimeText[0], "65000");
    EXPECT_DOUBLE_EQ(page.Compensation95, 0.0);
    EXPECT_DOUBLE_EQ(page.Compensation55, -1.25);
    EXPECT_EQ(calibration.currentPositions->wellformat, 2);
    EXPECT_EQ(calibration.currentPositions->channelFormat, 12);
    EXPECT_TRUE(instrument.ReceivedPackets().empty()) << "leaving a box sends nothing";
}

TEST_F(ImagerPageTest, SelectorsWriteTheirRegisterToTheChipSelectedLast) {
    page.OnInitDialog();
    // The nine handlers called below take no chip number; this choice decides where their writes
    // go, so it must come before them.
    page.OnSensorSelected(2);
    RegisterSelectors& s = page.Selectors;
    s.Rampgen.Selected = "9A";
    s.Range.Selected = "0x0c";
    s.V24.Selected = "0x03";
    s.V20.Selected = "0x0b";
    s.V15.Selected = "0x06";
    s.Ipix.Selected = "0x04";
    s.Switch.Selected = "1 low gain";
    s.AmuxSelect.Selected = "V15";
    s.TestAdcSel.Selected = "None";
    for (auto handler :
         {&CTrimDlg::OnRampgenSelected, &CTrimDlg::OnRangeSelected, &CTrimDlg::OnV24Selected,
          &CTrimDlg::OnV20Selected, &CTrimDlg::OnV15Selected, &CTrimDlg::OnIpixSelected,
          &CTrimDlg::OnSwitchSelected, &CTrimDlg::OnAmuxSelected, &CTrimDlg::OnTestAdcSelected})
        (page.*handler)();

    const sim::ChipState& chip = Chip(2);
    // Text choices are sent as numbers: V15 is item 3 of the AmuxSelect list, low gain gives 1 and
    // None gives 1. The 0x0F in the eighth place was chosen by no selector in this test.
    EXPECT_EQ(chip.registers,
              (std::array<std::uint8_t, 10>{0x9A, 0x0C, 0x03, 0x0B, 0x06, 0x04, 1, 0x0F, 3, 1}));
    EXPECT_EQ(page.Sensor.LowGainFlag, 1);
    EXPECT_EQ(page.SensorChoice, 2);
    EXPECT_FALSE(Chip(1).LowGain());
    EXPECT_TRUE(toolkit.shown.empty());
}

TEST_F(ImagerPageTest, UnknownChoicesAreRefused) {
    page.OnInitDialog();
    const std::tuple<Selector*, void (CTrimDlg::*)(), const char*> cases[] = {
        {&page.Selectors.Switch, &CTrimDlg::OnSwitchSelected, "please check the right item"},
        {&page.Selectors.AmuxSelect, &CTrimDlg::OnAmuxSelected, "please check right item"},
        {&page.Selectors.TestAdcSel, &CTrimDlg::OnTestAdcSelected, "please check the right item"},
    };
    for (const auto& [selector, handler, message] : cases) {
        SCOPED_TRACE(message);
        toolkit.shown.clear();
        // Matches none of the choices, so the handler must show its message and send no packet.
        selector->Selected = "2 medium";
        // The init-capture makes an ordinary variable of the structured binding, because some
        // compilers refuse to capture a binding itself.
        EXPECT_TRUE(Sent([&, handler = handler] { (page.*handler)(); }).empty());
        EXPECT_THAT(toolkit.ShownTexts(), ElementsAre(message));
    }
}

TEST_F(ImagerPageTest, ControlsNeedingTheInstrumentTellWhenItIsMissing) {
    page.OnInitDialog();
    // Unplugged after the page has opened; the expected texts differ between handlers in the
    // device name they give.
    ports.HidConnected = false;
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { page.OnV15Selected(); }, "KVT88 Device Not Attached"},
        {[&] { page.OnPixBinningSelected(1); }, "KVT88 Device Not Attached"},
        {[&] { page.OnResetAllParameters(); }, "Kymo8 Device Not Attached"},
        {[&] { page.On24X24Frame(); }, "Kymo8 Device Not Attached"},
        {[&] { page.OnFirmwareVersion(); }, "Kymo8 Device Not Attached"},
    };
    for (const auto& [press, message] : cases) {
        SCOPED_TRACE(message);
        toolkit.shown.clear();
        press();
        EXPECT_THAT(toolkit.ShownTexts(), ElementsAre(message));
    }
    EXPECT_TRUE(instrument.ReceivedPackets().empty());
    EXPECT_TRUE(page.VersionWindowTexts.empty());
    EXPECT_EQ(page.Sensor.FrameSizeSelection, 1) << "the radio keeps the choice";
}

TEST_F(ImagerPageTest, TemperatureRepliesShowBesideTheirButtons) {
    page.OnChipTemperature();
    page.OnPcrTemperature();
    EXPECT_EQ(page.ChipTemperatureText, "31.5");
    EXPECT_EQ(page.PcrTemperatureText, "25");
    EXPECT_TRUE(router.Reply.Bytes == ReplyBuffer{}.Bytes) << "the handler clears the reply";

    page.OnShowData(); // the last reply as it came, 25.0 at bytes 5-8
    // The bytes 00 00 C8 41 are a little-endian float, 0x41C80000 = 25.0, the reply to the second
    // button. They can still be shown here although router.Reply has been cleared.
    EXPECT_THAT(page.ReceiveText, StartsWith("AA 00 04 05 12 00 00 C8 41 "));
}

TEST_F(ImagerPageTest, ChannelMaskFollowsTheCheckBoxes) {
    EXPECT_EQ(page.Sensor.ChannelMask, 1);
    // Bit n - 1 stands for channel n: 0x0A is binary 1010, channels 2 and 4. Checking 1 and
    // clearing 4 leaves 1 and 2, binary 0011 = 0x03.
    page.Sensor.ChannelMask = 0x0A;
    page.ShowChannelMask();
    EXPECT_EQ(page.ChanChecked, (std::array{false, true, false, true}));
    page.ChanChecked[0] = true;
    page.ChanChecked[3] = false;
    EXPECT_EQ(page.ReadChannelMask(), 0x03);
    EXPECT_EQ(page.Sensor.ChannelMask, 0x03);
}

TEST_F(ImagerPageTest, IntTimeTextReachesOnlyTheFourChannels) {
    page.SetIntTimeText(4, "12.5");
    // Channels run from 1 to 4; 5 and 0 are ignored without touching a neighbour's text.
    page.SetIntTimeText(5, "99");
    page.SetIntTimeText(0, "99");
    EXPECT_EQ(page.Sensor.IntTimeText, (std::array<std::string, 4>{"", "", "", "12.5"}));
    EXPECT_EQ(page.IntTimeEdit, page.Sensor.IntTimeText);

    page.IntTimeEdit[3] = "30000"; // "Ch4 Set" sends the box, clamped
    // 30000 lies within the 1 to 65000 that leaving the box accepts, yet the chip gets 10000 ms.
    page.OnIntTimeSet(4);
    EXPECT_FLOAT_EQ(Chip(4).integrationTimeMs, 10000.0F);
}

TEST_F(ImagerPageTest, EachFirmwareVersionPressKeepsItsText) {
    page.OnFirmwareVersion();
    page.OnFirmwareVersion();
    ASSERT_EQ(page.VersionWindowTexts.size(), 2U);
    EXPECT_THAT(page.VersionWindowTexts[1], HasSubstr("Main Board Version: 02.03"));
}

} // namespace
} // namespace tavrion::testing
