/*
 * Exercises writing, verifying, reading and erasing the calibration in the instrument's flash, and
 * saving it to and loading it from an image file. A calibration is cut into pages of 52 data bytes
 * and a parity byte, data positions first and then four pages for each chip. Flash and image reads
 * fill the flash trim and flash positions, then point the current calibration at them, while the
 * main set stays as loaded. A small host stands in for the imager page, routes replies back to the
 * flash operations and records their calls in order. Many tests therefore reset the current
 * pointers or copy the flash set before the next read replaces it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/TextFormat.h"
#include "link/Commands.h"
#include "sensor/PageArrivals.h"
#include "sensor/SerialNumDlg.h"
#include "sensor/TrimFlash.h"
#include "support/InstrumentLink.h"
#include "support/UnreadablePaths.h"

namespace tavrion {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using testing::FakeToolkit;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The imager page as the flash operations see it: its reply handler hands flash pages on, and
// every call it gets from them is recorded.
class FlashHost : public ImagerTarget, public FlashPageHost {
  public:
    FlashHost(const ReplyRouter& router, const CalibrationState& calibration)
        : router_(router), calibration_(calibration) {}

    // Must be set before the first reply or pending query, since both go straight through it. It
    // is a pointer because host and flash operations each need the other.
    TrimFlash* flash = nullptr;
    double compensation95 = 0.0;
    double compensation55 = 0.0;
    // Kept in call order, because the order of the steps after a read is part of what is tested.
    std::vector<std::string> calls;

    CommandWorkArea& WorkArea() override { return work_; }
    // Passes on the router's latest reply, which is how each flash page reaches the operation
    // waiting for it.
    void OnImagerReply() override { flash->OnFlashReply(router_.Reply); }
    std::uint8_t ReadChannelMask() override { return 0x0F; }
    void ApplyGainAndIntegrationTimes() override {}
    float ScaleIntegrationTime(float factor, int) override { return factor; }
    void SetIntegrationTime(float, int) override {}
    bool LargeFrameSelected() const override { return false; }
    bool FlashReadPending() const override { return flash->FlashReadPending(); }
    // The flash operations never reach the configuration's settings.
    std::string IntTimeText(int) const override { return {}; }
    void SetIntTimeText(int, const std::string&) override {}
    bool LowGainChecked() const override { return false; }
    void CheckGainMode(bool) override {}
    void SetChannelMask(std::uint8_t) override {}
    void ShowChannelMask() override {}

    void ResetSensorParameters() override { calls.push_back("ResetSensorParameters"); }
    double Compensation95Celsius() const override { return compensation95; }
    double Compensation55Celsius() const override { return compensation55; }
    void ShowConfiguredChannels(int count) override {
        calls.push_back(Format("channels %d", count));
    }
    void ShowPositionFormats() override {
        // Read through the current pointer at the moment of the call, so the recorded numbers also
        // prove that the new positions were in force before the page was told.
        const DataPositions& shown = *calibration_.currentPositions;
        calls.push_back(Format("formats %d %d %d %d", shown.compensation95, shown.compensation55,
                               shown.wellformat, shown.channelFormat));
    }

  private:
    const ReplyRouter& router_;
    const CalibrationState& calibration_;
    CommandWorkArea work_{};
};

// A version 1 table: 16 wells of four cells in each of `channels` channels.
DataPositions Positions(int channels) {
    DataPositions table;
    table.version = 1;
    table.modelText = "TQ-0042";
    table.nchannels = static_cast<std::uint8_t>(channels);
    table.nwells = 16;
    table.wellformat = 1;
    table.channelFormat = 3;
    // Wells form a 4 by 4 grid with a pitch of 3, each a 2 by 2 block of cells. Odd channels are
    // shifted by one in the second coordinate, so neighbouring channels differ. Well 5, cell 3 of
    // channel 1 gives 5/4*3 + 3/2 = 4 and 5%4*3 + 3%2 + 1 = 5.
    for (std::size_t c = 0; c < static_cast<std::size_t>(channels); ++c)
        for (std::uint8_t w = 0; w < 16; ++w)
            for (std::uint8_t k = 0; k < 4; ++k)
                table.cells[c][w].push_back({static_cast<std::uint8_t>(w / 4 * 3 + k / 2),
                                             static_cast<std::uint8_t>(w % 4 * 3 + k % 2 + c % 2)});
    return table;
}

// The program's link and the imager page's flash buttons over the virtual instrument, in a
// working folder with the installed calibration files.
class TrimFlashTest : public ::testing::Test, public testing::InstrumentLink {
  protected:
    // The members are already built when the body runs, so the host can be given its flash
    // operations before it is connected and replies can arrive.
    TrimFlashTest() : InstrumentLink(testing::WorkingFolder::Contents::InstalledAssets) {
        host.flash = &flash;
        Connect(host);
        calibration.currentTrim = &calibration.mainTrim;
        // Loading only reads the file; parsing then fills the chip slots that the writes and
        // comparisons use.
        calibration.mainTrim.LoadTrimFile("Trim/trim.dat");
        calibration.mainTrim.ParseTrimBlocks(0);
    }

    std::vector<std::string> Shown() const { return toolkit.ShownTexts(); }

    // Declared before flash, whose constructor receives it.
    FlashHost host{router, calibration};
    TrimFlash flash{context, calibration, main, host};
};

// The leading bytes of a packet, for comparing the meaningful part without its padding. The count
// must not exceed the packet's size.
std::vector<std::uint8_t> Head(const PacketBytes& packet, std::size_t count) {
    return {packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(count)};
}

// The sum keeps its low byte only: for the erase 01+04+2D+00+01+E0 is 113, sent as 13. Everything
// after the closing 17 17 must be zero, so no bytes of an earlier packet may be left in the
// buffer.
TEST_F(TrimFlashTest, EraseAndReadRequestsGoOutExactly) {
    const struct {
        const char* name;
        std::function<void(TrimFlash&)> press;
        std::vector<std::uint8_t> packet;
    } cases[] = {
        {"erase",
         &TrimFlash::EraseFlash,
         {0xAA, 0x01, 0x04, 0x2D, 0x00, 0x01, 0xE0, 0x13, 0x17, 0x17}},
        {"read", &TrimFlash::OnReadFlash, {0xAA, 0x04, 0x02, 0x2D, 0x00, 0x33, 0x17, 0x17}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.press(flash);
        // The newest packet is the one just caused; connecting or earlier cases may have sent
        // others.
        const PacketBytes& sent = instrument.ReceivedPackets().back();
        EXPECT_EQ(Head(sent, c.packet.size()), c.packet);
        EXPECT_TRUE(std::all_of(sent.begin() + static_cast<std::ptrdiff_t>(c.packet.size()),
                                sent.end(), [](std::uint8_t b) { return b == 0; }));
    }
    EXPECT_EQ(Shown().front(), "Flash Erased");
}

TEST_F(TrimFlashTest, WithoutTheInstrumentNothingIsSent) {
    instrument.Unplug();
    // Unplugging alone is not enough: the program learns of it by looking for its ports again.
    ports.Discover();
    const struct {
        const char* name;
        std::function<void(TrimFlash&)> press;
        const char* message;
    } cases[] = {
        {"erase", &TrimFlash::EraseFlash, "Kymo8 Device Not Attached"},
        {"write", &TrimFlash::WriteFlash, "KVT88 Device Not Attached"},
        {"verify", &TrimFlash::VerifyFlash, "KVT88 Device Not Attached"},
        {"read", &TrimFlash::OnReadFlash, "KVT88 Device Not Attached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each press must show exactly one message, so those of the case before are dropped.
        toolkit.shown.clear();
        c.press(flash);
        EXPECT_THAT(Shown(), ElementsAre(c.message));
    }
    EXPECT_THAT(instrument.ReceivedPackets(), IsEmpty());
    EXPECT_EQ(calibration.currentTrim, &calibration.mainTrim);
}

// A full round trip with a three-channel table. It covers the messages, the page log, the values
// that come back and the order in which the page is updated.
TEST_F(TrimFlashTest, WrittenFlashVerifiesAndReadsBackAsTheCurrentCalibration) {
    calibration.mainPositions = Positions(3);
    host.compensation95 = -2.0;
    host.compensation55 = 2.0; // wraps to -128 as well
    // The erase comes first, so what is read back can only be what this test wrote. A blank flash
    // also carries no other instrument's identity, and the write goes ahead without a question.
    flash.EraseFlash();
    flash.WriteFlash();
    flash.VerifyFlash();
    flash.OnReadFlash();

    EXPECT_THAT(Shown(), ElementsAre("Flash Erased", "Flash program success!",
                                     "Flash verify success!", "Flash read success!\nTQ-0042"));
    const auto& debug = main.debugLog;
    ASSERT_GE(debug.size(), 4U);
    // The log holds two entries for each page, its number and then its bytes, so entry 1 is the
    // content of page 0. It starts with the marker a5, version 01 and the count of position pages,
    // 10 or 0a.
    EXPECT_EQ(debug[0], "eeprom write data: 0");
    EXPECT_THAT(debug[1], ::testing::StartsWith("a5010"));
    // 52 data bytes in two hex digits each, then two digits of parity and the three characters of
    // (P).
    EXPECT_EQ(debug[1].size(), 52U * 2 + 5);
    EXPECT_THAT(debug[1], EndsWith("(P)"));
    // 44 + 48 wells x 9 bytes: 10 position pages, then 4 for each of 3 chips.
    EXPECT_THAT(debug, Contains("eeprom write data: 21"));
    EXPECT_THAT(debug, Contains("eeprom read data: 21"));
    EXPECT_THAT(debug.back(), EndsWith("(P) Parity OK."));

    // Both pointers must have moved to the flash set. Otherwise the comparisons below would look
    // at data that is not in use.
    ASSERT_EQ(calibration.currentTrim, &calibration.flashTrim);
    ASSERT_EQ(calibration.currentPositions, &calibration.flashPositions);
    for (std::size_t c = 0; c < 3; ++c) {
        const TrimChip& written = calibration.mainTrim.Chips[c];
        const TrimChip& read = calibration.flashTrim.Chips[c];
        EXPECT_EQ(read.Version, 3);
        // The flash stores these coefficients in 16 bits, so a larger value comes back as the
        // nearest limit: 40000 would read as 32767.
        for (std::size_t r = 0; r < TrimColumns; ++r)
            for (std::size_t k = 0; k < KbCoefficients; ++k)
                EXPECT_EQ(read.KbInt[r][k], std::clamp(written.KbInt[r][k], -32768, 32767));
        EXPECT_EQ(read.FpnHgInt, written.FpnHgInt);
        EXPECT_EQ(read.Rampgen, written.Rampgen);
    }
    EXPECT_EQ(calibration.flashTrim.Chips[3].Version, 0); // a three-channel instrument
    EXPECT_EQ(calibration.flashPositions.cells, calibration.mainPositions.cells);
    EXPECT_EQ(calibration.flashPositions.compensation55, -128);
    // The chips are reset with the new trim first, then the page is told the channel count, and
    // last the formats, which already show the flash's values.
    EXPECT_THAT(host.calls,
                ElementsAre("ResetSensorParameters", "channels 3", "formats -128 -128 1 3"));
}

TEST_F(TrimFlashTest, VerifyAfterAReadUsesTheIntegerFormRead) {
    // A fresh virtual instrument holds the factory calibration of the working folder.
    EXPECT_EQ(flash.ReadTrimFromFlash(), "T-24-117");
    EXPECT_THAT(Shown(), IsEmpty());
    TrimChip& chip = calibration.flashTrim.Chips[0];
    // The floating-point value is changed and its integer form is not, so the first verify must
    // still succeed.
    chip.Kb[0][0] = 0.25; // would change the flash, were the integer form derived again
    flash.VerifyFlash();
    // Flipping the lowest bit of the integer form is the smallest possible difference, and it must
    // count as one error.
    chip.KbInt[0][0] ^= 1;
    flash.VerifyFlash();
    EXPECT_THAT(Shown(), ElementsAre("Flash verify success!", "Flash verify failed. err count: 1"));
}

TEST_F(TrimFlashTest, ABadPageParityIsShownAndTheDataUsedAllTheSame) {
    // Parity is reported page by page and does not stop the read: all chips are still filled and
    // the flash trim becomes current.
    instrument.Flash().SetBadParityPage(2);
    EXPECT_EQ(flash.ReadTrimFromFlash(), "T-24-117");
    EXPECT_THAT(Shown(), ElementsAre("Packet parity error!"));
    const auto fail = std::find(main.debugLog.begin(), main.debugLog.end(), "eeprom read data: 2");
    ASSERT_NE(fail, main.debugLog.end());
    // The page's bytes are logged right after its number, and that entry carries the parity
    // verdict.
    EXPECT_THAT(*std::next(fail), EndsWith(" Parity fail"));
    EXPECT_EQ(calibration.currentTrim, &calibration.flashTrim);
    EXPECT_EQ(calibration.flashTrim.Chips[3].Version, 3);
}

// All replies of the virtual instrument to a read of its flash.
std::vector<std::array<std::uint8_t, 65>> ReadAllPages(sim::VirtualInstrument& instrument) {
    // Opens the main board directly, past the program's own link, so the raw replies can be
    // inspected without any of the parsing under test.
    const auto board = instrument.Open(std::string(sim::VirtualInstrument::MainBoardPath));
    TxPacket request;
    commands::FlashRead(request);
    std::array<std::uint8_t, 65> report{};
    // Byte 0 of a report is the report id and stays zero, which moves the packet up by one.
    std::copy(request.Bytes.begin(), request.Bytes.end(), report.begin() + 1);
    board->Write(report);
    std::vector<std::array<std::uint8_t, 65>> replies;
    // The number of replies is not known beforehand. The loop ends with the first read that brings
    // nothing within its timeout.
    while (board->Read(report, 10) == HidReadResult::Completed)
        replies.push_back(report);
    return replies;
}

TEST_F(TrimFlashTest, TheInstrumentKeepsItsFlashAcrossStarts) {
    calibration.mainPositions = Positions(4);
    flash.WriteFlash();
    // A second instrument over the same working folder stands for the restart, and it must find
    // what the first one stored there.
    sim::VirtualInstrument restarted{toolkit};
    const auto replies = ReadAllPages(restarted);
    // 44 + 64 x 9 = 620 bytes need 12 pages of 52, and the four chips add 4 pages each, 28 in all.
    ASSERT_EQ(replies.size(), 12U + 16U); // 44 + 64 wells x 9 bytes in 12 pages, 4 chips
    for (std::size_t i = 0; i < replies.size(); ++i) {
        const auto& r = replies[i]; // report id, then the reply bytes
        // Bytes 1 to 8 are the reply's header. The last two are the total page count, here 28, and
        // the index of this page, which must rise by one with each reply.
        EXPECT_EQ(std::vector<std::uint8_t>(r.begin() + 1, r.begin() + 9),
                  (std::vector<std::uint8_t>{0xAA, 0, 0x04, 0x39, 0x2D, 0, 28,
                                             static_cast<std::uint8_t>(i)}));
        // The 52 data bytes fill report bytes 9 to 60, so the parity follows at 61.
        const auto data = std::span(r).subspan(9, FlashPageDataSize);
        EXPECT_EQ(r[61], PageParity(data.first<FlashPageDataSize>()));
    }
    // Report byte 12 is page byte 3: the model text comes right after the marker, the version and
    // the page count.
    EXPECT_EQ(std::string(replies[0].begin() + 12, replies[0].begin() + 19), "TQ-0042");
}

TEST_F(TrimFlashTest, AnErasedFlashAnswersWithOneBlankPage) {
    flash.EraseFlash();
    sim::VirtualInstrument restarted{toolkit};
    const auto replies = ReadAllPages(restarted);
    ASSERT_EQ(replies.size(), 1U);
    EXPECT_EQ(replies[0][7], 1); // total page count
    EXPECT_EQ(replies[0][8], 0); // page index
    // Bytes 9 to 61 cover the data and the parity, so even the parity byte is blank. A read of an
    // erased flash therefore reports a parity error.
    EXPECT_TRUE(std::all_of(replies[0].begin() + 9, replies[0].begin() + 62,
                            [](std::uint8_t b) { return b == 0xFF; }));
}

// A read may replace the calibration only when it is complete and holds data. First the replies
// stop after 5 of 28 pages, then a complete reply carries nothing but a blank page. In both cases
// the pointers and the values in force must survive.
TEST_F(TrimFlashTest, AReadThatFallsShortKeepsTheCalibrationInForce) {
    calibration.currentPositions = &calibration.mainPositions;
    instrument.Flash().SetPagesAnswered(5);
    flash.OnReadFlash();
    EXPECT_EQ(ports.StatusText, "Temperature HID ReadFile timeout");
    EXPECT_EQ(calibration.currentTrim, &calibration.mainTrim);
    EXPECT_EQ(calibration.currentPositions, &calibration.mainPositions);
    EXPECT_THAT(host.calls, IsEmpty());
    EXPECT_THAT(main.debugLog.back(), HasSubstr("5 of 28 pages arrived"));

    // A good read, then one of an erased flash: what the good one read stays in force.
    instrument.Flash().SetPagesAnswered(std::nullopt);
    // The timeout cost the program its link, so it has to find the instrument again before the
    // next read.
    ports.Discover();
    ASSERT_EQ(flash.ReadTrimFromFlash(), "T-24-117");
    // Copies, not references: the erased read works on these same objects, and comparing them with
    // themselves would prove nothing.
    const DataPositions positions = calibration.flashPositions;
    const TrimChip chip = calibration.flashTrim.Chips[3];
    flash.EraseFlash();
    toolkit.shown.clear();
    flash.OnReadFlash();
    // The parity message stands alone, with no success message after it.
    EXPECT_THAT(Shown(), ElementsAre("Packet parity error!"));
    EXPECT_THAT(main.debugLog.back(), HasSubstr("kept"));
    // The pointer already named the flash set before this read, so only the value comparisons
    // below show that its contents were kept.
    EXPECT_EQ(calibration.currentTrim, &calibration.flashTrim);
    EXPECT_EQ(calibration.flashPositions.cells, positions.cells);
    EXPECT_EQ(calibration.flashPositions.nchannels, 4);
    EXPECT_EQ(calibration.flashTrim.Chips[3].KbInt, chip.KbInt);
    EXPECT_EQ(calibration.flashTrim.Chips[3].Name, chip.Name);
}

// The tally counts different page indexes, not replies: pages 0, 0 and 2 of 3 make two, so a
// repeated page cannot hide a lost one. Replies must agree on the total, and each index must lie
// below it, which makes page 0 of 0 invalid too. An empty result means the set is complete.
TEST(FlashPageArrivals, EveryAnnouncedPageMustComeOnce) {
    const struct {
        const char* name;
        std::vector<std::pair<int, std::size_t>> replies; // total, index
        std::optional<std::string> shortfall;
    } cases[] = {
        {"all", {{3, 0}, {3, 1}, {3, 2}}, std::nullopt},
        {"none", {}, "no page arrived"},
        {"one lost", {{3, 0}, {3, 2}}, "2 of 3 pages arrived"},
        {"one twice", {{3, 0}, {3, 0}, {3, 2}}, "2 of 3 pages arrived"},
        {"totals differ", {{3, 0}, {4, 1}, {3, 2}}, "the replies announce different page counts"},
        {"beyond the total", {{2, 0}, {2, 5}}, "a reply carries page 5 of 2"},
        {"no pages", {{0, 0}}, "a reply carries page 0 of 0"},
    };
    for (const auto& c : cases) {
        // A new tally for each case, since it accumulates what it is given.
        PageArrivals arrivals;
        for (const auto& [total, index] : c.replies)
            arrivals.Record(total, index);
        EXPECT_EQ(arrivals.Shortfall(), c.shortfall) << c.name;
    }
}

// Adds an image file in the working folder, with helpers to save one through the program and to
// write one value by value, so that single bytes can be altered.
class FlashImageFileTest : public TrimFlashTest {
  protected:
    // Saves the image of a two-channel table to a file and returns its values.
    std::vector<std::string> SaveImage() {
        calibration.mainPositions = Positions(2);
        // The identification becomes part of the file name offered for saving.
        calibration.SystemIdText = "TQ-0042";
        toolkit.chosenFiles = {path};
        flash.SaveFlashImage();
        std::ifstream file(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        // The image is one long line. A line break would also upset the fixed step of three
        // characters used below.
        EXPECT_EQ(text.find('\n'), std::string::npos);
        std::vector<std::string> values;
        // Each value is two hex digits and a space. The bound asks for the space too, so a last
        // value without one would not be counted.
        for (std::size_t at = 0; at + 3 <= text.size(); at += 3)
            values.push_back(text.substr(at, 2));
        return values;
    }

    void WriteImage(const std::vector<std::string>& values) {
        // Truncates, so nothing of a longer image saved earlier remains behind the new values. The
        // separators match those of a saved image.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        for (const auto& value : values)
            file << value << ' ';
    }

    // The folder comes from a base class and therefore exists before this member is set.
    std::string path = (folder.Path() / "image.txt").string();
};

TEST_F(FlashImageFileTest, SavesEveryPageWithItsParity) {
    const auto values = SaveImage();
    ASSERT_EQ(toolkit.fileRequests.size(), 1U);
    const FileChooserRequest& request = toolkit.fileRequests[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultName, "fimg_TQ-0042");
    EXPECT_EQ(request.defaultExtension, ".txt");
    EXPECT_EQ(request.filter, "Text(*.txt)|*.txt|Word doc(*.doc)|*.doc|All Files(*.*)|*.*||");
    // 332 bytes of positions fill 7 pages and two chips add 8. Each page has 52 data values and
    // its parity, so the file holds 15 x 53 = 795 values.
    ASSERT_EQ(values.size(), (7U + 8U) * 53U); // 44 + 32 wells x 9 bytes in 7 pages, 2 chips
    EXPECT_THAT(std::vector<std::string>(values.begin(), values.begin() + 3),
                ElementsAre("a5", "01", "07"));
    EXPECT_TRUE(Shown().empty());
}

// A backup must restore the flash whatever form its data positions have: the old form
// (version 0), the marked one (1) and marked ones of later versions.
TEST_F(FlashImageFileTest, ASavedBackupRestoresTheFlashOfEveryForm) {
    // The versions share one fixture, so each turn must restore what the one before changed.
    for (const std::uint8_t version : {0, 1, 2}) {
        SCOPED_TRACE(version);
        calibration.mainPositions = Positions(2);
        calibration.mainPositions.version = version;
        // Version 0 begins its image with the model letter in place of the marker, so these fields
        // are needed besides the model text.
        calibration.mainPositions.model = 'T';
        calibration.mainPositions.sn1 = 24;
        calibration.mainPositions.sn2 = 117;
        // The previous turn ended with a flash read, which moved both pointers to the flash set.
        // They go back so that this turn's table is the one written.
        calibration.currentPositions = &calibration.mainPositions;
        calibration.currentTrim = &calibration.mainTrim;
        flash.WriteFlash();
        EXPECT_EQ(instrument.Flash().Pages().Page(0)[0], version == 0 ? 'T' : PositionImageMarker)
            << "the flash is written in the table's own form";
        const auto identification = flash.ReadTrimFromFlash();
        // Copied now, because loading the image and reading the flash again both overwrite the
        // flash set.
        const DataPositions backedUp = calibration.flashPositions;
        const TrimSet trim = calibration.flashTrim;
        toolkit.chosenFiles = {path};
        flash.SaveFlashImage();

        // With the flash blank, whatever is read at the end must have travelled through the file.
        flash.EraseFlash();
        toolkit.shown.clear();
        toolkit.chosenFiles = {path};
        flash.ReadFlashImage();
        EXPECT_EQ(calibration.SystemIdText, identification);
        flash.WriteFlash();
        flash.VerifyFlash();
        EXPECT_THAT(Shown(), ElementsAre("Flash image read success", "Flash program success!",
                                         "Flash verify success!"));
        EXPECT_EQ(flash.ReadTrimFromFlash(), identification);
        EXPECT_EQ(calibration.flashPositions.cells, backedUp.cells);
        EXPECT_EQ(calibration.flashPositions.nwells, 16);
        for (std::size_t c = 0; c < 2; ++c)
            EXPECT_EQ(calibration.flashTrim.Chips[c].KbInt, trim.Chips[c].KbInt);
    }
    // The backup uses the marked form even when the table does not, and that conversion must not
    // touch the table being used.
    EXPECT_EQ(calibration.mainPositions.version, 2) << "saving leaves the table in force as is";
}

// Bad parity in an image is treated as it is in the flash: the page is named and the overall
// message is a failure, yet trim, positions and identification are installed.
TEST_F(FlashImageFileTest, ABadParityFailsTheReadButStillInstallsTheImage) {
    auto values = SaveImage();
    toolkit.shown.clear();
    // Page 3 starts at value 3 x 53, and its parity is the last of its 53 values. Adding one, kept
    // to a byte, is certain to make it wrong.
    std::string& parity = values[3 * 53 + 52];
    parity = Format("%02x", (std::stoi(parity, nullptr, 16) + 1) & 0xFF);
    WriteImage(values);
    std::string information;
    flash.ShowInformation = [&](const std::string& text) { information = text; };
    // The test time is put into the information text as it stands, so it must be set before the
    // image is read.
    calibration.TestTimeText = "2026-12-15_09:30:05";
    toolkit.chosenFiles = {path};
    flash.ReadFlashImage();

    EXPECT_EQ(toolkit.fileRequests.back().filter,
              "Text File(*.txt)|*.txt|Data File(*.dat)|*.dat||");
    EXPECT_THAT(Shown(), ElementsAre("Packet parity error!", "Flash image read failure"));
    EXPECT_THAT(main.debugLog, Contains("flash image read data: 3"));
    EXPECT_EQ(calibration.currentTrim, &calibration.flashTrim);
    EXPECT_EQ(calibration.flashTrim.Chips[1].Version, 3);
    EXPECT_EQ(calibration.flashTrim.Chips[1].Name, "B2307");
    EXPECT_EQ(calibration.flashPositions.cells[1], calibration.mainPositions.cells[1]);
    EXPECT_EQ(calibration.SystemIdText, "TQ-0042");
    // Wells, channels and well format of the image just installed: 16 wells in 2 channels.
    EXPECT_EQ(calibration.WellsChannelsText, "16-2-well_format(1)");
    EXPECT_EQ(information, "System ID: TQ-0042\r\nTest Time: 2026-12-15_09:30:05\r\n"
                           "Num of Wells and Channels: 16-2-well_format(1)");
    // The compensations are zero because the host's were never set; the order of the calls is that
    // of a flash read.
    EXPECT_THAT(host.calls, ElementsAre("ResetSensorParameters", "channels 2", "formats 0 0 1 3"));
}

TEST_F(FlashImageFileTest, AFileThatIsNoImageInstallsNothing) {
    const struct {
        // The two files fail at different points. The first is refused for its second value,
        // version 02. The second has an acceptable start but ends long before its pages do, which
        // gives the other message.
        const char* name;
        std::vector<std::string> values;
        const char* message;
    } cases[] = {
        {"version 2", {"a5", "02", "01"}, "Wrong format or unsupported version- flash image file"},
        {"pages missing", {"a5", "01", "01"}, "File corrupted- flash image file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit.shown.clear();
        WriteImage(c.values);
        // A file choice serves one request and is set again each time. That is why the last call,
        // made without one, counts as cancelled.
        toolkit.chosenFiles = {path};
        flash.ReadFlashImage();
        EXPECT_THAT(Shown(), ElementsAre(c.message));
    }
    flash.ReadFlashImage(); // cancelled
    EXPECT_EQ(calibration.currentTrim, &calibration.mainTrim);
    // Not one page was logged, so both files were refused before any page was taken.
    EXPECT_THAT(main.debugLog, IsEmpty());
}

TEST_F(FlashImageFileTest, APathThatIsNoReadableFileIsNamedAndInstallsNothing) {
    // Each kind of path must give exactly one message, and it has to name the path so that the
    // operator can tell which choice was wrong.
    for (const auto& [kind, unreadable] : testing::UnreadablePaths()) {
        SCOPED_TRACE(kind);
        toolkit.shown.clear();
        toolkit.chosenFiles = {unreadable.string()};
        flash.ReadFlashImage();
        ASSERT_EQ(Shown().size(), 1U);
        EXPECT_THAT(Shown()[0], HasSubstr("flash image file " + unreadable.string() + " "));
    }
    // Only the first megabyte of a long file is read: no image.
    toolkit.shown.clear();
    toolkit.chosenFiles = {testing::OversizeFile().string()};
    flash.ReadFlashImage();
    EXPECT_THAT(Shown(), ElementsAre("Wrong format or unsupported version- flash image file"));
    EXPECT_EQ(calibration.currentTrim, &calibration.mainTrim);
}

// Keeps what the flash operations tell their recorder.
struct RecordedFlash : FlashRecorder {
    void FlashOperated(const FlashOperationResult& result, const LocalTime&) override {
        results.push_back(result);
    }
    std::vector<FlashOperationResult> results;
};

// Writing another instrument's calibration gives this instrument that identity: only when the
// operator agrees, and the write is kept under the instrument written.
TEST_F(TrimFlashTest, AnotherInstrumentsCalibrationIsWrittenOnlyWhenTheOperatorAgrees) {
    RecordedFlash recorded;
    // The recorder is held by address and must live as long as flash operations may report to it.
    flash.SetRecorder(&recorded);
    calibration.mainPositions = Positions(4); // of TQ-0042; the flash holds T-24-117
    calibration.currentPositions = &calibration.mainPositions;
    calibration.currentTrim = &calibration.mainTrim;
    calibration.SystemIdText = "TQ-0042";
    // The generation tells whether the flash was written at all, even if the same bytes had been
    // stored again.
    const auto generation = instrument.Flash().Generation();

    toolkit.answers = {MessageAnswer::No};
    flash.WriteFlash();
    EXPECT_TRUE(flash.WriteDeclined());
    EXPECT_THAT(toolkit.asked, ElementsAre(Question::WriteOtherInstrumentImage));
    // The question must name both instruments, the one whose calibration would be written and the
    // one the flash belongs to.
    ASSERT_THAT(Shown(),
                ElementsAre(::testing::AllOf(HasSubstr("TQ-0042"), HasSubstr("T-24-117"))));
    EXPECT_EQ(instrument.Flash().Generation(), generation) << "nothing was written";
    // A declined write is not an operation, so nothing is recorded.
    EXPECT_THAT(recorded.results, IsEmpty());

    toolkit.answers = {MessageAnswer::Yes};
    flash.WriteFlash();
    EXPECT_FALSE(flash.WriteDeclined());
    EXPECT_EQ(Shown().back(), "Flash program success!");
    ASSERT_EQ(recorded.results.size(), 1U);
    // The identity the flash had before the write is recorded, not the one it receives.
    EXPECT_EQ(recorded.results[0].systemId, "T-24-117");

    flash.WriteFlash(); // now this instrument's own calibration
    flash.VerifyFlash();
    // Still two questions, the declined and the accepted one: the flash now carries TQ-0042
    // itself, so the last write needs no consent.
    EXPECT_EQ(toolkit.asked.size(), 2U);
    EXPECT_EQ(recorded.results.back().systemId, "TQ-0042");
}

// The identity comes from reading the flash: a read that loses the link writes nothing.
TEST_F(TrimFlashTest, AWriteWhoseFirstReadLosesTheLinkWritesNothing) {
    calibration.mainPositions = Positions(4);
    calibration.currentPositions = &calibration.mainPositions;
    // Five pages are too few for the read that precedes a write, and without it the flash's
    // identity is unknown. The operator is therefore not asked, and the write stops with the
    // message for a lost device.
    instrument.Flash().SetPagesAnswered(5);
    const auto generation = instrument.Flash().Generation();
    flash.WriteFlash();
    EXPECT_THAT(Shown(), ElementsAre("KVT88 Device Not Attached"));
    EXPECT_THAT(toolkit.asked, IsEmpty());
    EXPECT_EQ(instrument.Flash().Generation(), generation);
}

// A flash holding its data positions in the old form verifies against its backup, which holds
// them in the marked form: the verify judges identity, cells and trim, and says that only the
// form differs.
TEST_F(FlashImageFileTest, AFreshBackupVerifiesAgainstAFlashOfAnotherForm) {
    ASSERT_EQ(flash.ReadTrimFromFlash(), "T-24-117");
    // The test depends on the fresh flash holding the old form. With a marked one there would be
    // no difference in form to report.
    ASSERT_EQ(calibration.flashPositions.version, 0);
    toolkit.chosenFiles = {path};
    flash.SaveFlashImage();
    toolkit.chosenFiles = {path};
    // Loading the backup puts the marked form into the flash set, and the verify then compares
    // that set with the instrument.
    flash.ReadFlashImage();
    flash.VerifyFlash();
    EXPECT_THAT(Shown(), ElementsAre("Flash image read success",
                                     "Flash verify success! Only the form differs: the flash "
                                     "holds the data positions as version 0, the image as "
                                     "version 1; writing the image puts its form into the "
                                     "flash."));

    // One change for each thing the verify judges, each as small as possible. None may be excused
    // as a mere difference in form.
    const struct {
        const char* name;
        std::function<void(CalibrationState&)> change;
    } changes[] = {
        {"identity", [](CalibrationState& c) { c.flashPositions.modelText = "T-24-118"; }},
        {"cell", [](CalibrationState& c) { c.flashPositions.cells[1][3][0].column ^= 1; }},
        {"trim", [](CalibrationState& c) { c.flashTrim.Chips[2].KbInt[5][1] ^= 1; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        toolkit.chosenFiles = {path};
        // Reading the image again undoes the change of the previous case, so each failure has a
        // single cause.
        flash.ReadFlashImage();
        c.change(calibration);
        flash.VerifyFlash();
        EXPECT_THAT(Shown().back(), ::testing::StartsWith("Flash verify failed. err count: "));
    }
}

TEST_F(TrimFlashTest, SerialNumberReplacesTheModelTextOnlyOnOk) {
    calibration.mainPositions.modelText = "TQ-0042";
    std::string offered;
    // Cancel comes first: the second dialog is then offered the old number, which proves that the
    // typed one was discarded.
    for (const bool ok : {false, true}) {
        toolkit.onModal = [&](DialogLogic& dialog) {
            // A cast to a reference throws if another dialog is opened, so the wrong dialog cannot
            // pass unnoticed.
            auto& serial = dynamic_cast<SerialNumDlg&>(dialog);
            offered = serial.SerialNumber;
            // Typed in both turns; only the returned value, OK or cancel, decides whether it is
            // taken over.
            serial.SerialNumber = "TQ-0043";
            return ok;
        };
        flash.EditModelText();
        EXPECT_EQ(offered, "TQ-0042");
    }
    EXPECT_EQ(calibration.mainPositions.modelText, "TQ-0043");
    EXPECT_THAT(toolkit.modalTemplates, ElementsAre("SerialNumber", "SerialNumber"));
}

} // namespace
} // namespace tavrion
