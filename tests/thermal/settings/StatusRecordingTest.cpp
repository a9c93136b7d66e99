/*
 * Checks how status replies become text and how the page polls for them and records them.
 * StatusDisplay takes a reply together with the kind of poll it answers, updates its boxes and
 * returns the record for the files. While recording is on, a timer sends one kind of request after
 * another, the virtual instrument answers, and the record goes to both the PELTemp and the PITemp
 * file. The tests move time by advancing the fake toolkit, so packets and file names can be
 * compared exactly. The last tests cover saving and clearing the boxes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "CyclerPageFixture.h"

namespace tavrion::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Gives every reply the same 0x14 0x02 header, even for fan and cycle data, because Show reads the
// data by the kind it is given and not by the header.
ReplyBuffer StatusReply(std::initializer_list<std::uint8_t> data) {
    return Decoded(Reply(0x14, 0x02, data));
}

TEST(StatusDisplay, ControllerStatusShowsDirectionStatesAndPwm) {
    struct Case {
        const char* name;
        std::uint8_t status;
        const char* record;
        const char* peltierBox;
        const char* piBox;
    };
    // Every case starts from boxes that say "old", so an untouched box shows.
    const Case cases[] = {
        {"0x1A: negative, Peltier start, lid heater adjust", 0x1A,
         "Current status is: negative; Peltier status is: start; PI status is: adjust; "
         " Sensor0 PWM is: 258 Sensor0 PWM is: 65535\r\n",
         "Start", "Adjust"},
        {"Peltier state 6 adds no text and leaves its box", 0x60,
         "Current status is: positive; PI status is: idle; "
         " Sensor0 PWM is: 258 Sensor0 PWM is: 65535\r\n",
         "old", "Idle"},
        {"lid heater state 5 likewise; count states named", 0x4D,
         "Current status is: negative; Peltier status is: count end; "
         " Sensor0 PWM is: 258 Sensor0 PWM is: 65535\r\n",
         "Count End", "old"},
        {"count start", 0x33,
         "Current status is: positive; Peltier status is: count start; "
         "PI status is: count start;  Sensor0 PWM is: 258 Sensor0 PWM is: 65535\r\n",
         "Count Start", "Count Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusDisplay display;
        display.PeltierStateName = display.PiStateName = "old";
        // The status byte is split: 0x1A has bit 3 set for negative, 1 above that bit for a
        // started Peltier and 2 in the low three bits for adjust. The PWM values follow with the
        // high byte first, so 1, 2 is 1 * 256 + 2 = 258.
        const std::string record =
            display.Show(PollKind::ControllerStatus, StatusReply({0, c.status, 1, 2, 0xFF, 0xFF}));
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(display.PeltierStateName, c.peltierBox);
        EXPECT_EQ(display.PiStateName, c.piBox);
        EXPECT_EQ(display.Direction, c.status & 0x08 ? "negative" : "positive");
        EXPECT_EQ(display.Pwm0, "258\r\n");
        EXPECT_EQ(display.Pwm1, "65535\r\n");
    }
}

TEST(StatusDisplay, FanAndCycleRepliesShowTheirTextsAndPauseShowsNothing) {
    struct Case {
        PollKind kind;
        std::initializer_list<std::uint8_t> data;
        const char* record;
    };
    // The cycle byte counts from 0 while the stage byte is shown as it stands, so {3, 9} reads
    // cycle 10, stage 3.
    const Case cases[] = {
        {PollKind::Fan, {0}, "Fan Status: OFF     "},
        {PollKind::Fan, {1}, "Fan Status: ON     "},
        {PollKind::Fan, {2}, "Fan Status: ERROR     "},
        {PollKind::Cycle, {3, 9}, "Current cycle number: 10 / Current stage number: 3     "},
        {PollKind::Pause, {1, 1}, ""},
    };
    StatusDisplay display;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(display.Show(c.kind, StatusReply(c.data)), c.record);
    }
    // One display serves all the cases: each fan reply replaces the text before it, the box drops
    // the record's trailing blanks, and the pause leaves both boxes alone.
    EXPECT_EQ(display.FanState, "Fan Status: ERROR");
    EXPECT_EQ(display.Cycle, "10 / 3");
}

TEST(StatusDisplay, The1001stPwmLineEmptiesBothBoxesFirst) {
    StatusDisplay display;
    for (int i = 0; i < 1000; ++i)
        display.Show(PollKind::ControllerStatus, StatusReply({0, 0, 0, 7, 0, 8}));
    EXPECT_EQ(display.PwmLines, 1000);
    EXPECT_EQ(display.Pwm0.size(), 1000 * std::string("7\r\n").size());
    display.Show(PollKind::ControllerStatus, StatusReply({0, 0, 0, 9, 0, 10}));
    EXPECT_EQ(display.Pwm0, "9\r\n");
    EXPECT_EQ(display.Pwm1, "10\r\n");
    EXPECT_EQ(display.PwmLines, 1);
}

const TimerId StatusPollTimer(const COperationDlg& page) {
    return {&page, 1};
}

// One round of the poll in the recording files: a fan, a cycle and a status record.
const std::regex PollRound("Fan Status: (OFF|ON|ERROR)     "
                           "Current cycle number: [0-9]+ / Current stage number: [0-9]+     "
                           "Current status is: (positive|negative); [a-zA-Z:; ]*"
                           " Sensor0 PWM is: [0-9]+ Sensor0 PWM is: [0-9]+\r\n");

int Rounds(std::string text) {
    int rounds = 0;
    std::smatch round;
    // match_continuous ties each match to the start of what is left, so a stray or missing record
    // ends the loop. Leftover text gives -1, which keeps a damaged file from passing as one with
    // fewer rounds; empty text gives 0.
    while (std::regex_search(text, round, PollRound, std::regex_constants::match_continuous)) {
        ++rounds;
        text = round.suffix();
    }
    return text.empty() ? rounds : -1;
}

TEST_F(CyclerPageTest, RecordingPollsARoundEvery2SecondsIntoBothFiles) {
    page.ToggleRecording();
    EXPECT_EQ(page.Recording.ButtonText, "Stop");
    EXPECT_TRUE(toolkit.TimerRunning(StatusPollTimer(page)));
    // A step of 500 ms polls one kind, so a round of 2000 ms has four steps, of which three send a
    // packet: fan, cycle and controller status. The byte before 17 17 is the sum of those after
    // AA, as in 10 + 0C + 0A + 01 = 27.
    const auto packets = Sent([&] { toolkit.Advance(2 * 2000); });
    EXPECT_THAT(packets, ElementsAre("AA 10 0C 0A 01 00 00 00 00 00 00 00 00 00 00 27 17 17",
                                     "AA 14 0C 01 01 00 00 00 00 00 00 00 00 00 00 22 17 17",
                                     "AA 14 0C 02 01 00 00 00 00 00 00 00 00 00 00 23 17 17",
                                     "AA 10 0C 0A 01 00 00 00 00 00 00 00 00 00 00 27 17 17",
                                     "AA 14 0C 01 01 00 00 00 00 00 00 00 00 00 00 22 17 17",
                                     "AA 14 0C 02 01 00 00 00 00 00 00 00 00 00 00 23 17 17"));
    // Read while recording is still on, so records held back in a buffer would be missing here.
    const std::string recorded = FileText("PELTemp_2026-12-15_093005.txt");
    EXPECT_EQ(Rounds(recorded), 2) << recorded << "\nflushed as written";
    EXPECT_EQ(FileText("PITemp_2026-12-15_093005.txt"), recorded);

    page.ToggleRecording();
    EXPECT_EQ(page.Recording.ButtonText, "Start");
    EXPECT_FALSE(toolkit.TimerRunning(StatusPollTimer(page)));
    EXPECT_THAT(Sent([&] { toolkit.Advance(2000); }), IsEmpty());
}

TEST_F(CyclerPageTest, APollWaitsWhileAReplyIsOutstandingAndKeepsItsKind) {
    page.ToggleRecording();
    ports.LinkIdle = false;
    // These 1000 ms cover two steps, both skipped while the link is busy. The kind moves on with
    // the request and not with the timer, so the fan keeps its turn in the round.
    EXPECT_THAT(Sent([&] { toolkit.Advance(1000); }), IsEmpty());
    EXPECT_EQ(page.Poll.Kind(), PollKind::Fan);
    ports.LinkIdle = true;
    toolkit.Advance(500);
    EXPECT_EQ(page.Poll.Kind(), PollKind::Cycle);
}

TEST_F(CyclerPageTest, TheKindCarriesOverSoANewSessionMayBeginWithTheCycle) {
    page.ToggleRecording();
    toolkit.Advance(500); // fan
    page.ToggleRecording();
    toolkit.Advance(1000); // a new second: new files
    page.ToggleRecording();
    toolkit.Advance(500);
    // The name is built from the session's own stamp, since the clock has moved. The fan was
    // polled in the first session, so the cycle is next here.
    EXPECT_THAT(FileText("PELTemp_" + page.Recording.Stamp() + ".txt"),
                StartsWith("Current cycle number: "));
}

TEST_F(CyclerPageTest, ASecondStartInTheSameSecondTruncatesTheFiles) {
    page.ToggleRecording();
    Route(Reply(0x10, 0x0A, {1})); // under the first kind: the fan
    EXPECT_EQ(FileText("PITemp_2026-12-15_093005.txt"), "Fan Status: ON     ");
    page.ToggleRecording();
    // The file names go down to the second, so this start opens the same two files and empties
    // them.
    page.ToggleRecording();
    EXPECT_EQ(FileText("PITemp_2026-12-15_093005.txt"), "");
    EXPECT_EQ(FileText("PELTemp_2026-12-15_093005.txt"), "");
}

TEST_F(CyclerPageTest, RecordingNeedsTheInstrument) {
    ports.HidConnected = false;
    page.ToggleRecording();
    EXPECT_THAT(toolkit.ShownTexts(), ElementsAre("Kymo8 Device Not Attached"));
    EXPECT_EQ(page.Recording.ButtonText, "Start / Stop") << "the caption it opened with";
    EXPECT_FALSE(page.Recording.On());
    EXPECT_FALSE(toolkit.TimerRunning(StatusPollTimer(page)));
    EXPECT_THAT(Files(), ::testing::Not(::testing::Contains(StartsWith("PELTemp_"))));
}

TEST_F(CyclerPageTest, ARecordingFileThatCannotBeCreatedIsReported) {
    // A folder of that name makes creating the file fail. The other file is not held up by it: the
    // fan record still arrives in PELTemp.
    std::filesystem::create_directory("PITemp_2026-12-15_093005.txt");
    page.ToggleRecording();
    EXPECT_THAT(toolkit.ShownTexts(),
                ElementsAre("Cannot create the recording file " +
                            (folder.Path() / "PITemp_2026-12-15_093005.txt").string()));
    toolkit.Advance(500);
    EXPECT_THAT(FileText("PELTemp_2026-12-15_093005.txt"), StartsWith("Fan Status: "));
}

TEST_F(CyclerPageTest, SavingAnEmptyDisplayWritesTheSevenLabels) {
    toolkit.chosenFiles.push_back((folder.Path() / "status.txt").string());
    page.OnSaveDisplayStatus();
    ASSERT_EQ(toolkit.fileRequests.size(), 1U);
    const FileChooserRequest& request = toolkit.fileRequests[0];
    EXPECT_TRUE(request.save);
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(request.defaultExtension, ".txt");
    EXPECT_EQ(request.filter, "文本文件(*.txt)|*.txt|文档文件(*.doc)|*.doc|表格文件(*.xls)|*.xls|"
                              "All Files(*.*)|*.*||");
    // The first two labels have their values on a line of their own, so an empty box leaves a
    // blank line there; the other five keep theirs on the label's line.
    EXPECT_EQ(FileText("status.txt"), "Peltier Data: \r\n\r\nPI Data: \r\n\r\nCycle is: \r\n"
                                      "Peltier PWM is: \r\nPI PWM is: \r\nVan Status is: \r\n"
                                      "Current Status is: \r\n");
    EXPECT_FALSE(std::filesystem::exists("status.txt.part")) << "no temporary file left";
}

TEST_F(CyclerPageTest, DisplayIsSavedWithItsValuesAndClearedButForThePwmLists) {
    page.Status.Peltier = "p1\r\np2";
    page.Status.Show(PollKind::Fan, StatusReply({1}));
    page.Status.Show(PollKind::Cycle, StatusReply({2, 4}));
    page.Status.Show(PollKind::ControllerStatus, StatusReply({0, 0x1A, 0, 5, 0, 6}));
    // The queued answers are used in order: the first save is cancelled and must write nothing,
    // the second gets the path.
    toolkit.chosenFiles.push_back(std::nullopt); // Cancel
    toolkit.chosenFiles.push_back((folder.Path() / "status.txt").string());
    page.OnSaveDisplayStatus();
    EXPECT_THAT(Files(), ::testing::Not(::testing::Contains("status.txt")));
    page.OnSaveDisplayStatus();
    EXPECT_EQ(FileText("status.txt"), "Peltier Data: \r\np1\r\np2\r\nPI Data: \r\n\r\n"
                                      "Cycle is: 5 / 2\r\nPeltier PWM is: Start\r\n"
                                      "PI PWM is: Adjust\r\nVan Status is: Fan Status: ON\r\n"
                                      "Current Status is: negative\r\n");

    page.OnClearDisplayStatus();
    const StatusDisplay& s = page.Status;
    for (const std::string* box : {&s.Peltier, &s.PiHeater, &s.Cycle, &s.PeltierStateName,
                                   &s.PiStateName, &s.FanState, &s.Direction})
        EXPECT_EQ(*box, "");
    EXPECT_EQ(s.Pwm0, "5\r\n");
    EXPECT_EQ(s.Pwm1, "6\r\n");
}

} // namespace
} // namespace tavrion::testing
