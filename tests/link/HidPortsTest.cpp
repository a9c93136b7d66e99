/*
 * Checks how HidPorts finds the two boards, exchanges reports with the main board and gives up a
 * failed link. Tests add devices to the scripted backend by vendor and product, call Discover,
 * then write tx and read the reply, which the handler stores in routed. Discover has to come
 * first, and after a failed read it must be called again before anything more is written.
 */
#include <gtest/gtest.h>

#include "link/Commands.h"
#include "link/HidPorts.h"
#include "support/FakeToolkit.h"
#include "support/ScriptedBackend.h"

namespace tavrion {
namespace {

using testing::FakeToolkit;
using testing::ScriptedBackend;

class HidPortsTest : public ::testing::Test {
  protected:
    FakeToolkit toolkit;
    ScriptedBackend backend;
    HidPorts ports{backend, toolkit};
    // Holds copies of the reports, since the span given to the handler does not own its bytes.
    std::vector<std::vector<std::uint8_t>> routed;
    TxPacket tx;

    void SetUp() override {
        ports.SetReplyHandler(
            [this](std::span<const std::uint8_t> r) { routed.emplace_back(r.begin(), r.end()); });
        // Gives every test a real packet to send, beginning with 0xAA.
        commands::FirmwareVersionQuery(tx);
    }
};

// The first device matches neither board and is passed over. LinkIdle goes false with the write
// and true again once the reply has been read, so it marks whether an answer is still due.
TEST_F(HidPortsTest, FindsBothBoardsAndWritesOnlyToTheMainBoard) {
    backend.Add("other", 0x046D, 0xC077);
    backend.Add("imaging", GraHidVendor, GraHidProduct);
    backend.Add("main", TemHidVendor, TemHidProduct);
    backend.scripts["main"].replies.push_back(std::vector<std::uint8_t>(65, 0x42));
    ASSERT_TRUE(ports.Discover());
    EXPECT_TRUE(ports.GraHidFound && ports.TemHidFound && ports.HidConnected);
    EXPECT_EQ(ports.TemDetectionText, "Kymo8 HID Detected");

    ports.WriteTemHid(tx);
    EXPECT_FALSE(ports.LinkIdle);
    ports.ReadTemHid();
    EXPECT_TRUE(ports.LinkIdle);
    ASSERT_EQ(backend.scripts["main"].written.size(), 1U);
    const auto& report = backend.scripts["main"].written[0];
    // One report id byte followed by the 64 packet bytes, which puts the packet's 0xAA at index 1.
    EXPECT_EQ(report.size(), 65U);
    EXPECT_EQ(report[0], 0); // report id
    EXPECT_EQ(report[1], 0xAA);
    EXPECT_TRUE(backend.scripts["imaging"].written.empty());
    ASSERT_EQ(routed.size(), 1U);
}

TEST_F(HidPortsTest, StopsEnumeratingOnceBothBoardsAreFound) {
    backend.Add("imaging", GraHidVendor, GraHidProduct);
    backend.Add("main", TemHidVendor, TemHidProduct);
    backend.Add("second main", TemHidVendor, TemHidProduct);
    ports.Discover();
    // Three devices are present but two opens are enough: the second main board is left untouched.
    EXPECT_EQ(backend.opens, 2);
}

// Either board alone makes Discover succeed and sets HidConnected, but writes go to the main
// board. A connected link therefore doesn't prove that a write can work: here the first one fails
// and drops the link.
TEST_F(HidPortsTest, OnlyTheImagingBoardConnectsButWritesFail) {
    backend.Add("imaging", GraHidVendor, GraHidProduct);
    // Same vendor, other product: changes nothing.
    backend.Add("lookalike", GraHidVendor, 0x5740);
    EXPECT_TRUE(ports.Discover());
    EXPECT_TRUE(ports.HidConnected);
    EXPECT_TRUE(ports.GraHidFound);
    EXPECT_FALSE(ports.TemHidFound);
    EXPECT_EQ(ports.TemDetectionText, "Kymo8 HID Not Detected");
    EXPECT_EQ(ports.GraDetectionText, "Graphic HID Detected");

    ports.WriteTemHid(tx);
    EXPECT_EQ(ports.StatusText, "Can't write to temperature HID device");
    EXPECT_FALSE(ports.HidFound);
    EXPECT_FALSE(ports.HidConnected);
}

// Unlike the case with the imaging board alone, no connection was ever made, so the write and the
// read return without setting a status text.
TEST_F(HidPortsTest, NoDeviceLeavesTheLinkSilent) {
    backend.Add("keyboard", 0x046D, 0xC31C);
    EXPECT_FALSE(ports.Discover());
    EXPECT_FALSE(ports.HidConnected);
    EXPECT_EQ(ports.TemDetectionText, "Kymo8 HID Not Detected");
    EXPECT_EQ(ports.GraDetectionText, "Graphic HID Not Detected");
    ports.WriteTemHid(tx);
    ports.ReadTemHid();
    EXPECT_TRUE(ports.StatusText.empty());
    EXPECT_TRUE(routed.empty());
}

// No reply is queued in either case: the first read runs into the time-out, the second is made to
// fail outright. Both must leave the port closed, with different texts.
TEST_F(HidPortsTest, ReadFailuresCloseThePortUntilTheNextDiscovery) {
    struct Case {
        bool failRead;
        const char* status;
    };
    for (const Case c : {Case{false, "Temperature HID ReadFile timeout"},
                         Case{true, "Can't read from Temperature HID device"}}) {
        // A fresh backend drops the devices, replies and counts of the previous case. The ports
        // object refers to this same variable, so it sees the new content at its next Discover.
        backend = ScriptedBackend{};
        backend.Add("main", TemHidVendor, TemHidProduct);
        backend.scripts["main"].failReads = c.failRead;
        ASSERT_TRUE(ports.Discover());
        ports.WriteTemHid(tx);
        ports.ReadTemHid();
        EXPECT_EQ(ports.StatusText, c.status);
        EXPECT_FALSE(ports.HidConnected || ports.HidFound);
        // The answer never came, so the link still counts as busy; only the discovery further down
        // resets it.
        EXPECT_FALSE(ports.LinkIdle);

        ports.WriteTemHid(tx);
        EXPECT_EQ(backend.scripts["main"].written.size(), 1U) << "closed port must stay silent";

        // A fresh discovery reopens the board, and it counts as idle again.
        backend.scripts["main"].failReads = false;
        ASSERT_TRUE(ports.Discover());
        EXPECT_TRUE(ports.LinkIdle);
        ports.WriteTemHid(tx);
        // The write before the failure and the one after rediscovery make two; the one tried on
        // the closed port is not among them.
        EXPECT_EQ(backend.scripts["main"].written.size(), 2U);
    }
    EXPECT_TRUE(routed.empty());
}

// The board is added with a report length of 129 instead of 65. The warning appears once, and the
// reply still reaches the handler.
TEST_F(HidPortsTest, WarnsAboutOversizedReportsAndReadsOn) {
    backend.Add("main", TemHidVendor, TemHidProduct, 129);
    backend.scripts["main"].replies.push_back(std::vector<std::uint8_t>(129, 1));
    ports.Discover();
    ports.ReadTemHid();
    EXPECT_EQ(toolkit.ShownTexts(),
              std::vector<std::string>{"The length of received data is over 65"});
    EXPECT_EQ(routed.size(), 1U);
}

} // namespace
} // namespace tavrion
