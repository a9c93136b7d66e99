/*
 * Drives CaptureFiles through whole captures in a scratch folder and compares the bytes left on
 * disk. A capture is Open with a stamp, WriteFrame for each frame and Finish with the log; it
 * feeds a data file, a factor file and a log file that share the stamp in their names. Opening the
 * same stamp again continues the data and factor files, while a new stamp starts new ones. The
 * last tests cover folders that cannot be made, stamps claimed by several objects and writes that
 * fail halfway.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "acquisition/files/CaptureFiles.h"
#include "acquisition/files/DataFileText.h"
#include "plate/Plate.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

namespace fs = std::filesystem;

constexpr const char* Stamp = "2024-03-05_141502";
// Relative paths, so each test makes its WorkingFolder before it touches them.
const fs::path DataFile = "ImgData/Fluorescence_Data_2024-03-05_141502.txt";
const fs::path LogFile = "ImgData/Log_Data_2024-03-05_141502.txt";

TEST(CaptureFiles, ATwoChannelCaptureLeavesItsBlocksInTheDataFile) {
    testing::WorkingFolder folder;
    CaptureFiles files;
    ASSERT_TRUE(files.Open(Stamp, Plate()));
    EXPECT_TRUE(files.IsOpen());
    files.WriteFrame(testing::FrameBlockText(1, testing::DarkFrameWith({{0, 0, 101}})), 1, 1.0);
    files.WriteFrame(testing::FrameBlockText(3, testing::DarkFrameWith({{11, 11, 4095}})), 3, 0.5);
    files.Finish("log\r\n");
    EXPECT_FALSE(files.IsOpen());

    // Read while the object lives: the capture's end alone puts every row on disk.
    const std::string text = testing::FileText(DataFile);
    std::vector<std::string> lines;
    // `at` moves past each "\r\n", so the loop ends only if the text finishes with a line end. A
    // bare "\n" stays inside its line and shows up in the comparisons below.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every line ends with \\r\\n";
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    // Channel 1 leaves an empty line, a header and 12 rows, which is 14 lines; channel 3 has no
    // empty line and leaves 13. That puts the second header at index 14.
    ASSERT_EQ(lines.size(), 27U);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Chip#1");
    EXPECT_EQ(lines[2], "101 100 100 100 100 100 100 100 100 100 100 100  0");
    EXPECT_EQ(lines[13], "100 100 100 100 100 100 100 100 100 100 100 100  11");
    EXPECT_EQ(lines[14], "Chip#3");
    EXPECT_EQ(lines[26], "100 100 100 100 100 100 100 100 100 100 100 4095  11");
    EXPECT_EQ(testing::FileText(LogFile), "log\r\n");
    // One line per frame in the order of writing, with the channel and factor given to WriteFrame.
    EXPECT_EQ(testing::FileText("ImgData/Factor_Data_2024-03-05_141502.csv"),
              "channel,factor\n1,1\n3,0.5\n");
}

TEST(CaptureFiles, ReopeningAppendsRowsAndRewritesTheLogFromItsFirstByte) {
    testing::WorkingFolder folder;
    { std::ofstream(LogFile, std::ios::binary) << "0123456789"; }
    CaptureFiles files;
    ASSERT_TRUE(files.Open(Stamp, Plate()));
    files.WriteFrame("first\r\n", 1, 1.0);
    files.Finish("abc");
    EXPECT_EQ(testing::FileText(LogFile), "abc3456789") << "a longer old log keeps its tail";

    ASSERT_TRUE(files.Open(Stamp, Plate()));
    files.WriteFrame("second\r\n", 1, 1.0);
    // This log is 10 bytes long, exactly the length of the old content, so it covers the tail that
    // the 3 bytes of "abc" left standing.
    files.Finish("abc\r\ndef\r\n");
    EXPECT_EQ(testing::FileText(DataFile), "first\r\nsecond\r\n");
    EXPECT_EQ(testing::FileText(LogFile), "abc\r\ndef\r\n") << "the whole, longer log of the run";
    EXPECT_EQ(testing::FileText("ImgData/Factor_Data_2024-03-05_141502.csv"),
              "channel,factor\n1,1\n1,1\n")
        << "one header, a line per frame of either capture";
}

TEST(CaptureFiles, OpeningAgainClosesTheEarlierCapturesFiles) {
    testing::WorkingFolder folder;
    CaptureFiles files;
    ASSERT_TRUE(files.Open("2024-03-05_141502", Plate()));
    files.WriteFrame("run\r\n", 1, 1.0);
    // There is no Finish before this second Open, so the row of the first capture must reach its
    // file through Open itself.
    ASSERT_TRUE(files.Open("2024-03-05_150000", Plate()));
    files.WriteFrame("manual\r\n", 1, 1.0);
    files.Finish("");
    EXPECT_EQ(testing::FileText(DataFile), "run\r\n");
    EXPECT_EQ(testing::FileText("ImgData/Fluorescence_Data_2024-03-05_150000.txt"), "manual\r\n");
}

TEST(CaptureFiles, AMissingDataFolderIsCreated) {
    testing::WorkingFolder folder;
    fs::remove_all("ImgData");
    CaptureFiles files;
    ASSERT_TRUE(files.Open(Stamp, Plate()));
    files.WriteFrame("row\r\n", 1, 1.0);
    files.Finish("log");
    EXPECT_EQ(testing::FileText(DataFile), "row\r\n");
}

TEST(CaptureFiles, AFolderThatCannotBeMadeGivesAProblemNamingItAndNothingIsWritten) {
    testing::WorkingFolder folder;
    fs::remove_all("ImgData");
    // A regular file under the folder's name makes creating the folder fail whatever rights the
    // test runs with.
    std::ofstream("ImgData") << "a file in the folder's place";
    CaptureFiles files;
    EXPECT_FALSE(files.Open(Stamp, Plate()));
    EXPECT_NE(files.Problem().find("ImgData"), std::string::npos) << files.Problem();
    EXPECT_FALSE(files.IsOpen());
    // After a failed Open both calls must do nothing; the check below finds the blocking file
    // unchanged.
    files.WriteFrame("row\r\n", 1, 1.0);
    files.Finish("log");
    EXPECT_EQ(testing::FileText("ImgData"), "a file in the folder's place");
}

// Two runs started in the same second into one folder each claim a stamp whose files are
// theirs alone.
TEST(CaptureFiles, RunsStartedInOneSecondClaimStampsOfTheirOwn) {
    testing::WorkingFolder folder;
    CaptureFiles first;
    CaptureFiles second;
    CaptureFiles third;
    // All three claims come before any Open, so a claim must hold off the others even while no
    // capture has been written under it.
    EXPECT_EQ(first.ClaimStamp(Stamp), Stamp);
    EXPECT_EQ(second.ClaimStamp(Stamp), std::string(Stamp) + "-2");
    EXPECT_EQ(third.ClaimStamp(Stamp), std::string(Stamp) + "-3");
    ASSERT_TRUE(first.Open(Stamp, Plate()));
    first.WriteFrame("first\r\n", 1, 1.0);
    first.Finish("");
    ASSERT_TRUE(second.Open(std::string(Stamp) + "-2", Plate()));
    second.WriteFrame("second\r\n", 2, 0.5);
    second.Finish("");
    EXPECT_EQ(testing::FileText(DataFile), "first\r\n");
    // Only channel 2's line is here: the first run's line for channel 1 went to the file of its
    // own stamp.
    EXPECT_EQ(testing::FileText("ImgData/Factor_Data_2024-03-05_141502-2.csv"),
              "channel,factor\n2,0.5\n");
}

// Files may grow only so far, as on a disk that fills up during the run.
class FileSizeLimit {
  public:
    // The limit holds for the whole process, so the factor file and the log are under it too, not
    // just the data file.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the program
        // Only the soft limit is lowered. The hard limit stays, since an unprivileged process
        // could not raise it again in the destructor.
        const rlimit limit{bytes, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back up before the signal gets its default action, so no write in between
        // can end the program.
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, SIG_DFL);
    }
    // A copy would restore the limit in its own destructor, possibly while the original is still
    // meant to hold it down.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
};

TEST(CaptureFiles, AFailedWriteIsNamedAndTheRunsFilesKeepWhatReachedThem) {
    testing::WorkingFolder folder;
    CaptureFiles files;
    ASSERT_TRUE(files.Open(Stamp, Plate()));
    files.WriteFrame("first capture\r\n", 1, 1.0);
    files.Finish("log");
    EXPECT_EQ(files.WriteProblem(), "");
    {
        // The data file already holds the 15 bytes of "first capture\r\n", so 25 of the next 66
        // bytes fit. The inner block ends the limit before the checks and the third capture.
        const FileSizeLimit full(40);
        ASSERT_TRUE(files.Open(Stamp, Plate()));
        files.WriteFrame(std::string(64, 'x') + "\r\n", 1, 1.0);
        files.Finish("log");
    }
    EXPECT_NE(files.WriteProblem().find(DataFile.string()), std::string::npos)
        << files.WriteProblem();
    // Room again: the captures after the failure do not land behind the gap.
    ASSERT_TRUE(files.Open(Stamp, Plate()));
    // Open succeeds again, yet this row must not be added: behind the torn one it would look like
    // part of the same frame.
    files.WriteFrame("third capture\r\n", 1, 1.0);
    files.Finish("log");
    const std::string data = testing::FileText(DataFile);
    EXPECT_TRUE(data.starts_with("first capture\r\nxxx")) << data;
    EXPECT_EQ(data.size(), 40U);
    // The factor file stays below 40 bytes, 15 for the header and 4 a line, so it keeps the line
    // of the failed capture. The third capture adds none, as its frame is not written either.
    EXPECT_EQ(testing::FileText("ImgData/Factor_Data_2024-03-05_141502.csv"),
              "channel,factor\n1,1\n1,1\n");
    // The next run starts afresh.
    ASSERT_TRUE(files.Open("2024-03-05_150000", Plate()));
    // The problem belongs to a stamp: it outlived the reopening of the same run and is cleared by
    // another one.
    EXPECT_EQ(files.WriteProblem(), "");
}

} // namespace
} // namespace tavrion
