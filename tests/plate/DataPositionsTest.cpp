/*
 * Checks how position files, which list the pixels of each well, are read and written, and how INI
 * text is parsed. Reading takes two steps: ReadDataPositions or LoadDataPositions fills
 * PositionFileValues with counts, model, numbers and raw well texts, then ParseChannelCells turns
 * one channel's texts into cells of the table, so it must come second. FormatDataPositions goes
 * back from both to text. Problems are returned as lines of text, and a missing file is not one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "common/IniFile.h"
#include "plate/DataPositions.h"
#include "support/UnreadablePaths.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class DataPositionsTest : public ::testing::Test {
  protected:
    // The process id keeps test processes that run at the same time out of each other's file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("tavrion-dp-" + std::to_string(::getpid()) + ".ini");
    PositionFileValues values;
    DataPositions table;

    // Many tests write no file; remove then just returns false.
    void TearDown() override { std::filesystem::remove(file); }
    // Reads the values only. The cells stay unparsed, so wells without a text bring no problem
    // here as they do in ReadAndParse.
    std::vector<std::string> Load(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before it is loaded.
        std::ofstream(file, std::ios::binary) << text;
        return LoadDataPositions(file, values, table);
    }
    // From memory, as a file's text is read.
    std::vector<std::string> ReadAndParse(const std::string& text) {
        auto problems = ReadDataPositions(text, values, table);
        // NChannels is the count just read, so channels the file does not use are not parsed and
        // not complained about.
        for (int c = 0; c < values.NChannels; ++c)
            for (auto& p : ParseChannelCells(c, values, table))
                problems.push_back(p);
        return problems;
    }
};

TEST_F(DataPositionsTest, ReadsKeysAndWellTexts) {
    const auto problems = ReadAndParse("[data position]\r\nchip1 = F7+G7+F8+G8, A0\r\n"
                                       "[PLATE CONFIG]\nNWELLS=2 wells\nNCHANNELS=1\n"
                                       "WELLFORMAT=1\n[SYSTEM ID]\nMODEL=Xq9\nSN1=12\nSN2=34\n");
    EXPECT_TRUE(problems.empty());
    // The number at the start counts and the word after it is ignored.
    EXPECT_EQ(values.NWells, 2);
    EXPECT_EQ(values.NChannels, 1);
    EXPECT_EQ(table.wellformat, 1);
    EXPECT_EQ(values.model, 'X');
    EXPECT_EQ(values.modelText, "Xq9");
    EXPECT_EQ(values.sn1, 12);
    EXPECT_EQ(values.sn2, 34);
    // The number comes first in a cell, then the letter counted from A = 0: F7 is {7, 5}. A plus
    // joins pixels of one well, a comma starts the next well.
    EXPECT_THAT(table.cells[0][0], ElementsAre(Cell{7, 5}, Cell{7, 6}, Cell{8, 5}, Cell{8, 6}));
    EXPECT_THAT(table.cells[0][1], ElementsAre(Cell{0, 0}));
}

TEST_F(DataPositionsTest, CellNotationQuirks) {
    // Matches the four texts below; a different count would be reported as a problem.
    values.NWells = 4;
    values.wellTexts[1] = {"f7", "BC3", "7", "D260"};
    EXPECT_TRUE(ParseChannelCells(1, values, table).empty());
    EXPECT_THAT(table.cells[1][0], ElementsAre(Cell{7, 0})); // lower case is skipped
    EXPECT_THAT(table.cells[1][1], ElementsAre(Cell{3, 2})); // the later letter counts
    EXPECT_THAT(table.cells[1][2], ElementsAre(Cell{7, 0}));
    // 260 is 256 + 4, so the cell is {4, 3}.
    EXPECT_THAT(table.cells[1][3], ElementsAre(Cell{260 & 0xFF, 3})); // low 8 bits
}

TEST_F(DataPositionsTest, EmptyOrMissingValuesKeepDefaults) {
    values.NWells = 9;
    EXPECT_TRUE(Load("[PLATE CONFIG]\nNWELLS=  \n").empty());
    // A blank value keeps the 9 set before, and does not read as 0.
    EXPECT_EQ(values.NWells, 9);
    EXPECT_EQ(values.NChannels, 4);
    PositionFileValues untouched;
    EXPECT_TRUE(LoadDataPositions("/nonexistent/dp.ini", untouched, table).empty());
    EXPECT_EQ(untouched.NWells, 16);
}

TEST_F(DataPositionsTest, OutsideTheModelIsReportedAndTheValidPartKept) {
    // Well 1 lists 12 pixels, of which 10 are kept; in well 2, Z30 is dropped and B2 stays. The
    // problems come in the order of reading: counts first, then channel by channel. CHIP5 lies
    // beyond the four channels and gets no line.
    const auto problems =
        ReadAndParse("[PLATE CONFIG]\nNWELLS=40\nNCHANNELS=9\n[DATA POSITION]\n"
                     "CHIP1=A1+A2+A3+A4+A5+A6+A7+A8+A9+A10+A11+A12,Z30+B2\nCHIP5=A1\n");
    EXPECT_EQ(values.NWells, MaxWells);
    EXPECT_EQ(values.NChannels, MaxChannels);
    EXPECT_EQ(table.cells[0][0].size(), 10U);
    EXPECT_THAT(table.cells[0][1], ElementsAre(Cell{2, 1}));
    EXPECT_THAT(problems,
                ElementsAre(HasSubstr("NWELLS=40 is above 16"), HasSubstr("NCHANNELS=9 is above 4"),
                            HasSubstr("CHIP1 lists 2 wells of 16"),
                            "CHIP1 well 1: 2 pixels beyond the first 10 are left out",
                            "CHIP1 well 2: 1 pixel outside the frame is left out",
                            HasSubstr("CHIP2 lists 0 wells"), HasSubstr("CHIP3"),
                            HasSubstr("CHIP4")));
}

TEST_F(DataPositionsTest, ACrowdedWellIsReportedOnOneLine) {
    // C3 and 110 more: k = 0, 20, 40, 60, 80 and 100 give six Z30 outside the frame, the other 104
    // are B1. That leaves 105 inside, 10 kept and 95 too many.
    std::string crowded = "C3";
    for (int k = 0; k < 110; ++k)
        crowded += k % 20 == 0 ? "+Z30" : "+B1";
    values.NWells = 1;
    values.wellTexts[2] = {crowded};
    EXPECT_THAT(ParseChannelCells(2, values, table),
                ElementsAre("CHIP3 well 1: 6 pixels outside the frame and 95 pixels beyond the "
                            "first 10 are left out"));
    EXPECT_EQ(table.cells[2][0].size(), 10U);
}

TEST_F(DataPositionsTest, APathThatIsNoReadableFileReadsAsAMissingOne) {
    testing::WorkingFolder folder;
    for (const auto& [kind, path] : testing::UnreadablePaths()) {
        PositionFileValues untouched;
        EXPECT_THAT(LoadDataPositions(path, untouched, table), ElementsAre()) << kind;
        EXPECT_EQ(untouched.NWells, 16) << kind;
    }
}

TEST_F(DataPositionsTest, AnOverlongFileIsReadUpToItsLimit) {
    // The comment line alone is over 1 MiB, so NWELLS stands before the limit and NCHANNELS after
    // it.
    const auto problems =
        Load("[PLATE CONFIG]\nNWELLS=8\n;" + std::string(1 << 20, 'x') + "\nNCHANNELS=2\n");
    EXPECT_THAT(problems, ElementsAre(HasSubstr("longer than 1 MiB")));
    EXPECT_EQ(values.NWells, 8);
    EXPECT_EQ(values.NChannels, 4) << "beyond the limit: not read";
}

TEST_F(DataPositionsTest, WritesTheFileOfTheExample) {
    // The written counts come from the table, not from `values`, which still holds its defaults of
    // 16 and 4.
    table.nwells = 2;
    table.nchannels = 1;
    table.cells[0][0] = {{7, 5}, {7, 6}};
    table.cells[0][1] = {{7, 7}};
    values.model = 'B';
    values.sn1 = 12;
    values.sn2 = 34;
    EXPECT_EQ(FormatDataPositions(table, values),
              "[DATA POSITION]\r\nCHIP1=F7+G7,H7\r\n[PLATE CONFIG]\r\nNWELLS=2\r\nNCHANNELS=1\r\n"
              "[SYSTEM ID]\r\nMODEL=B\r\nSN1=12\r\nSN2=34\r\n");
    // With a version set, the model letter is the first of table.modelText, T here, no longer
    // values.model, and VERSION stands where SN1 did.
    table.version = 1;
    table.modelText = "Tav-16";
    EXPECT_THAT(FormatDataPositions(table, values), HasSubstr("MODEL=T\r\nVERSION=1\r\n"));
}

TEST_F(DataPositionsTest, WithoutAModelNothingFollowsItsKey) {
    // The model is '\0' by default, which must not end up in the file as a byte.
    table.nwells = 1;
    table.cells[0][0] = {{1, 1}};
    EXPECT_THAT(FormatDataPositions(table, values), HasSubstr("\r\nMODEL=\r\nSN1=0\r\n"));
    table.version = 2; // and an empty model text
    const std::string text = FormatDataPositions(table, values);
    EXPECT_THAT(text, HasSubstr("\r\nMODEL=\r\nVERSION=2\r\n"));

    // Read back as a fresh start reads it: the empty MODEL= gives no model and takes nothing
    // from the line after it, which still arrives.
    PositionFileValues again;
    DataPositions reread;
    ReadDataPositions(text, again, reread);
    EXPECT_EQ(again.model, '\0');
    EXPECT_EQ(again.modelText, "");
    EXPECT_EQ(reread.version, 2);
    EXPECT_EQ(again.NWells, 1);
}

TEST_F(DataPositionsTest, WrittenFilesReadBack) {
    Load("[DATA POSITION]\nCHIP1=B2+C2,D4\nCHIP2=E5,F6+G6\n[PLATE CONFIG]\nNWELLS=2\n"
         "NCHANNELS=2\n[SYSTEM ID]\nMODEL=Q\nSN1=5\nSN2=6\n");
    // Set by hand to agree with the text loaded above, because the writer goes by them.
    table.nwells = 2;
    table.nchannels = 2;
    ParseChannelCells(0, values, table);
    ParseChannelCells(1, values, table);
    const std::string text = FormatDataPositions(table, values);
    PositionFileValues again;
    DataPositions reread;
    std::ofstream(file, std::ios::binary) << text;
    LoadDataPositions(file, again, reread);
    reread.nwells = 2;
    reread.nchannels = 2;
    ParseChannelCells(0, again, reread);
    ParseChannelCells(1, again, reread);
    // Comparing the texts covers counts, cells, model and numbers at once.
    EXPECT_EQ(FormatDataPositions(reread, again), text);
}

TEST(IniFile, SectionsAndKeysIgnoreCaseAndValuesAreTrimmed) {
    const IniFile ini = IniFile::Parse("; note\n[Plate Config]\r\n nwells =  16  \r\n"
                                       "NWELLS=8\n[other]\nNWELLS=4\nlong=" +
                                       std::string(300, 'x') + "\n");
    // The first of two equal keys wins, 16 over 8, and the NWELLS of another section does not
    // interfere.
    EXPECT_EQ(ini.Value("PLATE CONFIG", "NWELLS"), "16");
    EXPECT_EQ(ini.Value("OTHER", "nwells"), "4");
    EXPECT_EQ(ini.Value("other", "long").size(), IniFile::MaxValueLength);
    EXPECT_EQ(ini.Value("missing", "NWELLS"), "");
}

TEST(IniFile, OverlongNamesAreNotKept) {
    // Files under the 1 MiB limit whose lines would each copy a long section name.
    const auto distinctKeys = [] {
        std::string lines;
        // About 101,000 keys fit; a copy of a 16 KiB section name for each would take some 1.6 GB.
        for (int k = 0; lines.size() < 900'000; ++k)
            lines += "k" + std::to_string(k) + "=v\n";
        return lines;
    };
    const auto repeatedKey = [] {
        std::string lines;
        // 125,000 lines of four bytes, all with the same key.
        while (lines.size() < 500'000)
            lines += "a=1\n";
        return lines;
    };
    const struct {
        const char* name;
        std::size_t nameLength;
        std::function<std::string()> lines;
    } cases[] = {
        {"16 KB section name, distinct keys", 16 << 10, distinctKeys},
        {"64 KB section name, distinct keys", 64 << 10, distinctKeys},
        {"512 KB section name, one key repeated", 512 << 10, repeatedKey},
    };
    for (const auto& c : cases) {
        const std::string longName(c.nameLength, 'S');
        const IniFile ini =
            IniFile::Parse("[" + longName + "]\n" + c.lines() + "[PLATE CONFIG]\nNWELLS=8\n" +
                           std::string(c.nameLength, 'K') + "=1\n");
        EXPECT_EQ(ini.Value(longName, "a"), "") << c.name;
        // k0 is in the text of the first two cases and `a` in that of the third, so each case asks
        // for a key that was really there.
        EXPECT_EQ(ini.Value(longName, "k0"), "") << c.name;
        // The section after the overlong one must still be recognised.
        EXPECT_EQ(ini.Value("plate config", "nwells"), "8") << c.name;
        EXPECT_EQ(ini.Value("plate config", std::string(c.nameLength, 'k')), "") << c.name;
    }
    // Names up to the limit are kept.
    const std::string name(IniFile::MaxNameLength, 'N');
    const IniFile ini = IniFile::Parse("[" + name + "]\n" + name + "=ok\n");
    EXPECT_EQ(ini.Value(name, name), "ok");
}

} // namespace
} // namespace tavrion
