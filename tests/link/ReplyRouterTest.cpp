/*
 * Feeds reports straight into ReplyRouter, without a link, and checks which page is called, what
 * the router keeps and how the run moves on. Reply builds a report from command, type, data,
 * length and error code; the router reads it and calls the main, imager or cycler page, which all
 * write to one log. Some replies act on the shared RunProgress, so tests set it before routing.
 * The pages must be set as targets before the first reply.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "link/ReplyRouter.h"
#include "support/FakeToolkit.h"
#include "support/RecordingPages.h"
#include "support/ReplyReport.h"

namespace tavrion {
namespace {

using namespace testing;
using ::testing::ElementsAre;

class ReplyRouterTest : public ::testing::Test {
  protected:
    FakeToolkit toolkit;
    RunProgress run;
    // One log for the three pages, so the order of calls across pages can be checked too.
    CallLog log;
    RecordingMainControl main{log};
    RecordingImager imager{log};
    RecordingCycler cycler{log};
    ReplyRouter router{run, toolkit};

    void SetUp() override { router.SetTargets(main, imager, cycler); }
    void Route(const std::vector<std::uint8_t>& report) { router.Route(report); }
};

// The command alone does not decide the call: 0x10 leads to three different ones depending on its
// type.
TEST_F(ReplyRouterTest, DispatchesEachReplyToItsPage) {
    struct Case {
        std::uint8_t cmd, type;
        const char* call;
    };
    const Case cases[] = {
        {0x04, 0x21, "0x52F"}, {0x04, 0x22, "0x52F"}, {0x04, 0x2D, "0x591"}, {0x04, 0x11, "0x591"},
        {0x04, 0x12, "0x591"}, {0x10, 0x0A, "0x52D"}, {0x10, 0x05, "0x52F"}, {0x10, 0x02, "0x4CB"},
        {0x12, 0x01, "0x52E"}, {0x14, 0x01, "0x52D"}, {0x14, 0x02, "0x52D"}, {0x14, 0x05, "0x530"},
        {0x14, 0x06, "0x530"}, {0x14, 0x0D, "0x4CB"}, {0x17, 0x01, "0x4CB"},
    };
    for (const Case& c : cases) {
        log.calls.clear();
        Route(Reply(c.cmd, c.type));
        EXPECT_THAT(log.calls, ElementsAre(c.call)) << int(c.cmd) << "/" << int(c.type);
    }
    log.calls.clear();
    Route(Reply(0x09, 0x01));
    // A RAM data reply makes two calls, and their order is part of the check.
    EXPECT_THAT(log.calls, ElementsAre("0x532", "RamDataStep"));
    log.calls.clear();
    Route(Reply(0x04, 0x05)); // not routed
    Route(Reply(0x33, 0x01));
    EXPECT_TRUE(log.calls.empty());
}

// The reply below has 12 as its length byte and 3 as its error code, which come out as 0C and 03
// in the hex text. The decimal text pads to two digits only, so 170 stands beside 03.
TEST_F(ReplyRouterTest, KeepsReadableCopiesOfTheLastReply) {
    Route(Reply(0x10, 0x0A, {0x01, 0xFF}, 12, 0x03));
    EXPECT_EQ(router.LastCmd, 0x10);
    EXPECT_EQ(router.LastType, 0x0A);
    EXPECT_EQ(router.LastErrCode, 0x03);
    EXPECT_EQ(router.ReplyHexText.substr(0, 24), "AA 03 10 0C 0A 01 FF 00 ");
    // Three characters for each of the 130 bytes of the receive buffer, however short the report
    // was.
    EXPECT_EQ(router.ReplyHexText.size(), 130U * 3);
    EXPECT_EQ(router.ReplyDecText.substr(0, 12), "170 03 16 12");
    EXPECT_EQ(router.RawReportList.size(), 65U);
    // The raw list keeps the report id at index 0, so the packet starts at 1.
    EXPECT_EQ(router.RawReportList[1], "AA");
    // A non-zero error code gets a reply logged even outside command 0x13; the same command and
    // type with code 0 leave no line in the relay's cycler test.
    EXPECT_THAT(main.debugLog, ElementsAre("Rcv-Cmd: 10, Type:  a, ErrCode:  3"));
}

// A 0x13 reply that arrives while the cycler is stopped is still logged but calls no page.
TEST_F(ReplyRouterTest, StageRepliesReachTheRunOnlyWhileTheCyclerRuns) {
    Route(Reply(0x13, 0x09));
    EXPECT_TRUE(log.calls.empty());
    EXPECT_THAT(main.debugLog, ElementsAre("Rcv-Cmd: 13, Type:  9, ErrCode:  0"));
    run.CyclerRunning = true;
    Route(Reply(0x13, 0x0B));
    EXPECT_THAT(log.calls, ElementsAre("0x4CA"));
}

// The type byte holds two things. High nibbles 1 to 3 give the channel less one, so 0x13 is
// channel 2 and 0x31 is channel 4. The low nibble is the frame kind, which sets the row length: 12
// pixels give 12 * 2 + 2 = 26 bytes, 24 pixels give 50. MoreRows turns false at the last row, 11
// or 23.
TEST_F(ReplyRouterTest, ImageRowsSetChannelRowsAndText) {
    struct Case {
        std::uint8_t type, row;
        int channel;
        bool moreRows;
        std::size_t rowBytes;
    };
    // The order matters: one router serves all cases, and the last two expect the channel 3 that
    // the 0x27 case set.
    const Case cases[] = {
        {0x13, 11, 2, false, 26},                          // last 12-pixel row of channel 2
        {0x31, 4, 4, true, 26},   {0x27, 22, 3, true, 50}, // 24-pixel rows
        {0x48, 23, 3, false, 50},                          // high nibble 0x40: channel unchanged
        {0x04, 0, 3, false, 0},                            // kind 4 has no row data
    };
    for (const Case& c : cases) {
        log.calls.clear();
        Route(Reply(0x02, c.type, {c.row, 0x12, 0x34}));
        EXPECT_EQ(router.CurrentChannel, c.channel) << int(c.type);
        EXPECT_EQ(router.RowHexText.size(), c.rowBytes * 3) << int(c.type);
        // Without row data the row text is empty, so there is nothing to compare.
        if (c.rowBytes) {
            EXPECT_EQ(router.MoreRows, c.moreRows) << int(c.type);
            EXPECT_EQ(router.RowHexText.substr(0, 6), "12 34 ");
            EXPECT_EQ(router.RowDecText.substr(0, 6), "18 52 ");
        }
        EXPECT_THAT(log.calls, ElementsAre("0x4C9"));
    }
    // Left by the last case, 0x04, split into its low and high nibble.
    EXPECT_EQ(router.FrameKind, 4);
    EXPECT_EQ(router.FrameKindHigh, 0);
}

// 0xF1 in the place of the row number reports the fault. The router shows the message, ends the
// capture by setting CaptureKind to 0 and calls no page, so the bad row is not taken for image
// data.
TEST_F(ReplyRouterTest, ChipSamplingFaultStopsTheCapture) {
    run.CaptureKind = 2;
    Route(Reply(0x02, 0x02, {0xF1, 1, 2}));
    EXPECT_EQ(toolkit.ShownTexts(), std::vector<std::string>{"Error: Chip sample abnormally"});
    EXPECT_EQ(run.CaptureKind, 0);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(router.RawReportList.empty());
    // The reply is wiped as well, so nothing of it can be read later.
    for (const auto b : router.Reply.Bytes)
        ASSERT_EQ(b, 0);
}

// The first data byte picks the wording: 16, 2 or 1, and anything else gives the wrong-data text.
// After 16 the year counts from 2000; after 2 or 1 it is printed as it came, as 0021, and the two
// version bytes form one number, 1 * 256 + 2 = 0258. A length above 7 adds the two other boards,
// even when their bytes are all zero, as the last case shows.
TEST_F(ReplyRouterTest, VersionTexts) {
    struct Case {
        std::uint8_t length;
        std::initializer_list<std::uint8_t> data;
        const char* text;
    };
    const Case cases[] = {
        {7, {16, 1, 2, 26, 3, 9}, "Main Board Version: 01.02 (2026-03-09)"},
        {23,
         {16, 1, 2, 26, 3, 9, 0, 2, 5, 25, 11, 30, 0, 3, 1, 24, 1, 2},
         "Main Board Version: 01.02 (2026-03-09);\r\n"
         "Temp Control Board Version : 02.05 (2025 - 11 - 30);\r\n"
         "Image Board Version : 03.01 (2024 - 01 - 02)"},
        {7,
         {2, 0x01, 0x02, 21, 6, 7},
         "TemHID port is 4 channels PCR HID. Version is: 0258    0021 - 06 - 07"},
        {7,
         {1, 0, 7, 1, 2, 3},
         "TemHID port is temperature HID. Version is: 0007    0001 - 02 - 03"},
        {7, {9}, "Return version data is wrong"},
        {8,
         {0},
         "Return version data is wrong;\r\n"
         "Temp Control Board Version : 00.00 (2000 - 00 - 00);\r\n"
         "Image Board Version : 00.00 (2000 - 00 - 00)"},
    };
    for (const Case& c : cases) {
        Route(Reply(0x04, 0x27, c.data, c.length));
        EXPECT_EQ(router.FirmwareVersionText, c.text);
    }
}

// A run at cycle 12 of 40 that polls the capture point.
void StartRunAtCycle12Of40(RunProgress& run, bool waitCycleDone) {
    // The values differ from what the end of a run leaves, so each reset can be seen.
    run.State = RunState::Running;
    run.CycleCount = 12;
    run.TotalCycles = 40;
    run.CyclerRunning = true;
    run.WaitCycleDone = waitCycleDone;
    run.PollSessionOn = true;
    run.RunStamp = "stamp";
    run.CaptureKind = 2;
}

// The state is the low nibble: 0x30 reads as 0 and 0x23, in the next test, as 3. State 0 ends the
// run at cycle 12 of 40. The log fixes the order: the polling timer stops before the caption
// changes, and the analysis comes last.
TEST_F(ReplyRouterTest, CyclerStateZeroEndsTheRunEvenWithCyclesLeft) {
    StartRunAtCycle12Of40(run, /*waitCycleDone=*/true);
    Route(Reply(0x14, 0x15, {0x30}));
    EXPECT_EQ(router.CyclerState, 0);
    EXPECT_EQ(run.State, RunState::CoolingDown);
    EXPECT_EQ(run.CycleCount, 0);
    EXPECT_FALSE(run.WaitCycleDone || run.PollSessionOn || run.CyclerRunning);
    EXPECT_TRUE(run.RunStamp.empty());
    EXPECT_THAT(log.calls, ElementsAre("state text Cyclr state = 0", "stop timer 2",
                                       "caption Cooling down", "end-of-run analysis"));
    EXPECT_THAT(main.debugLog, ElementsAre("Stop polling Gra HID (kill timer 2)"));
}

