/*
 * Drives CommandRelay through its three selector flags against a scripted main board and recording
 * pages. A test queues a reply, sets a flag and calls the matching relay method. The relay sends
 * the packet in tx through ports, and the reply read back passes through router to the pages,
 * which note their calls in log. The checks then compare the flag, the cleared buffers, the calls
 * and the count of written reports.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "link/CommandRelay.h"
#include "link/Commands.h"
#include "link/HidPorts.h"
#include "link/ReplyRouter.h"
#include "support/FakeToolkit.h"
#include "support/RecordingPages.h"
#include "support/ScriptedBackend.h"

namespace tavrion {
namespace {

using namespace testing;
using ::testing::ElementsAre;

// Index 0 is the report id, so each packet byte sits one place further on: 0xAA at 1, the command
// at 3, the type at 5. The error code at index 2 stays zero, which is why the cycler test logs
// "ErrCode:  0".
std::vector<std::uint8_t> ReplyTo(std::uint8_t cmd, std::uint8_t type) {
    std::vector<std::uint8_t> report(65, 0);
    report[1] = 0xAA;
    report[3] = cmd;
    report[5] = type;
    return report;
}

class CommandRelayTest : public ::testing::Test {
  protected:
    FakeToolkit toolkit;
    ScriptedBackend backend;
    // Members are built in the order they are declared, so backend and toolkit must stand above
    // ports, and tx, ports and router above relay.
    HidPorts ports{backend, toolkit};
    RunProgress run;
    ReplyRouter router{run, toolkit};
    TxPacket tx;
    CommandRelay relay{tx, ports, router, toolkit};
    CallLog log;
    RecordingMainControl main{log};
    RecordingImager imager{log};
    RecordingCycler cycler{log};

    // The board must be added before Discover looks for it. The router and the relay get the same
    // pages, so calls made by either land in one log.
    void SetUp() override {
        backend.Add("main", TemHidVendor, TemHidProduct);
        router.SetTargets(main, imager, cycler);
        relay.SetTargets(main, imager, cycler);
        ports.SetReplyHandler([this](std::span<const std::uint8_t> r) { router.Route(r); });
        ASSERT_TRUE(ports.Discover());
    }
    // Counts over the whole test and is never reset, so later expectations add to earlier ones.
    std::size_t Written() { return backend.scripts["main"].written.size(); }
    void Queue(std::uint8_t cmd, std::uint8_t type) {
        backend.scripts["main"].replies.push_back(ReplyTo(cmd, type));
    }
    // Puts non-zero bytes in the buffers beforehand; without this, a later check for zeros would
    // pass even if the relay cleared nothing.
    void Dirty() {
        commands::StatusPoll(tx);
        main.work.fill(1);
        imager.work.fill(1);
        cycler.work.fill(1);
        router.Reply.Bytes.fill(1);
    }
    static bool Zero(const auto& bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b == 0; });
    }
};

// Modes 1, 3 and 7 each write one report, read one reply and clear tx and the flag. They differ in
// the main page's work bytes: 1 and 3 clear them, 7 leaves them.
TEST_F(CommandRelayTest, GraphicModesThatExchange) {
    for (const int mode : {1, 3, 7}) {
        Dirty();
        Queue(0x14, 0x0D);
        log.calls.clear();
        relay.GraphicFlag = mode;
        relay.OnGraphicRelay();
        EXPECT_EQ(relay.GraphicFlag, 0);
        EXPECT_TRUE(Zero(tx.Bytes));
        EXPECT_EQ(Zero(main.work), mode != 7) << mode;
        EXPECT_THAT(log.calls, ElementsAre("0x4CB")) << mode;
    }
    EXPECT_EQ(Written(), 3U);

    Queue(0x17, 0x01); // mode 2 collects a further reply without writing
    log.calls.clear();
    relay.GraphicFlag = 2;
    relay.OnGraphicRelay();
    EXPECT_EQ(Written(), 3U);
    EXPECT_THAT(log.calls, ElementsAre("0x4CB"));
}

// These modes write nothing, so no reply is queued. Mode 4 does nothing visible here and is the
// one mode in the table that keeps its flag.
TEST_F(CommandRelayTest, GraphicModesThatCallPages) {
    struct Case {
        int mode;
        std::vector<std::string> calls;
        int flagAfter;
    };
    const Case cases[] = {
        {5, {"0x531"}, 0},
        {6, {"ReadChannelMask"}, 0},
        {8, {"ApplyGainAndIntegrationTimes", "Start"}, 0},
        {9, {"Stop"}, 0},
        {4, {}, 4},
    };
    for (const Case& c : cases) {
        log.calls.clear();
        relay.GraphicFlag = c.mode;
        relay.OnGraphicRelay();
        EXPECT_EQ(log.calls, c.calls) << c.mode;
        EXPECT_EQ(relay.GraphicFlag, c.flagAfter) << c.mode;
    }
    // The debug log is not emptied between cases, so this single line means that exactly one of
    // the five modes logs.
    EXPECT_THAT(main.debugLog, ElementsAre("Poll cycler status...(one shot)"));
    EXPECT_EQ(Written(), 0U);
}

// Member pointers let one loop cover all three relays. A refused selector keeps its value and
// sends nothing. Graphic mode 0 is also what a finished exchange leaves behind, so calling that
// relay again without setting a new mode brings up the message.
TEST_F(CommandRelayTest, UnknownSelectorsAreRefusedAndKept) {
    struct Case {
        int CommandRelay::*flag;
        void (CommandRelay::*relay)();
        int mode;
        const char* message;
    };
    const Case cases[] = {
        {&CommandRelay::GraphicFlag, &CommandRelay::OnGraphicRelay, 0,
         "Please Send Graphic Flag Correctly"},
        {&CommandRelay::TrimFlag, &CommandRelay::OnTrimRelay, 4, "Please Send Trim Flag Correctly"},
        {&CommandRelay::CyclerFlag, &CommandRelay::OnCyclerRelay, 9,
         "Please Send Graphic Flag Correctly"},
    };
    for (const Case& c : cases) {
        toolkit.shown.clear();
        relay.*c.flag = c.mode;
        (relay.*c.relay)();
        EXPECT_EQ(toolkit.ShownTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(relay.*c.flag, c.mode);
    }
    EXPECT_EQ(Written(), 0U);
}

// Both trim modes clear tx and the imager's work bytes after one exchange.
TEST_F(CommandRelayTest, TrimModesOneAndTwoAreTheSame) {
    for (const int mode : {1, 2}) {
        Dirty();
        Queue(0x04, 0x11);
        log.calls.clear();
        relay.TrimFlag = mode;
        relay.OnTrimRelay();
        EXPECT_EQ(relay.TrimFlag, 0);
        EXPECT_TRUE(Zero(tx.Bytes) && Zero(imager.work));
        EXPECT_FALSE(Zero(router.Reply.Bytes)) << "the trim relay keeps the reply buffer";
        EXPECT_THAT(log.calls, ElementsAre("0x591"));
    }
}

// Three blocks are pending and three replies are queued. The link is still up afterwards, so there
// was no fourth read, which would have found no reply and timed out.
TEST_F(CommandRelayTest, TrimModeThreeReadsWhileFlashBlocksAreExpected) {
    for (int i = 0; i < 3; ++i)
        Queue(0x04, 0x2D);
    imager.pendingBlocks = 3;
    relay.TrimFlag = 3;
    relay.OnTrimRelay();
    EXPECT_EQ(log.calls.size(), 3U);
    EXPECT_TRUE(ports.HidConnected);

    // Blocks stop coming: the time-out ends the reading instead of waiting for ever.
    Queue(0x04, 0x2D);
    // One reply against five expected blocks: the second read finds nothing, and that drops the
    // link.
    imager.pendingBlocks = 5;
    relay.TrimFlag = 3;
    relay.OnTrimRelay();
    EXPECT_FALSE(ports.HidConnected);
    EXPECT_EQ(ports.StatusText, "Temperature HID ReadFile timeout");
}

TEST_F(CommandRelayTest, CyclerModes) {
    Dirty();
    Queue(0x10, 0x0A);
    commands::StatusPoll(tx);
    relay.CyclerFlag = 1;
    relay.OnCyclerRelay();
    EXPECT_TRUE(Zero(tx.Bytes) && Zero(cycler.work));
    EXPECT_EQ(Written(), 1U);
    // An exchange with command 0x10 and error code 0 leaves no trace in the log, unlike the 0x13
    // exchange below.
    EXPECT_TRUE(main.debugLog.empty());

    // Protocol commands (0x13) are logged both ways.
    Queue(0x13, 0x04);
    commands::RunFrame(tx, {true, 40, 95.0F, 120, 4.0F, 60});
    relay.CyclerFlag = 1;
    relay.OnCyclerRelay();
    EXPECT_THAT(main.debugLog,
                ElementsAre("Sent-Cmd: 13, Type:  4", "Rcv-Cmd: 13, Type:  4, ErrCode:  0"));

    relay.CyclerFlag = 2; // write only
    relay.OnCyclerRelay();
    // Two exchanges in mode 1 and one plain write in mode 2 make three reports.
    EXPECT_EQ(Written(), 3U);
    EXPECT_EQ(backend.scripts["main"].replies.size(), 0U);

    log.calls.clear();
    relay.CyclerFlag = 4;
    relay.OnCyclerRelay();
    EXPECT_THAT(log.calls, ElementsAre("ReadChannelMask"));
    EXPECT_EQ(relay.CyclerFlag, 0);
}

// With no board found, the write and the read do nothing, yet the relay clears its flag, tx and
// the reply bytes just as after a real exchange. A caller can't tell the difference from the flag.
TEST_F(CommandRelayTest, WithoutALinkThePageGoesOnAsIfSent) {
    backend.devices.clear();
    ports.Discover();
    Dirty();
    relay.GraphicFlag = 1;
    relay.OnGraphicRelay();
    EXPECT_EQ(relay.GraphicFlag, 0);
    EXPECT_TRUE(Zero(tx.Bytes) && Zero(router.Reply.Bytes));
    EXPECT_EQ(Written(), 0U);
}

} // namespace
} // namespace tavrion
