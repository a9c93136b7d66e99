/*
 * Feeds data file text to the reader and checks the well values, factors, temperatures and
 * problems that come out. Text is cut into channel blocks, a block's rows fill the shared frame,
 * and a whole frame is turned into one entry per well through the position table. The same text
 * can be read in one go, step by step from a stream, or from a file with its factor file beside
 * it, and the results must agree. Much of the rest covers damaged input: such blocks are left out
 * and named with their line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/files/DataFileText.h"
#include "acquisition/files/FactorFile.h"
#include "acquisition/files/FluorescenceDataReader.h"
#include "acquisition/files/FrameBlock.h"
#include "sensor/FlashImage.h"
#include "support/UnreadablePaths.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

using testing::DarkFrameWith;
using testing::FrameBlockText;
using List = WellSeries::List;

// What a load fills: channel 1 has wells (0,0)+(0,1) and (5,5), channel 3 the well (2,2).
struct LoadTarget {
    PixelFrame frame{};
    WellSeries wells;
    DataPositions positions;
    // Points at this object's own `positions`, so a copied LoadTarget would still use the table of
    // the original.
    DataPositions* table = &positions;
    int nWells = 2;
    LoadTarget() {
        positions.cells[0][0] = {{0, 0}, {0, 1}};
        positions.cells[0][1] = {{5, 5}};
        positions.cells[2][0] = {{2, 2}};
    }
    // The result refers to the members, so it must not outlive the object, and what a load changes
    // is read back from them.
    DataFileTarget Target() { return {frame, wells, table, nWells}; }
};

// Two captures of channels 1 and 3, and a "Chip" line of no kind between them.
std::string TwoCaptures() {
    // A well's value is the sum over its pixels above the dark 100: 150 and 100 give 50 for
    // channel 1, well 0. The "999 999" line follows a "Chip" line that opens no block, so it must
    // not count as a row.
    return FrameBlockText(1, DarkFrameWith({{0, 0, 150}})) +
           FrameBlockText(3, DarkFrameWith({{2, 2, 300}})) + "Chip notes\r\n999 999\r\n" +
           FrameBlockText(1, DarkFrameWith({{0, 0, 170}})) +
           FrameBlockText(3, DarkFrameWith({{2, 2, 400}}));
}

TEST(FluorescenceDataReader, ReadsEveryCaptureInOneGo) {
    LoadTarget loaded;
    EXPECT_TRUE(ReadFluorescenceText(TwoCaptures(), loaded.Target()).empty());
    // The first capture is entered twice, which makes three entries out of two captures.
    EXPECT_EQ(loaded.wells.Values(1, 0), (List{50, 50, 70}));
    EXPECT_EQ(loaded.wells.Values(1, 1), (List{0, 0, 0}));
    EXPECT_EQ(loaded.wells.Values(3, 0), (List{200, 200, 300}));
    EXPECT_TRUE(loaded.wells.Values(2, 0).empty());
    EXPECT_EQ(loaded.wells.Factors(3), (List{1, 1, 1}));
    const List& temperatures = loaded.wells.Temperatures(1);
    ASSERT_EQ(temperatures.size(), 3U);
    EXPECT_DOUBLE_EQ(temperatures[0], 60.0);
    EXPECT_DOUBLE_EQ(temperatures[1], 60.0);
    EXPECT_DOUBLE_EQ(temperatures[2], 60.6) << "60 + 0.3 x the two entries before";
}

TEST(FluorescenceDataReader, StepsOneCaptureAtATime) {
    LoadTarget loaded;
    std::istringstream input(TwoCaptures());
    FluorescenceDataReader reader(input);
    reader.ReadStep(loaded.Target());
    // The step stops after channel 3, since the next block is channel 1 again and belongs to a new
    // capture.
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(loaded.wells.Values(1, 0), (List{50, 50}));
    EXPECT_EQ(loaded.wells.Values(3, 0), (List{200, 200}));
    reader.ReadStep(loaded.Target());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(loaded.wells.Values(1, 0), (List{50, 50, 70}));
    EXPECT_EQ(loaded.wells.Values(3, 0), (List{200, 200, 300}));
}

// One pixel is set in a dark frame, and both figures are expected for each case, so a pixel that
// changes the wrong one is caught too.
struct MetadataCase {
    const char* name;
    testing::PixelValue pixel;
    double factor;
    double temperature;
};

class MetadataPixels : public ::testing::TestWithParam<MetadataCase> {};

TEST_P(MetadataPixels, GiveTheCapturesFactorAndTemperature) {
    LoadTarget loaded;
    ReadFluorescenceText(FrameBlockText(1, DarkFrameWith({GetParam().pixel})), loaded.Target());
    const double factor = GetParam().factor;
    const double temperature = GetParam().temperature;
    // Twice the same value, because a first capture makes two entries in these lists as well.
    EXPECT_EQ(loaded.wells.Factors(1), (List{factor, factor}));
    EXPECT_EQ(loaded.wells.Temperatures(1), (List{temperature, temperature}));
}

// The factor pixel is (11, 11): 10000 gives 0.5, which fits (value - 5000) / 10000, and below 5000
// the factor stays 1. The temperature pixel is (10, 11): 11500 gives 65, which fits (value - 5000)
// / 100; otherwise the first entry falls back to 60.
INSTANTIATE_TEST_SUITE_P(
    Loaded, MetadataPixels,
    ::testing::Values(MetadataCase{"Factor", {11, 11, 10000}, 0.5, 60.0},
                      MetadataCase{"BelowFactorBase", {11, 11, 4999}, 1.0, 60.0},
                      MetadataCase{"Temperature", {10, 11, 11500}, 1.0, 65.0},
                      // The temperature needs more than 5000.
                      MetadataCase{"TemperatureBase", {10, 11, 5000}, 1.0, 60.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A row line: `values` (each followed by a space) and the row number after another space.
std::string RowLine(std::vector<int> values, int rowNumber) {
    std::string line;
    for (const int v : values)
        line += std::to_string(v) + " ";
    return line + " " + std::to_string(rowNumber);
}

std::vector<int> Repeated(int value, int count = 12) {
    return std::vector<int>(static_cast<std::size_t>(count), value);
}

// Rising values show which column each one landed in, which equal values could not.
std::vector<int> Counting(int from, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(from + i);
    return values;
}

struct RowsCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<testing::PixelValue> expected; // in a frame that was all 0
};

class BlockRows : public ::testing::TestWithParam<RowsCase> {};

// The frame starts out as zeros, so an expected 0 proves that no line was written there. All lines
// go through one parser, which carries the current row from one to the next.
TEST_P(BlockRows, LandWhereTheirRowNumbersSay) {
    PixelFrame frame{};
    FrameBlockParser parser(frame);
    for (const std::string& line : GetParam().lines)
        parser.FeedLine(line);
    for (const auto& [row, column, value] : GetParam().expected)
        EXPECT_EQ(frame[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], value)
            << "row " << row << ", column " << column;
}

// Six more rows than the 24 the frame has, numbered up to 29, so both the rows and their numbers
// go past the end.
std::vector<std::string> ThirtyRows() {
    std::vector<std::string> lines;
    for (int row = 0; row < 30; ++row)
        lines.push_back(RowLine(Repeated(row), row));
    return lines;
}

constexpr std::int32_t Largest = std::numeric_limits<std::int32_t>::max();

// A row number steers the line after it, not its own. In the first case the line ending in 4 still
// lands in row 1, with the 4 stored at column 12, and the next line lands in row 5. In the second,
// 30 is no row of the frame, so the next line simply follows in row 2 and its own 5 comes too late
// to move it.
INSTANTIATE_TEST_SUITE_P(
    Loaded, BlockRows,
    ::testing::Values(
        // The second line says it is row 4: the line after it is row 5.
        RowsCase{"RealignedByRowNumber",
                 {RowLine(Repeated(1), 0), RowLine(Repeated(2), 4), RowLine(Counting(101, 12), 5)},
                 {{1, 0, 2}, {1, 12, 4}, {5, 0, 101}, {5, 11, 112}, {2, 0, 0}}},
        RowsCase{"RowNumberOutsideTheFrameIgnored",
                 {RowLine(Repeated(1), 0), RowLine(Repeated(2), 30), RowLine(Counting(101, 12), 5)},
                 {{2, 0, 101}, {2, 11, 112}, {5, 0, 0}}},
        RowsCase{"WideRowFillsTwentyFourColumns",
                 {RowLine(Counting(1, 24), 0), RowLine(Counting(101, 24), 1)},
                 {{0, 0, 1}, {0, 23, 24}, {1, 0, 101}, {1, 23, 124}}},
        RowsCase{"RowsBeyondTheFrameDropped", ThirtyRows(), {{22, 0, 22}, {23, 11, 23}}},
        RowsCase{"HugeNumbersSaturate",
                 {"99999999999999999999 2147483648 2147483647 7"},
                 {{0, 0, Largest}, {0, 1, Largest}, {0, 2, Largest}, {0, 3, 7}}},
        RowsCase{"OtherCharactersDropped",
                 {"12a34,5 -6"},
                 {{0, 0, 12}, {0, 1, 34}, {0, 2, 5}, {0, 3, 6}}},
        // "?" and "\r" inside a line break a row as a line end does.
        RowsCase{"QuestionMarkBreaksARow", {"1 2?3"}, {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}}},
        RowsCase{"CarriageReturnBreaksARow", {"4\r5"}, {{0, 0, 4}, {1, 0, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FluorescenceDataReader, OnlyLinesStartingWithADigitAreRows) {
    LoadTarget loaded;
    ReadFluorescenceText("Chip#1\r\n 150 150  0\r\nrow: 150\r\n\r\n150 150  0\r\n",
                         loaded.Target());
    // Were the indented line a row, it would be row 0 and the last line would land in row 1, where
    // the next check looks.
    EXPECT_EQ(loaded.frame[0][0], 150);
    EXPECT_EQ(loaded.frame[1][0], 0) << "the indented and the labelled lines are not rows";
}

// A table as an image, the values written as a data-position block: the first one with a
// ninth bit that must not count, and a line of remarks between the values.
std::string PositionBlockText(const DataPositions& table) {
    // Encoding gets a copy, so the caller's table stays as it was for the comparisons after the
    // load.
    DataPositions copy = table;
    const std::vector<std::uint8_t> bytes = EncodePositionImage(copy).bytes;
    // The value written is 256 too high; the reader must keep the low eight bits only to get the
    // byte back.
    std::string text = "Chip dp\r\n" + std::to_string(bytes[0] + 256);
    // The remark falls in the middle of the values, so the block must go on after a line that does
    // not start with a digit.
    for (std::size_t i = 1; i < bytes.size(); ++i)
        text += (i == bytes.size() / 2 ? "\r\nremark\r\n" : " ") + std::to_string(bytes[i]);
    return text + "\r\n";
}

TEST(FluorescenceDataReader, APositionBlockReplacesThePositionsOfTheBlocksAfterIt) {
    DataPositions table;
    table.model = 'B';
    table.sn1 = 12;
    table.sn2 = 34;
    table.nwells = 2;
    table.nchannels = 1;
    table.cells[0][0] = {{7, 5}, {7, 6}};
    table.cells[0][1] = {{7, 7}};
    LoadTarget loaded;
    const auto problems = ReadFluorescenceText(
        PositionBlockText(table) + FrameBlockText(1, DarkFrameWith({{7, 5, 130}, {7, 7, 110}})),
        loaded.Target());
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(loaded.positions.model, 'B');
    EXPECT_EQ(loaded.positions.sn2, 34);
    EXPECT_EQ(loaded.positions.cells[0][0], table.cells[0][0]);
    EXPECT_EQ(loaded.positions.cells[0][1], table.cells[0][1]);
    // Pixels 130 and 100 of the new well 0 give 30, and 110 gives 10 for well 1. By the old table
    // the wells would cover dark pixels and give 0.
    EXPECT_EQ(loaded.wells.Values(1, 0), (List{30, 30}));
    EXPECT_EQ(loaded.wells.Values(1, 1), (List{10, 10}));
}

TEST(FluorescenceDataReader, SaysWhatItCouldNotRead) {
    LoadTarget loaded;
    std::string tooManyValues = "Chip dp\r\n65";
    // With the leading 65 this makes 601 values, above the limit of 500 in the message.
    for (int i = 0; i < 600; ++i)
        tooManyValues += " 0";
    const auto dp = ReadFluorescenceText(tooManyValues + "\r\n", loaded.Target());
    ASSERT_FALSE(dp.empty());
    EXPECT_NE(dp.front().find("more than 500 values"), std::string::npos) << dp.front();

    // One line of a megabyte, without any line end.
    const auto cut =
        ReadFluorescenceText("Chip#1\r\n" + std::string(1 << 20, '7'), loaded.Target());
    ASSERT_EQ(cut.size(), 1U);
    EXPECT_NE(cut.front().find("cut"), std::string::npos) << cut.front();
    // What is kept of the endless line is one huge number, which saturates instead of wrapping
    // round.
    EXPECT_EQ(loaded.frame[0][0], Largest);
}

// What a run cut short or a broken copy leaves: only whole frames are captures.
struct HollowCase {
    const char* name;
    std::string text;
    List channel1;
    std::vector<std::string> problems;
};

class HollowFiles : public ::testing::TestWithParam<HollowCase> {};

TEST_P(HollowFiles, LeaveOutWhatIsNoWholeCaptureAndSaySo) {
    LoadTarget loaded;
    EXPECT_EQ(ReadFluorescenceText(GetParam().text, loaded.Target()), GetParam().problems);
    EXPECT_EQ(loaded.wells.Values(1, 0), GetParam().channel1);
    // The lists are read side by side by index, so a block left out must leave no entry in either
    // of them.
    EXPECT_EQ(loaded.wells.Factors(1).size(), GetParam().channel1.size());
    EXPECT_EQ(loaded.wells.Temperatures(1).size(), GetParam().channel1.size());
}

// Channel 1 blocks of 150 and 170 at (0, 0): headers at lines 2 and 16, 28 lines in all.
std::string TwoChannel1Captures() {
    return FrameBlockText(1, DarkFrameWith({{0, 0, 150}})) +
           FrameBlockText(1, DarkFrameWith({{0, 0, 170}}));
}

// A third capture of 190, its text stopped after `length` characters.
std::string CutThird(std::size_t length) {
    // Every value in the block has three digits, so its length is that of a plain dark frame and
    // cut positions can be counted from one.
    return TwoChannel1Captures() +
           FrameBlockText(1, DarkFrameWith({{0, 0, 190}})).substr(0, length);
}

// A frame block whose row 5 line is missing: the later rows slip up by one.
std::string RowMissing() {
    std::string block = FrameBlockText(1, DarkFrameWith({{0, 0, 190}}));
    // The first " 4\r\n" is the end of the row 4 line; adding its 4 characters gives the start of
    // row 5.
    const std::size_t row5 = block.find(" 4\r\n") + 4;
    // Erases up to and including the line end of row 5. The block still finishes with a proper row
    // 11 line, so its last line alone would not show the gap.
    return block.erase(row5, block.find(" 5\r\n") + 4 - row5);
}

// A whole frame can also have 24 rows of 24 values. Well 0 of channel 1 then reads pixel00 + 100 -
// 200, so 120 gives 20 and 130 gives 30.
std::string WideBlock(std::int32_t pixel00) {
    std::string text = "\r\nChip#1\r\n";
    for (int row = 0; row < 24; ++row) {
        std::vector<int> values = Repeated(100, 24);
        values[0] = row == 0 ? pixel00 : 100;
        text += RowLine(values, row) + "\r\n";
    }
    return text;
}

const std::string CutShortAtLine30 = "a channel block cut short was left out (line 30)";

INSTANTIATE_TEST_SUITE_P(
    Loaded, HollowFiles,
    ::testing::Values(
        HollowCase{"Whole", TwoChannel1Captures(), {50, 50, 70}, {}},
        HollowCase{"WideFramesAreWhole", WideBlock(120) + WideBlock(130), {20, 20, 30}, {}},
        // The empty line, the header and five rows of 52 characters of the third capture.
        HollowCase{"CutMidFrame", CutThird(2 + 8 + 5 * 52), {50, 50, 70}, {CutShortAtLine30}},
        // Its last row line without its last values and row number.
        HollowCase{"CutMidRow",
                   CutThird(FrameBlockText(1, DarkFrameWith({})).size() - 10),
                   {50, 50, 70},
                   {CutShortAtLine30}},
        HollowCase{"RowLineMissing",
                   TwoChannel1Captures() + RowMissing(),
                   {50, 50, 70},
                   {CutShortAtLine30}},
        HollowCase{"HeadersWithoutRowsAtTheEnd",
                   TwoChannel1Captures() + "\r\nChip#1\r\n\r\nChip#1\r\n",
                   {50, 50, 70},
                   {"2 channel blocks without rows were left out (the first at line 30)"}},
        HollowCase{"HeaderWithoutRowsInTheMiddle",
                   FrameBlockText(1, DarkFrameWith({{0, 0, 150}})) + "Chip#1\r\nno rows\r\n" +
                       FrameBlockText(1, DarkFrameWith({{0, 0, 170}})),
                   {50, 50, 70},
                   {"a channel block without rows was left out (line 15)"}},
        HollowCase{"OnlyHeaders",
                   "Chip#1\r\nChip#3\r\nChip#1\r\n",
                   {},
                   {"3 channel blocks without rows were left out (the first at line 1)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FluorescenceDataReader, AStepReadsPastBlocksLeftOutToTheNextCapture) {
    LoadTarget loaded;
    std::istringstream input(FrameBlockText(1, DarkFrameWith({{0, 0, 150}})) + "Chip#1\r\n" +
                             FrameBlockText(1, DarkFrameWith({{0, 0, 170}})));
    FluorescenceDataReader reader(input);
    reader.ReadStep(loaded.Target());
    // The header without rows is still ahead, so the first step has nothing to report.
    EXPECT_TRUE(reader.Problems().empty());
    reader.ReadStep(loaded.Target());
    EXPECT_EQ(loaded.wells.Values(1, 0), (List{50, 50, 70}));
    EXPECT_EQ(reader.Problems().size(), 1U);
    EXPECT_TRUE(reader.AtEnd());
}

// As many captures as an experiment file's lists take, and no more.
TEST(FluorescenceDataReader, TakesCapturesUpToTheRoomOfAList) {
    LoadTarget loaded;
    loaded.wells.Factors(1).assign(MaxEntriesPerList - 1, 1.0);
    const auto problems = ReadFluorescenceText(TwoChannel1Captures(), loaded.Target());
    EXPECT_EQ(loaded.wells.Factors(1).size(), MaxEntriesPerList);
    EXPECT_EQ(problems, std::vector<std::string>{"a channel block beyond the 10000 entries a "
                                                 "list takes was left out (line 16)"});
}

// Only a regular file is a data file; a read error ends it with a word.
TEST(FluorescenceDataReader, APathThatIsNoReadableFileIsNoDataFile) {
    testing::WorkingFolder folder;
    LoadTarget loaded;
    for (const auto& [kind, path] : testing::UnreadablePaths()) {
        SCOPED_TRACE(kind);
        const auto reading = ReadFluorescenceFile(path, loaded.Target());
        // This path opens but fails while being read, so there is a result with a problem in it.
        // The other kinds must be refused at opening, by the one-go reader and by the stepping
        // one.
        if (std::string(kind) == "read error") {
            ASSERT_TRUE(reading.has_value());
            EXPECT_EQ(reading->problems,
                      std::vector<std::string>{"the file could not be read to its end"});
            continue;
        }
        EXPECT_FALSE(reading.has_value());
        FluorescenceDataSteps steps;
        EXPECT_FALSE(steps.Open(path));
    }
}

// A run's data file in which channel 3's integration time was halved after the first capture;
// the third frame carries its own factor, 0.25, in pixel (11, 11).
const std::filesystem::path HalvedRun = "Fluorescence_Data_2024-03-05_141502.txt";

// Writing anew replaces the whole file, so a test can call this once per case.
void WriteHalvedRun() {
    std::ofstream(HalvedRun, std::ios::binary)
        << FrameBlockText(3, DarkFrameWith({{2, 2, 3100}}))
        << FrameBlockText(3, DarkFrameWith({{2, 2, 1600}}))
        << FrameBlockText(3, DarkFrameWith({{2, 2, 1700}, {11, 11, 7500}}));
}

TEST(FluorescenceDataReader, TheFactorFileGivesBlocksTheirFactorsUnlessAFrameCarriesItsOwn) {
    testing::WorkingFolder folder;
    WriteHalvedRun();
    // The third line says 0.5, yet the third frame's own pixel of 7500 stands for 0.25, and that
    // one must win.
    std::ofstream(FactorFilePath(HalvedRun)) << "channel,factor\n3,1\n3,0.5\n3,0.5\n";
    LoadTarget loaded;
    const auto reading = ReadFluorescenceFile(HalvedRun, loaded.Target());
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->problems, std::vector<std::string>{});
    EXPECT_EQ(reading->capturesWithoutFactor, 0U);
    // Four entries from three frames: the first frame's factor is entered twice, then come 0.5
    // from the file and 0.25 from the frame.
    EXPECT_EQ(loaded.wells.Factors(3), (List{1, 1, 0.5, 0.25}));

    LoadTarget stepped;
    FluorescenceDataSteps steps;
    ASSERT_TRUE(steps.Open(HalvedRun));
    // The steps close themselves at the end of the file, which ends the loop.
    while (steps.IsOpen())
        steps.Step(stepped.Target());
    EXPECT_EQ(stepped.wells.Factors(3), loaded.wells.Factors(3)) << "step mode reads the same";
}

TEST(FluorescenceDataReader, BlocksNothingRecordedAFactorForAreCountedAndReadAtFactorOne) {
    testing::WorkingFolder folder;
    struct Case {
        const char* factorFile; // none when null
        // At most 2 of the 3 frames, as the third carries its own factor and is not counted.
        std::uint64_t withoutFactor;
        std::size_t problems;
    };
    // No file is no problem, only two frames without a factor. A file with a single line covers
    // the first frame, which leaves one, and is reported for its count. An unreadable factor voids
    // the file, so two are left and the bad line is the problem.
    for (const Case& c : std::initializer_list<Case>{
             {nullptr, 2, 0}, {"channel,factor\n3,1\n", 1, 1}, {"channel,factor\n3,x\n", 2, 1}}) {
        SCOPED_TRACE(c.factorFile ? c.factorFile : "no factor file");
        WriteHalvedRun();
        // The cases share one folder; without this, a factor file from an earlier case could serve
        // the case that should have none.
        std::filesystem::remove(FactorFilePath(HalvedRun));
        if (c.factorFile)
            std::ofstream(FactorFilePath(HalvedRun)) << c.factorFile;
        LoadTarget loaded;
        const auto reading = ReadFluorescenceFile(HalvedRun, loaded.Target());
        ASSERT_TRUE(reading.has_value());
        EXPECT_EQ(reading->capturesWithoutFactor, c.withoutFactor);
        EXPECT_EQ(reading->problems.size(), c.problems);
        EXPECT_EQ(loaded.wells.Factors(3).back(), 0.25) << "a frame's own factor stands";
    }
}

} // namespace
} // namespace tavrion
