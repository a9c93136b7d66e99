/*
 * Tests how the capture page turns selected channels into capture packets and what it does with
 * the frames that come back. CaptureTest drives the program through its fixture's instrument: it
 * notes how many packets have arrived, captures, then compares the new packets, the log, the wells
 * and the integration time factors with what is expected. RowLoopTest puts a queue of prepared
 * replies in the instrument's place, so that it can slip stray replies between the rows of a frame
 * and see when the row loop stops.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "MainControlFixture.h"
#include "support/ReplyReport.h"
#include "support/ScriptedBackend.h"

namespace tavrion {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

class CaptureTest : public testing::MainControlFixture {};

// The search resumes one character after each match, so overlapping matches would count too; the
// texts sought here cannot overlap themselves.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(CaptureTest, TestCaptureImagesTheSelectedChannelsOutsideARun) {
    struct Case {
        const char* name;
        std::uint8_t mask;
        int cycleCount;
        std::vector<int> types;
        const char* message; // null: none
    };
    // Channel bit n is captured with type 0x02 + 0x10 * n: 0b1010 has bits 1 and 3 set, which
    // gives 0x12 and 0x32.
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
        // Marks the end of the packets so far, so that earlier cases' captures are not compared
        // again.
        const std::size_t from = Packets();
        page.OnTestCapture();
        EXPECT_THAT(CaptureTypes(from), ElementsAreArray(c.types));
        if (c.message)
            EXPECT_THAT(toolkit.ShownTexts(), ElementsAre(c.message));
        else
            EXPECT_TRUE(toolkit.shown.empty());
        // The relay's mask ends at zero in the refused cases as well as after a capture.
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
    // Counted after the cut frame, so that the difference is what the resumed capture adds: one
    // value, as the list already has entries.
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
    // Walks from the mark to the first packet with 0x02 in byte 1, the capture, looking for one
    // with 0x01 there and 0x20 in byte 3. The assertion above makes sure that there is a capture
    // to stop at.
    const auto& received = instrument.ReceivedPackets();
    bool timeBeforeCapture = false;
    for (std::size_t i = from; i < received.size() && received[i][1] != 0x02; ++i)
        timeBeforeCapture |= received[i][1] == 0x01 && received[i][3] == 0x20;
    EXPECT_TRUE(timeBeforeCapture);
}

// A factor of 0.04, or 4 ms of the entered 100, is still halved to 0.02 and its flag cleared. At
// 0.03 and at 0.02 the factor stays as it is, neither halved nor raised, and the flag stays set.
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
        // These two lines put the page in a run. A manual capture with the cycle count at 0 leaves
        // flag and factor alone, as the next test shows.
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

TEST_F(CaptureTest, ClearBufferKeepsEachCapturesFactorBesideItsValues) {
    for (int capture = 0; capture < 2; ++capture) {
        SelectChannels(0b0001);
        page.OnTestCapture();
    }
    page.OnClearBuffer();
    EXPECT_TRUE(dlg.Wells.Values(1, 0).empty());
    EXPECT_TRUE(page.PixelOutputText.empty());
    SelectChannels(0b0001);
    page.OnTestCapture();
    EXPECT_FALSE(dlg.Wells.Values(1, 0).empty());
    // Values and factors are paired by position, so factors left from the two cleared captures
    // would make this list the longer one.
    EXPECT_EQ(dlg.Wells.Factors(1).size(), dlg.Wells.Values(1, 0).size())
        << "the cleared captures' factors went too";
}

TEST_F(CaptureTest, CaptureFilesThatCannotBeOpenedAreLoggedOnceForEachCapture) {
    // The folder has to go first, or the file of the same name could not be created; with the file
    // there, creating the folder fails.
    std::filesystem::remove_all("ImgData");
    std::ofstream("ImgData") << "a file in the folder's place";
    for (int capture = 0; capture < 2; ++capture) {
        SelectChannels(0b0001);
        page.OnTestCapture();
    }
    const std::string folderProblem =
        "Can't create the data folder " + (std::filesystem::current_path() / "ImgData").string();
    EXPECT_EQ(Occurrences(page.DebugLog, folderProblem), 2U) << page.DebugLog;
    // The first capture into an empty list stores two values and the next one adds one, hence 3.
    EXPECT_EQ(dlg.Wells.Values(1, 0).size(), 3U) << "both captures went on";
    EXPECT_EQ(testing::FileText("ImgData"), "a file in the folder's place");
}

// The program on a scripted main board, so that a test lays out the replies of a frame.
class RowLoopTest : public ::testing::Test {
  protected:
    // Only the first channel is checked, so a capture asks for a single frame and the queue needs
    // the rows of just one.
    RowLoopTest() {
        dlg.OnInitDialog(); // no board yet: start-up sends nothing
        backend.Add("main", TemHidVendor, TemHidProduct);
        dlg.Ports.Discover();
        dlg.Trim.ChanChecked = {true, false, false, false};
    }
    // The replies the scripted board has yet to give; what a capture leaves here was not read.
    std::deque<std::vector<std::uint8_t>>& Replies() { return backend.scripts["main"].replies; }
    // Row `row` of a FAM frame of 12 x 12 pixels.
    static std::vector<std::uint8_t> Row(int row, std::uint8_t length) {
        return testing::Reply(0x02, 0x02, {static_cast<std::uint8_t>(row)}, length);
    }
    static std::vector<std::uint8_t> StatusReply() { return testing::Reply(0x14, 0x0D, {}, 21); }

    // Members are built in this order and destroyed in reverse, so the folder, toolkit and backend
    // exist for as long as `dlg` uses them.
    testing::WorkingFolder folder{testing::WorkingFolder::Contents::InstalledAssets};
    testing::FakeToolkit toolkit;
    testing::ScriptedBackend backend;
    CTavrionDlg dlg{toolkit, backend};
};

TEST_F(RowLoopTest, EveryRowIsKeptWhateverTheLengthByteAndAStrayReplyIsRoutedOnTheWay) {
    struct Case {
        const char* name;
        std::uint8_t length;
        int strayAfterRow; // -1: none
    };
    // A stray position of -2 stands for before the first row. It matches no row number, so the
    // loop below adds no second status reply.
    const Case cases[] = {
        {"length byte 1", 1, -1},
        {"length byte 0", 0, -1},
        {"a late status reply after row 4", 25, 4},
        {"a late status reply before the first row", 25, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wells, history and pixel text are emptied for each case, so that the counts below belong
        // to one frame.
        dlg.Wells.Clear(16);
        dlg.Run.History = TemperatureHistory{};
        dlg.Gra.PixelOutputText.clear();
        if (c.strayAfterRow == -2)
            Replies().push_back(StatusReply());
        for (int row = 0; row < 12; ++row) {
            Replies().push_back(Row(row, c.length));
            if (row == c.strayAfterRow)
                Replies().push_back(StatusReply());
        }
        dlg.Gra.Capture(false);
        EXPECT_TRUE(Replies().empty());
        EXPECT_TRUE(dlg.Ports.HidConnected);
        EXPECT_EQ(Occurrences(dlg.Gra.PixelOutputText, "\r\n"), 14U) << "a blank, Chip#1, 12 rows";
        EXPECT_EQ(dlg.Wells.Values(1, 0).size(), 2U) << "the frame reached the wells";
        // A stray status reply leaves one entry in the temperature history, which shows that it
        // was handled and not just skipped.
        EXPECT_EQ(dlg.Run.History.Well.size(), c.strayAfterRow == -1 ? 0U : 1U);
        EXPECT_THAT(dlg.Gra.DebugLog, Not(HasSubstr("frame ended")));
    }
}

// Row 0 and 100 status replies make 101. The loop gives up after 64 of them, strays included,
// which leaves 37 in the queue.
TEST_F(RowLoopTest, AnInstrumentThatNeverSendsTheLastRowCannotHoldTheLoop) {
    Replies().push_back(Row(0, 25));
    for (int i = 0; i < 100; ++i)
        Replies().push_back(StatusReply());
    dlg.Gra.Capture(false);
    EXPECT_THAT(dlg.Gra.DebugLog, HasSubstr("Chan 1: frame ended after 64 replies, no last row"));
    EXPECT_EQ(Replies().size(), 37U);
    // Giving up keeps the port open, unlike a lost reply, which closes it.
    EXPECT_TRUE(dlg.Ports.HidConnected);
}

} // namespace
} // namespace tavrion