// Starts with WaitCycleDone false to show that a non-zero state sets it while cycles remain, 12
// being below 40.
TEST_F(ReplyRouterTest, CyclerStateKeepsWaitingWhileCyclesRemain) {
    StartRunAtCycle12Of40(run, /*waitCycleDone=*/false);
    Route(Reply(0x14, 0x15, {0x23}));
    EXPECT_EQ(router.CyclerState, 3);
    EXPECT_TRUE(run.WaitCycleDone);
    EXPECT_EQ(run.State, RunState::Running);
    EXPECT_THAT(main.debugLog, ElementsAre("Polling Gra HID...(cycle #: 12)"));

    run.CycleCount = 40; // the last cycle was captured: over whatever the state says
    Route(Reply(0x14, 0x15, {0x03}));
    EXPECT_EQ(run.State, RunState::CoolingDown);
}

// The channels reported are compared with the imager's mask. None means keep waiting, an exact
// match captures at once, and a different set captures after a delay. The mask is read again
// before each decision.
TEST_F(ReplyRouterTest, CapturePoint) {
    struct Case {
        std::uint8_t value, mask;
        bool captures;
        long long waitedMs;
    };
    const Case cases[] = {
        {0x00, 0x0F, false, 0},   // not yet: only the mask is refreshed
        {0xFF, 0x0F, true, 0},    // low bits equal the mask
        {0x03, 0x0F, true, 1000}, // other channels than selected: wait a second first
    };
    for (const Case& c : cases) {
        log.calls.clear();
        imager.mask = c.mask;
        run.WaitCycleDone = true;
        // The difference must be exactly 0 or 1000, so the wait has to show on the toolkit's own
        // clock.
        const long long before = toolkit.SteadyMilliseconds();
        Route(Reply(0x15, 0x01, {c.value}));
        EXPECT_EQ(toolkit.SteadyMilliseconds() - before, c.waitedMs);
        if (c.captures) {
            EXPECT_THAT(log.calls, ElementsAre("ReadChannelMask", "Capture(apply settings)"));
            EXPECT_FALSE(run.WaitCycleDone);
        } else {
            EXPECT_THAT(log.calls, ElementsAre("ReadChannelMask"));
        }
    }
    // The log gathers lines over all three cases: the one that doesn't capture adds none, and f is
    // what is left of 0xFF.
    EXPECT_THAT(main.debugLog, ElementsAre("Stop polling Gra HID...(rData: f)",
                                           "Stop polling Gra HID...(rData: 3)"));
}

