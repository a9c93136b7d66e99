/*
 * Drives the simulated firmware with raw 64-byte packets and checks the replies byte by byte.
 * Bytes turns a hex trace into a packet, Receive returns the replies, and OnlyReply takes the
 * single one most tests expect. Hand-written packets pin down the framing rules, and packets from
 * the program's own command builders show that both sides agree on them. Packet tests use a fresh
 * Firmware for each case, so no state carries over; the last test works on the flash memory alone.
 */
#include "sim/Firmware.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "link/Commands.h"
#include "link/ReplyRouter.h"
#include "plate/DataPositions.h"
#include "sensor/FlashImage.h"
#include "sensor/TrimSet.h"
#include "sim/FirmwareError.h"
#include "sim/FlashMemory.h"
#include "support/UnreadablePaths.h"
#include "support/WorkingFolder.h"

namespace tavrion::sim {
namespace {

// Bytes written as a trace shows them: "AA 04 01 21 ..."; the rest of the 64 stay zero.
PacketBytes Bytes(const std::string& hex) {
    PacketBytes bytes{};
    std::istringstream in(hex);
    unsigned value = 0;
    // Extraction fails at the end of the text, which ends the loop. The at() call throws if a
    // trace is longer than a packet.
    for (std::size_t i = 0; in >> std::hex >> value; ++i)
        bytes.at(i) = static_cast<std::uint8_t>(value);
    return bytes;
}

// The count check does not stop the test, so an empty answer returns a zeroed packet instead of
// calling front() on an empty vector. The caller's own checks then fail too.
PacketBytes OnlyReply(Firmware& firmware, const PacketBytes& packet) {
    const auto replies = firmware.Receive(packet);
    EXPECT_EQ(replies.size(), 1u);
    return replies.empty() ? PacketBytes{} : replies.front();
}

struct FramingCase {
    const char* name;
    const char* packet;
    FirmwareError expected;
};

// The sum covers command, length, type and data: 10 + 05 + 03 + 03 gives 1B. A sum of 17 equals
// the trailer byte and is sent as 18. Length counts the type byte and the data, but some reads
// keep their checksum at a fixed later place: the LED read has length 1 and still carries 04 + 01
// + 21 = 26 after four zero bytes, so the short layout fails.
const FramingCase FramingCases[] = {
    {"well formed fan on", "AA 10 05 03 03 00 00 00 1B 17 17", FirmwareError::None},
    {"header not AA", "55 10 05 03 03 00 00 00 1B 17 17", FirmwareError::BadHeader},
    {"length zero", "AA 10 00 03 03 00 00 00 1B 17 17", FirmwareError::BadLength},
    {"length beyond flash write", "AA 10 3A 03 03 00 00 00 1B 17 17", FirmwareError::BadLength},
    {"checksum off by one", "AA 10 05 03 03 00 00 00 1C 17 17", FirmwareError::BadChecksum},
    {"sum 0x17 not sent as 0x18", "AA 10 05 00 02 00 00 00 17 17 17", FirmwareError::BadChecksum},
    {"sum 0x17 sent as 0x18", "AA 10 05 00 02 00 00 00 18 17 17", FirmwareError::None},
    {"first trailer byte", "AA 10 05 03 03 00 00 00 1B 00 17", FirmwareError::BadTrailer},
    {"second trailer byte", "AA 10 05 03 03 00 00 00 1B 17 00", FirmwareError::BadTrailer},
    {"LED read laid out long", "AA 04 01 21 00 00 00 00 26 17 17", FirmwareError::None},
    {"LED read laid out short", "AA 04 01 21 26 17 17", FirmwareError::BadChecksum},
    {"RAM data read laid out long", "AA 09 02 01 00 00 00 00 00 00 00 00 00 00 00 0C 17 17",
     FirmwareError::None},
    {"debug packet of an unknown type", "AA 04 01 05 0A 17 17", FirmwareError::None},
};

TEST(FirmwareTest, ChecksFramingAndEchoesCommandAndType) {
    for (const auto& c : FramingCases) {
        SCOPED_TRACE(c.name);
        Firmware firmware;
        const PacketBytes packet = Bytes(c.packet);
        const PacketBytes reply = OnlyReply(firmware, packet);
        EXPECT_EQ(reply[1], static_cast<std::uint8_t>(c.expected));
        EXPECT_EQ(reply[2], packet[1]);
        EXPECT_EQ(reply[4], packet[3]);
        // Rejected packets are recorded as well, so this holds for the error cases too.
        EXPECT_EQ(firmware.ReceivedPackets(), std::vector{packet});
    }
}

TEST(FirmwareTest, FramesAcknowledgementsAndErrorsLikePackets) {
    Firmware firmware;
    EXPECT_EQ(OnlyReply(firmware, Bytes("AA 10 05 03 03 00 00 00 1B 17 17")),
              Bytes("AA 00 10 01 03 14 17 17"));
    // The error code is part of the reply's sum: 03 + 10 + 01 + 03 gives 17, which goes out as 18
    // just as in a sent packet. The acknowledgement above adds up to 14 and needs no change.
    EXPECT_EQ(OnlyReply(firmware, Bytes("AA 10 05 03 03 00 00 00 1C 17 17")),
              Bytes("AA 03 10 01 03 18 17 17"));
}

TEST(FirmwareTest, AcceptsEveryPacketTheProgramBuilds) {
    const std::pair<const char*, std::function<void(TxPacket&)>> builders[] = {
        {"register write",
         [](TxPacket& tx) { commands::RegisterWrite(tx, commands::SensorRegister::Ipix, 7); }},
        {"integration time", [](TxPacket& tx) { commands::IntegrationTime(tx, 20.5); }},
        {"flash page write",
         [](TxPacket& tx) {
             const std::array<std::uint8_t, commands::FlashPageDataSize> data{1, 2, 3};
             commands::FlashPageWrite(tx, 12, 3, data, 0x5A);
         }},
        {"capture",
         [](TxPacket& tx) { commands::Capture(tx, 2, commands::Frame24, commands::WholeFrame); }},
        {"LED read", [](TxPacket& tx) { commands::LedRead(tx, 0x22); }},
        {"RAM data read", [](TxPacket& tx) { commands::RamDataRead(tx); }},
        {"overshoot read", [](TxPacket& tx) { commands::OvershootRead(tx, 0x06); }},
        {"cycler stop", [](TxPacket& tx) { commands::CyclerStop(tx); }},
        {"cycling stage",
         [](TxPacket& tx) {
             const commands::CycleStep steps[] = {{95, 15, 4}, {60, 30, 2.5f}, {72, 20, 3}};
             commands::CyclingStage(tx, steps, true);
         }},
        {"lid and power poll", [](TxPacket& tx) { commands::LidAndPowerPoll(tx); }},
        {"debug packet", [](TxPacket& tx) { commands::DebugPacket(tx, "04", "05", ""); }},
    };
    for (const auto& [name, build] : builders) {
        SCOPED_TRACE(name);
        Firmware firmware;
        TxPacket tx;
        build(tx);
        const auto replies = firmware.Receive(tx.Bytes); // a capture answers row by row
        // Must stop the test here, because front() below needs at least one reply.
        ASSERT_FALSE(replies.empty());
        const PacketBytes& reply = replies.front();
        EXPECT_EQ(reply[1], static_cast<std::uint8_t>(FirmwareError::None));
        EXPECT_EQ(reply[2], tx.Command());
        EXPECT_EQ(reply[4], tx.Type());
    }
}

TEST(FirmwareTest, AnswersTheVersionQueryForAllThreeBoards) {
    Firmware firmware;
    TxPacket tx;
    commands::FirmwareVersionQuery(tx);
    const PacketBytes reply = OnlyReply(firmware, tx.Bytes);
    // Each board sends two version bytes and then year, month and day in binary: 02 03 18 05 11
    // reads as 02.03 of 2024-05-17. Length 17 is 23 bytes, the type and 22 of data, and the
    // checksum E6 includes the zero padding's place but gains nothing from it.
    EXPECT_EQ(reply, Bytes("AA 00 04 17 27 10 02 03 18 05 11 00 01 08 17 0B 02 00 01 05 18 02 14"
                           " 00 00 00 00 E6 17 17"));

    ReplyBuffer decoded;
    decoded.Fill(reply);
    EXPECT_EQ(DecodeFirmwareVersion(decoded),
              "Main Board Version: 02.03 (2024-05-17);\r\n"
              "Temp Control Board Version : 01.08 (2023 - 11 - 02);\r\n"
              "Image Board Version : 01.05 (2024 - 02 - 20)");
}

// A flash file that cannot be read is a flash never kept: the factory programs it.
TEST(FlashFile, APathThatIsNoReadableFileGivesTheFactoryFlash) {
    testing::WorkingFolder folder;
    // Loads a flash from the given path and returns one decoded chip name, which is enough to tell
    // whose calibration it holds.
    const auto chipName = [](const std::filesystem::path& file) {
        FlashMemory flash;
        flash.UseFile(file, BuiltInFactoryCalibration());
        DataPositions table;
        TrimSet trim;
        DecodeFlashImage(flash.Pages(), table, trim);
        return trim.Chips[3].Name;
    };
    const std::string factory = chipName({});
    // With an empty factory name, the comparisons below could match without proving that anything
    // was programmed.
    ASSERT_FALSE(factory.empty());
    for (const auto& [kind, path] : testing::UnreadablePaths())
        EXPECT_EQ(chipName(path), factory) << kind;
}

} // namespace
} // namespace tavrion::sim
