/*
 * Pins the byte layout of the flash image and of the hex text file made from it. A position table
 * and a set of chip trims are encoded into bytes, cut into pages of 52 data bytes and one parity
 * byte, and read back through a PageBuffer. Several tests compare bytes at fixed offsets as well
 * as the round trip, since a round trip alone would pass if both sides shared a mistake. Encoding
 * writes to its arguments: the table receives its page count and the trims their integer values,
 * so tests read them after the call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "sensor/FlashImage.h"

namespace tavrion {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A version 1 table of `channels` x `wells` wells of `cellsPerWell` cells each.
DataPositions Table(int channels, int wells, int cellsPerWell) {
    DataPositions table;
    table.version = 1;
    table.modelText = "TQ-0042";
    table.sn1 = 7;
    table.sn2 = 9;
    table.nchannels = static_cast<std::uint8_t>(channels);
    table.nwells = static_cast<std::uint8_t>(wells);
    table.wellformat = 2;
    table.channelFormat = 12;
    table.compensation95 = -128;
    table.compensation55 = 5;
    // Rows stay below 12 and columns below 24, inside the 24 x 24 frame, so the decoder has no
    // reason to drop a cell. Channel 2, well 13, cell 1 gets row 13 % 12 = 1 and column 3.
    for (int c = 0; c < channels; ++c)
        for (int w = 0; w < wells; ++w)
            for (int k = 0; k < cellsPerWell; ++k)
                table.cells[c][w].push_back(
                    {static_cast<std::uint8_t>(w % 12), static_cast<std::uint8_t>((c + k) % 24)});
    return table;
}

PageBuffer Buffer(const std::vector<FlashPage>& pages) {
    PageBuffer buffer;
    for (std::size_t i = 0; i < pages.size(); ++i)
        buffer.Store(i, pages[i]);
    return buffer;
}

// std::span has no operator==, so the bytes are copied into a vector that the assertions can
// compare and print.
std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> span) {
    return {span.begin(), span.end()};
}

TEST(PageParity, SumOfTheDataBytesModulo256) {
    // Worked out by hand from the bytes, not by the code under test.
    const struct {
        const char* name;
        std::function<std::uint8_t(std::size_t)> byte;
        // The sum's low byte: 884 = 3 x 256 + 116, which is 0x74.
        std::uint8_t parity;
    } cases[] = {
        {"blank", [](std::size_t) { return 0x00; }, 0x00},
        {"0x11 each: 52 x 17 = 884", [](std::size_t) { return 0x11; }, 0x74},
        {"0 to 51: 1326", [](std::size_t i) { return i; }, 0x2E},
        {"erased: 52 x 255 = 13260", [](std::size_t) { return 0xFF; }, 0xCC},
        {"carries are dropped: 0x80 + 0x80", [](std::size_t i) { return i % 51 ? 0 : 0x80; }, 0x00},
        {"0x17 stays, unlike a packet checksum", [](std::size_t i) { return i ? 0 : 0x17; }, 0x17},
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, FlashPageDataSize> data{};
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(c.byte(i));
        EXPECT_EQ(PageParity(data), c.parity) << c.name;
    }
}

TEST(PositionImage, MarkedHeaderCellsAndPageCount) {
    // 44 header bytes and four wells of 1 + 7 x 2 bytes: 104 bytes, so a third page of padding.
    DataPositions table = Table(1, 4, 7);
    const PositionImage image = EncodePositionImage(table);
    ASSERT_EQ(image.bytes.size(), 104U);
    EXPECT_THAT(image.problems, IsEmpty());
    // The count is size / 52 + 1, so an image that fills its pages exactly, as 104 = 2 x 52 does,
    // still gets one more.
    EXPECT_EQ(table.pageCount, 3);
    const auto& b = image.bytes;
    EXPECT_EQ(Bytes(std::span(b).first(3)), (std::vector<std::uint8_t>{0xA5, 1, 3}));
    EXPECT_EQ(std::string(b.begin() + 3, b.begin() + 10), "TQ-0042");
    // The model text has 32 bytes, 3 to 34: seven characters, then 25 zeros.
    EXPECT_EQ(Bytes(std::span(b).subspan(10, 25)), std::vector<std::uint8_t>(25, 0));
    // Bytes 35 to 42 hold sn1, sn2, the channel and well counts, both formats and both
    // compensations, with -128 as 0x80. Byte 43 is 0, and at 44 the first well begins: seven
    // cells, the first at row 0, column 0.
    EXPECT_EQ(Bytes(std::span(b).subspan(35, 12)),
              (std::vector<std::uint8_t>{7, 9, 1, 4, 2, 12, 0x80, 5, 0, 7, 0, 0}));

    TrimSet trim;
    const FlashImage flash = BuildFlashImage(table, trim);
    ASSERT_EQ(flash.pages.size(), 3U + 4U);
    // A padding page is zero throughout, parity included, because the sum of zeros is 0.
    EXPECT_EQ(flash.pages[2], FlashPage{});
}

TEST(PositionImage, OldHeaderForVersionZero) {
    DataPositions table = Table(2, 3, 1);
    table.version = 0;
    table.model = 'T';
    table.sn1 = 24;
    table.sn2 = 117;
    const PositionImage image = EncodePositionImage(table);
    // Version 0 has six header bytes and no 0xA5 mark; after them come six wells of one count byte
    // and one two-byte cell.
    ASSERT_EQ(image.bytes.size(), 6U + 6U * 3U);
    EXPECT_EQ(Bytes(std::span(image.bytes).first(9)),
              (std::vector<std::uint8_t>{'T', 24, 117, 2, 3, 1, 1, 0, 0}));
    // For version 0 the identification is put together from model, sn1 and sn2; modelText, which
    // Table also filled, is ignored.
    EXPECT_EQ(SystemIdentification(table), "T-24-117");
}

TEST(PositionImage, WellsBeyondTheFlashLimitAreLeftOutWholeAndReported) {
    // 44 + 64 wells x (1 + 10 x 2) = 1388 bytes; 46 wells fit in 1024 (1010 bytes).
    DataPositions table = Table(4, 16, 10);
    const PositionImage image = EncodePositionImage(table);
    EXPECT_EQ(image.bytes.size(), 1010U);
    EXPECT_EQ(table.pageCount, 20);
    ASSERT_EQ(image.problems.size(), 1U);
    EXPECT_THAT(image.problems[0], HasSubstr("1388 bytes"));
    EXPECT_THAT(image.problems[0], HasSubstr("the last 18 wells"));

    DataPositions read;
    // Reading reports no problem: the 20 pages hold 1040 bytes, and the 30 zeros after the image
    // read as empty cell counts for the 18 wells left out.
    EXPECT_THAT(DecodePositionImage(Buffer(SplitPages(image.bytes, table.pageCount)), read),
                IsEmpty());
    EXPECT_EQ(read.cells[0][0], table.cells[0][0]);
    EXPECT_EQ(read.cells[2][13], table.cells[2][13]); // the 46th well
    EXPECT_THAT(read.cells[2][14], IsEmpty());
    EXPECT_THAT(read.cells[3][15], IsEmpty());
}

// Truncation goes toward zero: -0.51 x 64 = -32.64 becomes -32 and reads back as -0.5, and 1.999 x
// 64 = 127.936 becomes 127.
TEST(Compensation, TimesSixtyFourTruncatedToEightBits) {
    const struct {
        double celsius;
        int stored;
        double readBack;
    } cases[] = {{-2.0, -128, -2.0},
                 {2.0, -128, -2.0},
                 {0.5, 32, 0.5},
                 {-0.51, -32, -0.5},
                 {1.999, 127, 127 / 64.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.celsius);
        EXPECT_EQ(CompensationByte(c.celsius), c.stored);
        EXPECT_DOUBLE_EQ(CompensationByte(c.celsius) / 64.0, c.readBack);
    }
}

TEST(ChipImage, BigEndianSignedValuesRegistersAndName) {
    TrimChip chip;
    chip.Name = "KVT88-2307A";
    chip.KbInt[0][0] = -64;
    chip.KbInt[0][1] = 32767;
    chip.KbInt[11][5] = 1;
    chip.FpnLgInt[0] = -1;
    chip.FpnHgInt[0] = 300;
    chip.FpnHgInt[11] = -2;
    // Wider than a byte: the image keeps the low eight bits, 0x88.
    chip.Rampgen = 0x188;
    chip.AutoV15 = 7;
    const ChipImage image = EncodeChipImage(chip);
    const auto at = [&](std::size_t offset, std::size_t count) {
        return Bytes(std::span(image).subspan(offset, count));
    };
    // The name shrinks to three bytes: 2307 = 0x0903, low byte first, then the letter. The values
    // after it go high byte first, -64 as FF C0.
    EXPECT_EQ(at(0, 7), (std::vector<std::uint8_t>{0x03, 0x09, 'A', 0xFF, 0xC0, 0x7F, 0xFF}));
    // The 72 values of KbInt fill bytes 3 to 146, so the last one sits at 145. From 147 on
    // FpnLgInt and FpnHgInt alternate, four bytes per pair: -1 is FF FF and 300 is 01 2C.
    EXPECT_EQ(at(145, 6), (std::vector<std::uint8_t>{0x00, 0x01, 0xFF, 0xFF, 0x01, 0x2C}));
    // Pair 11 starts at 147 + 44 = 191, so its second value is at 193. The registers follow from
    // 195, and 0x0EC0 = 3776 at 200 is 29.5 x 128, the first entry of Temp_calib.
    EXPECT_EQ(at(193, 15), (std::vector<std::uint8_t>{0xFF, 0xFE, 0x88, 0x0F, 8, 10, 7, 0x0E, 0xC0,
                                                      0, 0, 0, 0, 0, 0}));

    TrimChip read;
    DecodeChipImage(image, read);
    EXPECT_EQ(read.KbInt, chip.KbInt);
    EXPECT_EQ(read.FpnLgInt, chip.FpnLgInt);
    EXPECT_EQ(read.FpnHgInt, chip.FpnHgInt);
    EXPECT_EQ(read.Rampgen, 0x88);
    EXPECT_EQ(read.AutoV15, 7);
    EXPECT_DOUBLE_EQ(read.Temp_calib[0], 29.5);
    EXPECT_DOUBLE_EQ(read.Temp_calib[1], 0.0);
    // The decoder puts the letter before the digits, so the encoder has to accept that form as
    // well as the longer one.
    EXPECT_EQ(read.Name, "A2307");
    TrimChip again; // the name as the flash gives it survives a further trip
    DecodeChipImage(EncodeChipImage(read), again);
    EXPECT_EQ(again.Name, "A2307");
    EXPECT_EQ(read.Kb, TrimChip::DefaultKb()); // the floating-point form is not touched
    // DecodeChipImage leaves Version alone; DecodeFlashImage sets it to 3 for the chips it reads.
    EXPECT_EQ(read.Version, 0);
}

TEST(ChipImage, ValuesBeyondSixteenBitsAreLimitedAndCounted) {
    TrimChip chip;
    chip.KbInt[0][0] = 33889; // a slope of 1.034 at scale 32767
    chip.FpnLgInt[0] = -40000;
    const ChipImage image = EncodeChipImage(chip);
    // Limited, not wrapped: the low sixteen bits of 33889 would read as -31647, while the limits
    // are 32767 (7F FF) and -32768 (80 00).
    EXPECT_EQ(Bytes(std::span(image).subspan(3, 2)), (std::vector<std::uint8_t>{0x7F, 0xFF}));
    EXPECT_EQ(Bytes(std::span(image).subspan(147, 2)), (std::vector<std::uint8_t>{0x80, 0x00}));
    EXPECT_EQ(ValuesBeyondFlashRange(chip), 2);
}

TEST(FlashImage, IntegerFormIsDerivedOnlyForChipsNotReadFromFlash) {
    DataPositions table = Table(2, 1, 1);
    TrimSet trim;
    // Version 3 marks integers that came from flash, which BuildFlashImage keeps; this chip has
    // version 2, so its integers are worked out from Kb.
    trim.Chips[0].Version = 2;
    trim.Chips[0].Kb[0] = {0.5, 0.25, 0.5, -0.5, 0.004, 2.0};
    trim.Chips[1].Version = 3;
    trim.Chips[1].KbInt[0][0] = 1234; // what the flash gave; Kb says otherwise
    const FlashImage image = BuildFlashImage(table, trim);
    ASSERT_EQ(image.pages.size(), 1U + 2U * 4U);
    for (const FlashPage& page : image.pages)
        EXPECT_EQ(page.back(), PageParity(std::span(page).first<FlashPageDataSize>()));
    // The first value is scaled by 32767 and rounded, 0.5 giving 16383.5 and so 16384; the second
    // and fourth are scaled by 128, so 0.25 gives 32 and -0.5 gives -64.
    EXPECT_EQ(trim.Chips[0].KbInt[0], (std::array<int, 6>{16384, 32, 16384, -64, 1, 256}));
    EXPECT_EQ(trim.Chips[1].KbInt[0][0], 1234);

    DataPositions readTable;
    TrimSet readTrim;
    EXPECT_THAT(DecodeFlashImage(Buffer(image.pages), readTable, readTrim), IsEmpty());
    EXPECT_EQ(readTable.cells, table.cells);
    EXPECT_EQ(readTable.modelText, "TQ-0042");
    EXPECT_EQ(SystemIdentification(readTable), "TQ-0042");
    EXPECT_EQ(readTable.compensation95, -128);
    EXPECT_EQ(readTable.channelFormat, 12);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(readTrim.Chips[c].KbInt, trim.Chips[c].KbInt);
        EXPECT_EQ(readTrim.Chips[c].Version, 3);
    }
    EXPECT_EQ(readTrim.Chips[2].Version, 0); // no third chip in a two-channel image
}

// A marked image of version 1 with the given counts and cell lists, well by well.
std::vector<std::uint8_t> MarkedImage(int channels, int wells,
                                      const std::vector<std::vector<Cell>>& lists) {
    // The header starts as 44 zeros, and the mark, version, page count and the two counts are
    // filled in. No count is checked against the lists, so a case can claim five channels or 17
    // wells.
    std::vector<std::uint8_t> bytes(44, 0);
    bytes[0] = 0xA5;
    bytes[1] = 1;
    bytes[37] = static_cast<std::uint8_t>(channels);
    bytes[38] = static_cast<std::uint8_t>(wells);
    for (const auto& well : lists) {
        bytes.push_back(static_cast<std::uint8_t>(well.size()));
        for (const Cell& cell : well) {
            bytes.push_back(cell.row);
            bytes.push_back(cell.column);
        }
    }
    // Has to wait until the lists are in, since it depends on the final size.
    bytes[2] = static_cast<std::uint8_t>(bytes.size() / FlashPageDataSize + 1);
    return bytes;
}

std::vector<std::vector<Cell>> Wells(int count, std::vector<Cell> cells) {
    return std::vector<std::vector<Cell>>(static_cast<std::size_t>(count), cells);
}

// Takes its first list by value and appends to that copy, so calls can be nested to lay channels
// out one after another.
std::vector<std::vector<Cell>> Join(std::vector<std::vector<Cell>> a,
                                    const std::vector<std::vector<Cell>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Cell> Column(int count, std::uint8_t column) {
    std::vector<Cell> cells;
    for (int k = 0; k < count; ++k)
        cells.push_back({static_cast<std::uint8_t>(k), column});
    return cells;
}

TEST(PositionImage, DecodingKeepsWhatTheTableCanHold) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> image;
        // An override of 1 cuts a 65-byte image to 52: after 44 header bytes and the cell count,
        // seven bytes are left, enough for three whole cells of the ten.
        int pageCount; // what the header says instead, or -1
        const char* problem;
        std::function<void(const DataPositions&)> check;
    } cases[] = {
        {"channels beyond four", MarkedImage(5, 1, Wells(5, {{1, 2}})), -1, "5 channels",
         [](const DataPositions& t) {
             EXPECT_EQ(t.nchannels, 4);
             EXPECT_EQ(t.cells[3][0], (std::vector<Cell>{{1, 2}}));
         }},
        {"wells beyond sixteen keep the next channel in line",
         MarkedImage(2, 17, Join(Wells(17, {{0, 0}}), Join({{{5, 6}}}, Wells(16, {{0, 0}})))), -1,
         "17 wells",
         [](const DataPositions& t) {
             // The 17th list is dropped but still has to be read past: stopping at 16 would make
             // it the first well of the next channel and give {0, 0} instead of {5, 6}.
             EXPECT_EQ(t.nwells, 16);
             EXPECT_EQ(t.cells[1][0], (std::vector<Cell>{{5, 6}}));
         }},
        {"a crowded well keeps ten cells", MarkedImage(1, 2, {Column(11, 1), {{9, 9}}}), -1,
         "more than 10 cells",
         [](const DataPositions& t) {
             // The eleventh cell is skipped, not left in the stream, or the next well would take
             // its row for a cell count.
             EXPECT_EQ(t.cells[0][0], Column(10, 1));
             EXPECT_EQ(t.cells[0][1], (std::vector<Cell>{{9, 9}}));
         }},
        {"cells outside the frame", MarkedImage(1, 1, {{{24, 0}, {3, 23}, {0, 30}}}), -1,
         "2 cells lie outside",
         [](const DataPositions& t) {
             // Rows and columns run from 0 to 23: row 24 and column 30 are dropped, column 23
             // stays.
             EXPECT_EQ(t.cells[0][0], (std::vector<Cell>{{3, 23}}));
         }},
        {"lists running past the pages", MarkedImage(1, 1, {Column(10, 4)}), 1, "end early",
         [](const DataPositions& t) { EXPECT_EQ(t.cells[0][0], Column(3, 4)); }},
        {"no pages", MarkedImage(1, 1, {{{1, 1}}}), 0, "claims 0 pages",
         [](const DataPositions& t) { EXPECT_EQ(t.pageCount, 1); }},
        {"more pages than an image has", MarkedImage(1, 1, {{{1, 1}}}), 200, "claims 200 pages",
         [](const DataPositions& t) { EXPECT_EQ(t.pageCount, 20); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> image = c.image;
        if (c.pageCount >= 0)
            image[2] = static_cast<std::uint8_t>(c.pageCount);
        DataPositions table = Table(4, 16, 2); // cells of an earlier read must not stay
        const auto problems =
            DecodePositionImage(Buffer(SplitPages(image, MaxPositionPages)), table);
        ASSERT_EQ(problems.size(), 1U);
        EXPECT_THAT(problems[0], HasSubstr(c.problem));
        c.check(table);
        EXPECT_THAT(table.cells[3][15], IsEmpty());
    }
}

TEST(FlashImageFile, SavedAsHexOnOneLineAndReadBackWithTheirParity) {
    DataPositions table = Table(1, 1, 1);
    TrimSet trim;
    std::vector<FlashPage> pages = BuildFlashImage(table, trim).pages;
    pages[3].back() ^= 0xFF; // a bad parity is the reader's business, not the file's
    const std::string text = FormatFlashImageText(pages);
    EXPECT_EQ(text.substr(0, 9), "a5 01 01 ");
    // One position page and four chip pages, 53 bytes each with parity, three characters per byte:
    // two digits and a space.
    EXPECT_EQ(text.size(), 5U * 53U * 3U);
    EXPECT_EQ(text.find('\n'), std::string::npos);

    const FlashImageFile file = ParseFlashImageText(text);
    EXPECT_EQ(file.status, FlashImageFile::Status::Read);
    EXPECT_EQ(file.pages, pages);
    EXPECT_FALSE(file.valuesDropped);
}

TEST(FlashImageFile, RefusesWhatIsNotAWholeImage) {
    DataPositions table = Table(1, 1, 1);
    TrimSet trim;
    const std::string image = FormatFlashImageText(BuildFlashImage(table, trim).pages);
    std::string version2 = image;
    // Text offset 4 is the second digit of the second value, turning version 01 into 02; offset 6
    // below is the page count, raised to 255.
    version2[4] = '2';
    std::string manyPages = image;
    manyPages.replace(6, 2, "ff");
    using Status = FlashImageFile::Status;
    // Text that does not begin with the expected mark and version is WrongFormat. Once they fit,
    // missing or excess pages give Corrupted, and a last value without its trailing space counts
    // as missing.
    const struct {
        const char* name;
        std::string text;
        Status status;
    } cases[] = {
        {"empty", "", Status::WrongFormat},
        {"version 2", version2, Status::WrongFormat},
        {"0x prefix", "0xa5 0x01 " + image.substr(6), Status::WrongFormat},
        {"header only", "a5 01 01 ", Status::Corrupted},
        {"last page short", image.substr(0, image.size() - 3), Status::Corrupted},
        {"last value without separator", image.substr(0, image.size() - 1), Status::Corrupted},
        {"more pages than a file holds", manyPages, Status::Corrupted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseFlashImageText(c.text).status, c.status);
    }
}

TEST(FlashImageFile, ValuesBeyondTwoThousandAreNotRead) {
    DataPositions table = Table(1, 1, 1);
    TrimSet trim;
    std::string text = FormatFlashImageText(BuildFlashImage(table, trim).pages);
    // The image takes 5 x 53 = 265 values, so the text has 2265 and passes the limit of 2000. The
    // filler is not hex, yet the status stays Read, because the pages end before it.
    for (int i = 0; i < 2000; ++i)
        text += "zz ";
    const FlashImageFile file = ParseFlashImageText(text);
    EXPECT_EQ(file.status, FlashImageFile::Status::Read);
    EXPECT_EQ(file.pages.size(), 5U);
    EXPECT_TRUE(file.valuesDropped);
}

} // namespace
} // namespace tavrion
