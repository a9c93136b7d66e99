/*
 * Checks how trim text turns into the calibration slots of the sensor chips. Most tests load text
 * or a file into a TrimSet, call ParseTrimBlocks with the first slot to fill, and then compare the
 * slots. Loading and parsing are separate steps, so several tests look at what a load that failed,
 * or a parse that stopped early, leaves for the next call. The last test skips the text, sets
 * coefficients directly and checks the integers that ToIntegerForm makes of them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sensor/TrimSet.h"
#include "support/UnreadablePaths.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

// Each value is followed by a space, so a closing brace appended by the caller stays a token of
// its own: Numbers(2, "3") gives "3 3 ".
std::string Numbers(int count, const char* value) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(value) + " ";
    return text;
}

// One chip block in the six-coefficient form.
std::string Block(const std::string& name, const std::string& rampgen = "0x90") {
    // Version must stand before Kb here, because it decides how many columns Kb has. The 72
    // numbers are 12 rows of 6.
    return "DEF " + name + " {\n Version { 0x2 }\n Kb { " + Numbers(72, "0.5") + "}\n Fpn_lg { " +
           Numbers(12, "-1.5") + "} Fpn_hg { " + Numbers(12, "2") + "}\n Rampgen { " + rampgen +
           " } Range { 0x0f } AutoV20_lg { 0x9 } AutoV20_hg { 0xb } "
           "AutoV15 { 0x7 }\n}\n";
}

TrimSet Parse(const std::string& text, int firstSlot = 0) {
    TrimSet set;
    set.LoadTrimText(text);
    set.ParseTrimBlocks(firstSlot);
    return set;
}

TEST(TrimFile, ReadsFullBlocksIntoConsecutiveSlots) {
    const TrimSet set = Parse(Block("chipA") + Block("chipB", "0x188"));
    const TrimChip& a = set.Chips[0];
    EXPECT_EQ(a.Name, "chipA");
    EXPECT_EQ(a.Version, 2);
    // Row 11, column 5 is number 11 * 6 + 5 = 71 counted from 0, the last of the 72, so the whole
    // table was read.
    EXPECT_DOUBLE_EQ(a.Kb[11][5], 0.5);
    EXPECT_DOUBLE_EQ(a.Fpn_lg[0], -1.5);
    EXPECT_DOUBLE_EQ(a.Fpn_hg[11], 2.0);
    EXPECT_EQ(a.Rampgen, 0x90);
    EXPECT_EQ(a.Range, 15);
    EXPECT_EQ(a.AutoV20_lg, 9);
    EXPECT_EQ(a.AutoV20_hg, 11);
    EXPECT_EQ(a.AutoV15, 7);
    EXPECT_EQ(set.Chips[1].Name, "chipB");
    EXPECT_EQ(set.Chips[1].Rampgen, 392); // only its low byte reaches the sensor
    // Two blocks fill slots 0 and 1; a slot that no block reached keeps its empty name.
    EXPECT_EQ(set.Chips[2].Name, "");
}

TEST(TrimFile, KbBeforeVersionFillsFourColumns) {
    // Kb is read while the version is still unset, so its 48 numbers are laid out as 12 rows of 4.
    // The Version entry that follows does not rearrange them. With six columns they would end in
    // row 7, and row 11 would not hold a 3.
    const TrimSet set = Parse("DEF c { Kb { " + Numbers(48, "3") + "} Version { 0x2 } }\n");
    EXPECT_EQ(set.Chips[0].Version, 2);
    EXPECT_DOUBLE_EQ(set.Chips[0].Kb[0][3], 3.0);
    EXPECT_DOUBLE_EQ(set.Chips[0].Kb[11][3], 3.0);
    EXPECT_DOUBLE_EQ(set.Chips[0].Kb[0][4], 0.0);
}

TEST(TrimFile, LosingTheLastTokenStillKeepsTheLastBlock) {
    std::string text = Block("chipA");
    text.pop_back(); // no line break after the closing brace
    const TrimSet set = Parse(text);
    // AutoV15 is the last entry of the block, so its value shows that nothing before the final
    // brace was lost.
    EXPECT_EQ(set.Chips[0].AutoV15, 7);
    EXPECT_EQ(set.Chips[0].Version, 2);
}

TEST(TrimFile, BadEntriesEndTheBlockAndKeepWhatWasRead) {
    struct Case {
        const char* name;
        std::string text;
        // 0x88 and 0x0F are the defaults of an untouched slot, so a case that expects one of them
        // says that this entry was not stored.
        int rampgen;
        int range;
    };
    // In the first case 0x11 is stored, then the unknown key "kb" ends the block and Range is
    // never reached. In the third, 0x12 stands where the brace should be, yet 0x11 is kept. In the
    // fourth, Range was complete before the tokens ran out inside Kb.
    const Case cases[] = {
        {"case-sensitive key", "DEF c { Rampgen { 0x11 } kb { 1 } Range { 0x3 } }\n", 0x11, 0x0F},
        {"missing brace after key", "DEF c { Rampgen 0x11 } Range { 0x3 } }\n", 0x88, 0x0F},
        {"missing closing brace", "DEF c { Rampgen { 0x11 0x12 Range { 0x3 } }\n", 0x11, 0x0F},
        {"tokens run out in an entry", "DEF c { Range { 0x3 } Kb { 1 2 3\n", 0x88, 0x03},
        {"register without prefix", "DEF c { Rampgen { 1f } }\n", 0x1F, 0x0F},
        {"not a block", "XYZ c { Rampgen { 0x11 } }\n", 0x88, 0x0F},
    };
    for (const Case& c : cases) {
        const TrimSet set = Parse(c.text);
        EXPECT_EQ(set.Chips[0].Rampgen, c.rampgen) << c.name;
        EXPECT_EQ(set.Chips[0].Range, c.range) << c.name;
    }
}

TEST(TrimFile, FurtherFilesFillLaterSlotsOnly) {
    TrimSet set;
    set.LoadTrimText(Block("first"));
    set.ParseTrimBlocks(0);
    // From slot 1 on there is room for three blocks. The surplus one must neither replace "fourth"
    // in slot 3 nor wrap round to slot 0.
    set.LoadTrimText(Block("second") + Block("third") + Block("fourth") + Block("surplus"));
    set.ParseTrimBlocks(1);
    EXPECT_EQ(set.Chips[0].Name, "first");
    EXPECT_EQ(set.Chips[1].Name, "second");
    EXPECT_EQ(set.Chips[3].Name, "fourth");

    // A file that cannot be read must not hand the dropped block to the next parse.
    EXPECT_FALSE(set.LoadTrimFile(""));
    set.ParseTrimBlocks(1);
    EXPECT_EQ(set.Chips[1].Name, "second");
}

TEST(TrimFile, AFailedLoadLeavesNothingForTheNextParse) {
    TrimSet set;
    set.LoadTrimText("DEF a { Rampgen { 0x11 } } junk " + Block("b"));
    set.ParseTrimBlocks(0); // stops at "junk", before block "b"
    ASSERT_EQ(set.Chips[0].Name, "a");
    // A copy, not a reference, so the comparison at the end is with the state before the failed
    // load.
    const auto tokens = set.Tokens();
    EXPECT_FALSE(set.LoadTrimFile(""));
    set.ParseTrimBlocks(1);
    // Block "b" was still unread when the load failed. It must not turn up in slot 1, although the
    // token list itself compares unchanged.
    EXPECT_EQ(set.Chips[1].Name, "");
    EXPECT_EQ(set.Tokens(), tokens);
}

TEST(TrimFile, OnlyARegularFileLoadsAndOnlyItsBeginningIsRead) {
    testing::WorkingFolder folder;
    TrimSet set;
    for (const auto& [kind, path] : testing::UnreadablePaths())
        EXPECT_FALSE(set.LoadTrimFile(path)) << kind;
    std::filesystem::path oversize = testing::OversizeFile();
    {
        // Opening for both reading and writing keeps the existing content, so the block overwrites
        // only the beginning and the file stays oversize. Opening for output alone would empty it.
        // The inner scope closes the stream, and so writes the text out, before the load.
        std::fstream file(oversize, std::ios::in | std::ios::out | std::ios::binary);
        file << Block("first");
    }
    EXPECT_TRUE(set.LoadTrimFile(oversize));
    set.ParseTrimBlocks(0);
    EXPECT_EQ(set.Chips[0].Name, "first");
}

TEST(TrimFile, AMissingFileChangesNothing) {
    TrimSet set;
    EXPECT_FALSE(set.LoadTrimFile("/nonexistent/trim.dat"));
    // Parsing after the failed load must be harmless too: each slot still holds the defaults.
    set.ParseTrimBlocks(0);
    const TrimChip defaults;
    for (const TrimChip& chip : set.Chips) {
        EXPECT_EQ(chip.Kb, defaults.Kb);
        EXPECT_DOUBLE_EQ(chip.Kb[5][0], 1.0);
        EXPECT_EQ(chip.Rampgen, 0x88);
        EXPECT_EQ(chip.Range, 0x0F);
        EXPECT_EQ(chip.AutoV20_lg, 8);
        EXPECT_EQ(chip.AutoV20_hg, 10);
        EXPECT_EQ(chip.AutoV15, 8);
        EXPECT_EQ(chip.Version, 0);
    }
}

TEST(TrimFile, TokensBeyondTheLimitAreIgnored) {
    TrimSet set;
    set.LoadTrimText(Numbers(5000, "1"));
    EXPECT_EQ(set.Tokens().size(), MaxTrimTokens);
}

TEST(TrimIntegerForm, RoundsHalfUpWithItsScales) {
    TrimSet set;
    // Columns 1, 3, 4 and 5 scale by 128: 0.25 gives 32, -0.5 gives -64, 0.004 gives 0.512 and
    // rounds to 1, and 2.0 gives 256. In column 0, 1.0 gives 32767, the largest signed 16-bit
    // value.
    set.Chips[2].Kb[4] = {1.0, 0.25, 0.5, -0.5, 0.004, 2.0};
    // Half up means towards plus infinity, so -2.5 becomes -2 and not -3.
    set.Chips[2].Fpn_lg[0] = -2.5;
    set.Chips[2].Fpn_hg[0] = 1e300; // outside any integer: held at the limit
    set.ToIntegerForm(2);
    EXPECT_EQ(set.Chips[2].KbInt[4], (std::array<int, 6>{32767, 32, 16384, -64, 1, 256}));
    EXPECT_EQ(set.Chips[2].FpnLgInt[0], -2);
    // Converting a double outside the integer's range is undefined in C++, so the limit has to be
    // applied before the conversion.
    EXPECT_EQ(set.Chips[2].FpnHgInt[0], INT32_MAX);
}

} // namespace
} // namespace tavrion
