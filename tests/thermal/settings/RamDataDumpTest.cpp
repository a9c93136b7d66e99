/*
 * Checks the RAM data dump at two levels: the text that one decoded reply becomes, and the run of
 * requests and the file that one press of the button gives. The page tests drive the virtual
 * instrument through the fixture, collect the packets sent while the dump runs and then read the
 * file back. A dump is written under a .part name and has its final name once its count of
 * requests has come round to 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "CyclerPageFixture.h"

namespace tavrion::testing {
namespace {

using ::testing::Each;
using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST(RamDataRecord, CountsThenTheBlocksDataBytesInHex) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> report;
        std::string record;
    };
    // The length byte is three more than the number of data bytes it covers: 6 gives the three
    // bytes 0A FF 00 and leaves out the 0x55 behind them, 4 gives one and 3 gives none.
    const Case cases[] = {
        {"length 6: data bytes 7 to 9", Reply(0x09, 0x01, {112, 3, 0x0A, 0xFF, 0x00, 0x55}, 6),
         "Total valid packet number is: 112 \r\nCurrent number is: 3 \r\n0A FF 00 \r\n"},
        // With precision 0 a zero prints no digits; "%1.d" still pads it to one blank.
        {"zero counts, length below 4", Reply(0x09, 0x01, {0, 0, 0x0A}, 3),
         "Total valid packet number is:  \r\nCurrent number is:   \r\n\r\n"},
        {"length 4: one data byte", Reply(0x09, 0x01, {1, 1, 0xC3, 0x01}, 4),
         "Total valid packet number is: 1 \r\nCurrent number is: 1 \r\nC3 \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RamDataRecord(Decoded(c.report)), c.record);
    }
}

TEST(RamDataRecord, ALengthBeyondTheReplyStopsAtItsLastByte) {
    const std::string record = RamDataRecord(Decoded(Reply(0x09, 0x01, {1, 1}, 0xFF)));
    // Finds the end of the second count line, so that only the hex line is measured: 57 bytes of
    // three characters each and the closing line break make 173.
    const std::size_t lines = record.find("\r\n", record.find("Current")) + 2;
    EXPECT_EQ(record.size() - lines, (64 - 7) * 3 + 2); // bytes 7 .. 63
}

int Records(const std::string& dump) {
    int records = 0;
    for (std::size_t at = dump.find("Total valid"); at != std::string::npos;
         at = dump.find("Total valid", at + 1))
        ++records;
    return records;
}

constexpr const char* RamDataRequest = "AA 09 02 01 00 00 00 00 00 00 00 00 00 00 00 0C 17 17";
constexpr const char* DumpFile = "RamData_2026-12-15_093005.txt";

TEST_F(CyclerPageTest, SaveTestDataDumps112BlocksIntoItsFile) {
    const auto sent = Sent([&] { page.DumpRamData(); });
    EXPECT_THAT(sent, SizeIs(RamDataDump::Blocks));
    EXPECT_THAT(sent, Each(RamDataRequest));
    EXPECT_EQ(page.RamDump.RequestCount(), 0);
    EXPECT_EQ(Records(FileText(DumpFile)), RamDataDump::Blocks);
    EXPECT_FALSE(std::filesystem::exists(std::string(DumpFile) + ".part"));
}

TEST_F(CyclerPageTest, ADumpWhoseReplyNeverCameStaysUnfinishedUntilTheNextPress) {
    instrument.DropNextReply();
    page.DumpRamData();
    EXPECT_EQ(page.RamDump.RequestCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(DumpFile));
    EXPECT_TRUE(std::filesystem::exists(std::string(DumpFile) + ".part"));

    ASSERT_TRUE(ports.Discover()); // the operator opens the device again
    // The count resumes at 1, so 111 requests bring it to 112 and round to 0. The lost reply is
    // not made up for, and the finished file holds 111 records.
    const auto sent = Sent([&] { page.DumpRamData(); });
    EXPECT_THAT(sent, SizeIs(RamDataDump::Blocks - 1)) << "the count went on where it stopped";
    EXPECT_EQ(page.RamDump.RequestCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(std::string(DumpFile) + ".part"));
    EXPECT_EQ(Records(FileText(DumpFile)), RamDataDump::Blocks - 1);
}

TEST_F(CyclerPageTest, ARamDataReplyNobodyAskedForIsNeitherRecordedNorAnswered) {
    const std::vector<std::string> before = Files();
    const auto sent = Sent([&] { Route({0x00, 0xFC, 0xFF, 0x09, 0x00, 0x01}); });
    EXPECT_THAT(sent, IsEmpty());
    EXPECT_EQ(Files(), before) << "no dump file";
    EXPECT_EQ(page.RamDump.RequestCount(), 0);

    // A dump the operator asks for afterwards is whole, with none of that reply in it.
    EXPECT_THAT(Sent([&] { page.DumpRamData(); }), SizeIs(RamDataDump::Blocks));
    EXPECT_EQ(Records(FileText(DumpFile)), RamDataDump::Blocks);
}

} // namespace
} // namespace tavrion::testing
