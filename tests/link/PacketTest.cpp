/*
 * Pins the exact bytes of the command packets, the parsing of typed hex text and the form of trace
 * lines. Each table entry pairs a builder with its expected text; the parameterised test runs the
 * builder on a new TxPacket and compares through Hex. The packets share one frame: 0xAA, command,
 * length, type, data, checksum and the trailer 17 17.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "link/Commands.h"
#include "link/PacketTrace.h"

namespace tavrion {
namespace {

using namespace commands;

// The packet's bytes up to the last non-zero one, as "AA 04 ..." text.
std::string Hex(const TxPacket& tx) {
    // Cutting the zeros at the end loses nothing of a framed packet, because its last bytes are 17
    // 17. A stray byte after the trailer would stay in the text and fail the comparison, and an
    // all-zero packet gives an empty text.
    std::size_t end = tx.Bytes.size();
    while (end > 0 && tx.Bytes[end - 1] == 0)
        --end;
    std::string text;
    for (std::size_t i = 0; i < end; ++i) {
        static const char* digits = "0123456789ABCDEF";
        text += (i ? " " : "");
        text += digits[tx.Bytes[i] >> 4];
        text += digits[tx.Bytes[i] & 0x0F];
    }
    return text;
}

// std::function lets plain builders and lambdas that fix extra arguments share one table.
struct PacketCase {
    const char* name;
    std::function<void(TxPacket&)> build;
    const char* bytes;
};

class PacketBytes : public ::testing::TestWithParam<PacketCase> {};

TEST_P(PacketBytes, MatchWhatTheInstrumentExpects) {
    TxPacket tx;
    GetParam().build(tx);
    EXPECT_EQ(Hex(tx), GetParam().bytes);
}

// The checksum is the low byte of the sum from the command through the data: 04 + 05 + 27 = 30 for
// VersionQuery, while LidTemperature sums to 0x132 and sends 32. Floats go low byte first, so
// 105.0 (0x42D20000) becomes 00 00 D2 42. The two clamped integration times show the limits: 20000
// is sent as 10000.0 (00 40 1C 46) and 0.25 as 1.0 (00 00 80 3F).
const PacketCase packetCases[] = {
    {"VersionQuery", FirmwareVersionQuery, "AA 04 05 27 00 00 00 00 30 17 17"},
    // Length byte 1 but laid out as 5: checksum at offset 8.
    {"LedRead", [](TxPacket& t) { LedRead(t, 0x21); }, "AA 04 01 21 00 00 00 00 26 17 17"},
    {"OvershootRead", [](TxPacket& t) { OvershootRead(t, 0x06); },
     "AA 14 01 06 00 00 00 00 1B 17 17"},
    {"RamDataRead", RamDataRead, "AA 09 02 01 00 00 00 00 00 00 00 00 00 00 00 0C 17 17"},
    // 0x10 + 0x05 + 0x00 + 0x02 = 0x17 would read as a trailer: sent as 0x18.
    {"StopChecksumAvoidsTrailer", CyclerStop, "AA 10 05 00 02 00 00 00 18 17 17"},
    {"DebugPacketNoData", [](TxPacket& t) { DebugPacket(t, "04", "05", ""); },
     "AA 04 01 05 0A 17 17"},
    {"DebugPacketWithData", [](TxPacket& t) { DebugPacket(t, "04", "05", "00"); },
     "AA 04 02 05 00 0B 17 17"},
    {"DebugPacketLowerCaseHex", [](TxPacket& t) { DebugPacket(t, "01", "0a", "ff"); },
     "AA 01 02 0A FF 0C 17 17"},
    {"RegisterWrite", [](TxPacket& t) { RegisterWrite(t, SensorRegister::Switch, 1); },
     "AA 01 02 07 01 0B 17 17"},
    {"IntegrationTimeClampedHigh", [](TxPacket& t) { IntegrationTime(t, 20000); },
     "AA 01 05 20 00 40 1C 46 C8 17 17"},
    {"IntegrationTimeClampedLow", [](TxPacket& t) { IntegrationTime(t, 0.25); },
     "AA 01 05 20 00 00 80 3F E5 17 17"},
    {"ChipSelection", [](TxPacket& t) { ChipSelection(t, 2); }, "AA 01 03 26 02 00 2C 17 17"},
    {"FlashErase", FlashErase, "AA 01 04 2D 00 01 E0 13 17 17"},
    {"CaptureRow", [](TxPacket& t) { Capture(t, 1, Row12, 5); },
     "AA 02 0C 11 05 00 00 00 00 00 00 00 00 00 00 24 17 17"},
    {"LidTemperature", [](TxPacket& t) { LidTemperature(t, 105.0F); },
     "AA 10 0C 01 01 00 00 D2 42 00 00 00 00 00 00 32 17 17"},
    {"CapturePointQuery", CapturePointQuery, "AA 15 05 01 00 00 00 00 1B 17 17"},
    {"LidAndPowerPoll", LidAndPowerPoll, "AA 17 01 01 19 17 17"},
    {"CyclingStageNoRamps",
     [](TxPacket& t) {
         // Each step takes six bytes: the temperature as a float, low byte first, then the time,
         // high byte first. So 95.0 and 15 give 00 00 BE 42 00 0F, and 300 gives 01 2C. The third
         // value is not sent when the last argument is false.
         const CycleStep steps[] = {{95.0F, 15, 0}, {60.0F, 300, 0}};
         CyclingStage(t, steps, false);
     },
     "AA 13 10 03 03 01 02 00 00 BE 42 00 0F 00 00 70 42 01 2C 1A 17 17"},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, PacketBytes, ::testing::ValuesIn(packetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlashPageWrite, FillsTheLongestPacket) {
    TxPacket tx;
    std::array<std::uint8_t, FlashPageDataSize> data{};
    data.fill(0x11);
    FlashPageWrite(tx, 9, 3, data, 0x5A);
    // 0x39 is 57: four bytes from the type to the 3, 52 data bytes and the closing 0x5A. With the
    // header, checksum and trailer the packet takes 63 of its 64 bytes.
    EXPECT_EQ(tx.Length(), 0x39);
    EXPECT_EQ(tx.Bytes[5], 9);
    EXPECT_EQ(tx.Bytes[6], 3);
    EXPECT_EQ(tx.Bytes[58], 0x11);
    EXPECT_EQ(tx.Bytes[59], 0x5A);
    // 01 + 39 + 2D + 00 + 09 + 03 + 52 x 11 + 5A = 0x441
    EXPECT_EQ(tx.Bytes[60], 0x41);
    EXPECT_EQ(tx.Bytes[61], 0x17);
    EXPECT_EQ(tx.Bytes[62], 0x17);
    EXPECT_EQ(tx.Bytes[63], 0);
}

TEST(HexText, MapsOddCharactersAsTheOperatorTypedThem) {
    // A blank counts 32 and any other character 16, the pair keeping its low byte;
    // an odd last digit is dropped.
    EXPECT_EQ(HexTextBytes("0aFF 1z3F"), (std::vector<std::uint8_t>{0x0A, 0xFF, 0x01, 0x03}));
    EXPECT_EQ(HexTextBytes("\x01\x02"),
              (std::vector<std::uint8_t>{0x10})); // 16 * 16 + 16, low byte
}

// The report id at index 0 is left out, so the pairs run from index 1 to 64. Each takes a blank
// and two digits, after the single direction character.
TEST(Trace, WritesDirectionAndSixtyFourHexPairs) {
    std::array<std::uint8_t, 65> report{};
    report[1] = 0xAA;
    report[64] = 0x0F;
    const std::string line = TraceLine('>', report);
    EXPECT_EQ(line.size(), 1 + 64 * 3);
    EXPECT_EQ(line.substr(0, 8), "> AA 00 ");
    EXPECT_EQ(line.substr(line.size() - 3), " 0F");
}

} // namespace
} // namespace tavrion
