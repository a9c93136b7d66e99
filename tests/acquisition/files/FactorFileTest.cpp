/*
 * Checks the small CSV file that records the factor of each frame in a data file. The tests follow
 * it from its name, derived from the data file's, through parsing to lookup by channel and frame,
 * and finally compare its lines with the number of frames the data file holds. Parse and
 * CountProblem report separately: the first judges the text alone, the second needs the frame
 * counts.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "acquisition/files/FactorFile.h"

namespace tavrion {
namespace {

namespace fs = std::filesystem;

// A data file with the usual prefix has the prefix and the extension exchanged; any other name
// keeps its stem and gets ".factors.csv".
TEST(FactorFile, LivesBesideItsDataFileNamedLikeItsLogFile) {
    EXPECT_EQ(FactorFilePath("ImgData/Fluorescence_Data_2024-03-05_141502.txt"),
              fs::path("ImgData/Factor_Data_2024-03-05_141502.csv"));
    EXPECT_EQ(FactorFilePath("/runs/plate7.txt"), fs::path("/runs/plate7.factors.csv"));
}

// The frame index counts from 0 within one channel, not over the file: the fourth data line is
// channel 3's second, so At(3, 1) is 0.5. Line ends of "\r\n" and an empty last line do no harm.
TEST(FactorFile, ReadsEachChannelsFactorsInBlockOrder) {
    const RecordedFactors factors =
        RecordedFactors::Parse("channel,factor\r\n1,1\r\n3,1\r\n1,1\r\n3,0.5\r\n\r\n");
    EXPECT_EQ(factors.Problem(), "");
    EXPECT_EQ(factors.At(3, 0), 1.0);
    EXPECT_EQ(factors.At(3, 1), 0.5);
    EXPECT_EQ(factors.At(1, 1), 1.0);
    EXPECT_EQ(factors.At(1, 2), std::nullopt) << "beyond what was recorded";
    EXPECT_EQ(factors.At(2, 0), std::nullopt);
}

TEST(FactorFile, AFileThatIsNoFactorFileRecordsNothingAndSaysWhichLine) {
    struct Case {
        const char* text;
        const char* problem;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", "is not a factor file (its first line is not \"channel,factor\")"},
             {"well,factor\n1,1\n",
              "is not a factor file (its first line is not \"channel,factor\")"},
             {"channel,factor\n1,1\n5,1\n", "line 3 is not a channel 1-4 and a factor"},
             {"channel,factor\n1.5,1\n", "line 2 is not a channel 1-4 and a factor"},
             {"channel,factor\n1.0,1\n", "line 2 is not a channel 1-4 and a factor"},
             {"channel,factor\n0,1\n", "line 2 is not a channel 1-4 and a factor"},
             {"channel,factor\n1,0\n", "line 2 is not a channel 1-4 and a factor"},
             {"channel,factor\n1,nan\n", "line 2 is not a channel 1-4 and a factor"},
             {"channel,factor\n1,0.5x\n", "line 2 is not a channel 1-4 and a factor"},
             {"channel,factor\n1,1,1\n", "line 2 is not a channel 1-4 and a factor"},
             {"channel,factor\n1,\"0.5\n",
              "is not a factor file (line 2: a quoted field is never closed)"},
         }) {
        SCOPED_TRACE(c.text);
        const RecordedFactors factors = RecordedFactors::Parse(c.text);
        EXPECT_EQ(factors.Problem(), c.problem);
        EXPECT_EQ(factors.At(1, 0), std::nullopt);
    }
}

// The lines must match the data file's frames channel by channel, or a factor would scale a
// frame it was not written for.
TEST(FactorFile, EachFrameOfTheDataFileHasALineOfItsOwn) {
    // Indexed by channel - 1: channels 1 and 2 have two frames each, 3 and 4 none.
    const std::array<std::size_t, MaxChannels> twoOfChannels1And2{2, 2, 0, 0};
    struct Case {
        const char* lines; // after the header
        const char* problem;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"1,1\n2,1\n1,1\n2,0.5\n", ""},
             // A run that ended between its factors and its frames wrote these two ahead.
             {"1,1\n2,1\n1,1\n2,0.5\n1,0.5\n2,0.5\n", ""},
             {"1,1\n3,1\n1,1\n3,1\n",
              "line 3 gives a factor for channel 3, of which the data file holds no frame"},
             {"1,1\n1,1\n1,1\n2,1\n2,1\n",
              "line 4 gives channel 1 a factor for frame 3, but the data file holds 2 frames of "
              "it"},
             {"1,1\n2,1\n1,1\n2,1\n1,1\n1,1\n",
              "line 7 gives channel 1 a factor for frame 4, but the data file holds 2 frames of "
              "it"},
             {"1,1\n2,1\n1,1\n",
              "gives channel 2 factors for 1 of its 2 frames in the data file (up to line 4)"},
             {"1,1\n02,1\n1,1\n2,1\n", ""},
         }) {
        SCOPED_TRACE(c.lines);
        const RecordedFactors factors =
            RecordedFactors::Parse(std::string("channel,factor\n") + c.lines);
        // These texts are all well formed, so whatever is reported next comes from the counts.
        ASSERT_EQ(factors.Problem(), "");
        EXPECT_EQ(factors.CountProblem(twoOfChannels1And2), c.problem);
    }
}

} // namespace
} // namespace tavrion