// The report has 141 bytes with its id. Packet byte n comes from report index n + 1, so buffer
// bytes 64 to 128 hold report bytes 65 to 129, and the 130th buffer byte stays zero. The raw list
// is not cut and keeps all 141.
TEST_F(ReplyRouterTest, ALongerReportIsTakenUpTo129Bytes) {
    auto report = Reply(0x04, 0x2D);
    report.resize(1 + 140);
    for (std::size_t i = 65; i < report.size(); ++i)
        report[i] = 0x5A;
    Route(report);
    EXPECT_EQ(router.Reply.Bytes[64], 0x5A);
    EXPECT_EQ(router.Reply.Bytes[128], 0x5A);
    EXPECT_EQ(router.Reply.Bytes[129], 0x00) << "beyond the receive buffer";
    std::string tail;
    for (int i = 64; i < 129; ++i)
        tail += "5A ";
    EXPECT_EQ(router.ReplyHexText.substr(64 * 3), tail + "00 ");
    EXPECT_EQ(router.RawReportList.size(), report.size());
}

// An empty report must be harmless. In the second one the command at index 3 is the last byte, so
// the type at index 5 lies past its end and reads as 0.
TEST_F(ReplyRouterTest, ShortOrEmptyReportsAreReadAsZeros) {
    Route({});
    Route({0x00, 0xAA, 0x00, 0x04});
    EXPECT_EQ(router.LastCmd, 0x04);
    EXPECT_EQ(router.LastType, 0x00);
    EXPECT_EQ(router.RawReportList.size(), 4U);
}

} // namespace
} // namespace tavrion
