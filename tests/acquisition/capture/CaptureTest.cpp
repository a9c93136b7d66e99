#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MainControlFixture.h"

namespace tavrion {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

class CaptureTest : public testing::MainControlFixture {};

TEST_F(CaptureTest, TestCaptureImagesTheSelectedChannelsOutsideARun) {
    struct Case {
        const char* name;
        std::uint8_t mask;
        int cycleCount;
        std::vector<int> types;
        const char* message; // null: none
    };
    const Case cases[] = {
        {"lowest channel first", 0b1010, 0, {0x12, 0x32}, nullptr},
        {"all four", 0b1111, 0, {0x02, 0x12, 0x22, 0x32}, nullptr},
        {"nothing selected", 0, 0, {}, "Please check the channel mask - no channel selected"},
        {"during a run", 0b0001, 2, {}, "No manual capture when temp cycle in progress!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit.shown.clear();
        SelectChannels(c.mask);
        run.CycleCount = c.cycleCount;
        const std::size_t from = Packets();
        page.OnTestCapture();
        EXPECT_THAT(CaptureTypes(from), ElementsAreArray(c.types));
        if (c.message)
            EXPECT_THAT(toolkit.ShownTexts(), ElementsAre(c.message));
        else
            EXPECT_TRUE(toolkit.shown.empty());
        EXPECT_EQ(dlg.Relay.ChannelMask, 0);
        if (!c.types.empty()) {
            EXPECT_EQ(dlg.Router.CurrentChannel, 0);
        }
    }
    EXPECT_THAT(page.DebugLog, Not(HasSubstr("frame ended")));
    EXPECT_FALSE(dlg.Wells.Values(4, 0).empty());

    // A frame cut short by the instrument ends the row loop and the log says so; the lost
    // reply closed the port, and once the instrument is found again capturing goes on.
    run.CycleCount = 0;
    SelectChannels(0b0001);
    instrument.CutNextFrame(3);
    page.OnTestCapture();
    EXPECT_THAT(page.DebugLog, HasSubstr("Chan 1: frame ended after 3 replies, no last row"));
    dlg.OnOpenDevice();
    SelectChannels(0b0001);
    const std::size_t before = dlg.Wells.Values(1, 0).size();
    page.OnTestCapture();
    EXPECT_EQ(dlg.Wells.Values(1, 0).size(), before + 1);
}

TEST_F(CaptureTest, ManualCaptureAfterARunAppliesTheEnteredIntegrationTimes) {
    SelectChannels(0b0001);
    dlg.Trim.SetIntTimeText(1, "250");
    const std::size_t from = Packets();
    page.OnTestCapture();
    EXPECT_FLOAT_EQ(dlg.Trim.Sensor.CurrentIntTime[0], 250.0F);
    // The integration time went out before the capture.
    ASSERT_THAT(CaptureTypes(from), ElementsAre(0x02));
    const auto& received = instrument.ReceivedPackets();
    bool timeBeforeCapture = false;
    for (std::size_t i = from; i < received.size() && received[i][1] != 0x02; ++i)
        timeBeforeCapture |= received[i][1] == 0x01 && received[i][3] == 0x20;
    EXPECT_TRUE(timeBeforeCapture);
}

TEST_F(CaptureTest, OverflowGuardHalvesTheIntegrationTimeDownToItsFloor) {
    struct Case {
        const char* name;
        float factor;
        float expected;
        bool flagAfter;
    };
    // The entered time is 100 ms, so the factor applied is the rounded time over 100.
    const Case cases[] = {
        {"full time", 1.0F, 0.5F, false},
        {"just above the floor", 0.04F, 0.02F, false},
        {"at the floor", 0.03F, 0.03F, true},
        {"below the floor", 0.02F, 0.02F, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectChannels(0b0001);
        dlg.Trim.SetIntTimeText(1, "100");
        page.CaptureState[0] = {true, c.factor, 100};
        page.CaptureState[1] = {true, 1.0F, 100}; // not in this capture, halved all the same
        run.PollSessionOn = true;
        run.CycleCount = 1;
        page.Capture(false);
        EXPECT_FLOAT_EQ(page.CaptureState[0].pageFactor, c.expected);
        EXPECT_EQ(page.CaptureState[0].overflow, c.flagAfter);
        EXPECT_FLOAT_EQ(page.CaptureState[1].pageFactor, 0.5F);
    }
    EXPECT_THAT(page.DebugLog, HasSubstr("Chan 1, IntTime factor 0.50\r\n"));
    EXPECT_THAT(page.DebugLog, HasSubstr("Chan 2, IntTime factor 0.50\r\n"));
}

TEST_F(CaptureTest, AManualCaptureLeavesTheOverflowFlagForTheNextRunCapture) {
    SelectChannels(0b0001);
    page.CaptureState[0].overflow = true;
    page.OnTestCapture();
    EXPECT_TRUE(page.CaptureState[0].overflow);
    EXPECT_FLOAT_EQ(page.CaptureState[0].pageFactor, 1.0F);
    EXPECT_EQ(run.CycleCount, 0);
}

} // namespace
} // namespace tavrion
