/*
 * Starts the main dialog in different surroundings and checks what the operator sees and what
 * reaches the instrument. The fake toolkit plays the operator: it hands out prepared answers in
 * order, records the messages and supplies the clock. The virtual instrument or a scripted backend
 * plays the hardware. StartupTest works in a folder without trim or configuration, while the
 * InstalledStartup tests use the installed assets. Later tests unplug the instrument, lose a reply
 * or close the program, and count the received packets to see whether the link is in use.
 */
#include <algorithm>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "acquisition/IntTimeDlg.h"
#include "shell/CTavrionDlg.h"
#include "sim/VirtualInstrument.h"
#include "support/FakeToolkit.h"
#include "support/ScriptedBackend.h"
#include "support/UnreadablePaths.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

using ::testing::ElementsAre;
using testing::FakeToolkit;
using ::testing::HasSubstr;

// The working folder is declared first, so it is in place before the dialog exists and is removed
// only after the dialog is gone.
class StartupTest : public ::testing::Test {
  protected:
    testing::WorkingFolder folder;
    FakeToolkit toolkit;
    sim::VirtualInstrument instrument{toolkit};
    CTavrionDlg dlg{toolkit, instrument};

    void SetUp() override {
        // Passes plugging and unplugging on to the dialog. Without this handler Unplug and PlugIn
        // would change the instrument but the dialog would not hear of it.
        instrument.SetNoticeHandler([this](DeviceNotice n) { dlg.OnDeviceNotice(n); });
    }
};

TEST_F(StartupTest, WithTheInstrumentShowsBoardsIdentityAndFirmware) {
    // Answers are used up in the order of the questions, so the list has to follow the order of
    // the messages checked below.
    toolkit.answers = {MessageAnswer::Ok, MessageAnswer::No}; // no configuration, no flash trim
    dlg.OnInitDialog();

    EXPECT_EQ(dlg.Caption, "Tavrion\u2122 -  + ");
    EXPECT_EQ(dlg.SelectedTab, CTavrionDlg::MainControlTab);
    EXPECT_EQ(dlg.Ports.TemDetectionText, "Kymo8 HID Detected");
    EXPECT_TRUE(dlg.Ports.HidConnected && dlg.Ports.LinkIdle);
    // Without a position file the System ID has no model part and its numbers are 0.
    EXPECT_EQ(dlg.IdentityText, "System ID: -0-0   Trim loaded: Device Trim Data Not Loaded");

    // Without trim the operator is offered the flash copy, then warned.
    ASSERT_EQ(toolkit.shown.size(), 3U);
    EXPECT_EQ(toolkit.shown[0].text, "Can't find the default Json file");
    EXPECT_EQ(toolkit.shown[1].text, "Read trim data from Flash?");
    EXPECT_EQ(toolkit.shown[1].caption, "Tavrion");
    EXPECT_EQ(toolkit.shown[1].buttons, MessageButtons::YesNo);
    EXPECT_EQ(toolkit.shown[2].text, "Without device trim data, system will not operate properly");
    EXPECT_EQ(toolkit.shown[2].icon, MessageIcon::Error);

    const std::string& version = dlg.Router.FirmwareVersionText;
    EXPECT_THAT(version, HasSubstr("Main Board Version: "));
    EXPECT_THAT(version, HasSubstr(";\r\nTemp Control Board Version : "));
    EXPECT_THAT(version, HasSubstr(";\r\nImage Board Version : "));
    // The report repeats the identity and the whole version text, so both must be complete before
    // it is put together. The time comes from the fake toolkit's clock and is therefore fixed.
    EXPECT_EQ(dlg.Gra.ReportText, "System ID: -0-0\r\nTest Time: 2026-12-15_09:30:05\r\n"
                                  "Num of Wells and Channels: 4-1-wellformat(0)\r\n"
                                  "FW Versions: \r\n" +
                                      version + "\r\n");
    // The transmit buffer is all zeros again after the last packet, so the next one starts without
    // leftovers.
    EXPECT_TRUE(dlg.Tx.Bytes == PacketBytes{});
    // Start-up ends with the version query, sent once after the imaging board's settings,
    // laid out exactly.
    const std::vector<PacketBytes>& received = instrument.ReceivedPackets();
    ASSERT_FALSE(received.empty());
    // Bytes 1 and 3 together identify the query. Counting the matches over all received packets
    // shows that it was not sent a second time.
    const auto versionQuery = [](const PacketBytes& p) { return p[1] == 0x04 && p[3] == 0x27; };
    EXPECT_EQ(std::count_if(received.begin(), received.end(), versionQuery), 1);
    const PacketBytes& query = received.back();
    // Compares the first 11 bytes only. Byte 8 equals the sum of bytes 1 to 7: 0x04 + 0x05 + 0x27
    // = 0x30.
    EXPECT_EQ(std::vector<std::uint8_t>(query.begin(), query.begin() + 11),
              (std::vector<std::uint8_t>{0xAA, 0x04, 0x05, 0x27, 0, 0, 0, 0, 0x30, 0x17, 0x17}));
}

TEST(InstalledStartup, LoadsTrimAndPositionsAndAsksNothing) {
    testing::WorkingFolder folder(testing::WorkingFolder::Contents::InstalledAssets);
    FakeToolkit toolkit;
    sim::VirtualInstrument instrument{toolkit};
    CTavrionDlg dlg{toolkit, instrument};
    dlg.OnInitDialog();
    // With trim and positions in place, start-up needs no answer, so none is prepared.
    EXPECT_TRUE(toolkit.shown.empty());
    EXPECT_TRUE(dlg.TrimLoaded);
    EXPECT_EQ(dlg.IdentityText, "System ID: T-24-117   Trim loaded: KVT88-2307A KVT88-2307B "
                                "KVT88-2311C KVT88-2311D");
    // The trim in force is the main one itself, not a copy: the pointer leads to mainTrim.
    EXPECT_EQ(dlg.Calibration.currentTrim, &dlg.Calibration.mainTrim);
    EXPECT_EQ(dlg.Calibration.mainTrim.Chips[3].Version, 2);
    EXPECT_EQ(dlg.Calibration.NWells(), 16);
    // Both indexes count from 0, so this is the last of the 16 wells on the fourth chip.
    EXPECT_EQ(dlg.Calibration.mainPositions.cells[3][15].size(), 4U);
    EXPECT_THAT(dlg.Gra.ReportText,
                HasSubstr("System ID: T-24-117\r\nTest Time: 2026-12-15_09:30:05\r\n"
                          "Num of Wells and Channels: 16-4-wellformat(0)\r\n"));
}

TEST(InstalledStartup, SetupDialogPathsFeedTheLaterSlots) {
    testing::WorkingFolder folder(testing::WorkingFolder::Contents::InstalledAssets);
    // The block names only Rampgen. What it leaves out shows later whether the rest of the slot
    // survives.
    std::ofstream("third.dat") << "DEF extra { Rampgen { 0x42 } }\n";
    FakeToolkit toolkit;
    // Stands for the operator in the setup dialog: it fills in a field and returns true for OK.
    // The cast is correct only for IntTimeDlg, which is why the template name is checked first.
    toolkit.onModal = [](DialogLogic& dialog) {
        EXPECT_EQ(dialog.Template(), "FactoryTestSetup");
        static_cast<IntTimeDlg&>(dialog).Paths[2] = "third.dat";
        return true;
    };
    sim::VirtualInstrument instrument{toolkit};
    CTavrionDlg dlg{toolkit, instrument};
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.Caption, "Tavrion\u2122 -  + "); // OK with empty fields: the defaults
    // The field with index 2 feeds slot 2, so "extra" replaces the third name and the other three
    // still come from the default file.
    EXPECT_THAT(dlg.IdentityText, HasSubstr("KVT88-2307A KVT88-2307B extra KVT88-2311D"));
    EXPECT_EQ(dlg.Calibration.mainTrim.Chips[2].Rampgen, 0x42);
    // The default trim is loaded first and the typed file is laid over it, so entries the typed
    // file does not mention keep the values of the default.
    EXPECT_EQ(dlg.Calibration.mainTrim.Chips[2].Version, 2) << "fields not named stay";
}

// A trim path that names no readable file is a trim that is not there; start-up goes on.
TEST(InstalledStartup, ATrimPathThatIsNoFileIsATrimNotLoaded) {
    const struct {
        const char* name;
        bool trimFileIsFolder;            // Trim/trim.dat
        // An empty initialiser gives null pointers, which differ from "": null means the dialog is
        // cancelled, an empty string means a field left blank.
        std::array<const char*, 4> typed; // the setup dialog's trim fields; none: cancelled
        bool loaded;
    } cases[] = {
        {"Trim/trim.dat is a folder", true, {}, false},
        {"the first trim field names a folder", false, {"folder", "", "", ""}, false},
        {"the second names a pipe", false, {"", "pipe", "", ""}, true},
        {"the fourth names a device", false, {"", "", "", "/dev/zero"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::WorkingFolder folder(testing::WorkingFolder::Contents::InstalledAssets);
        // Called for its side effect: it creates the entries the cases refer to in the current
        // folder. The working folder must therefore exist before this call.
        testing::UnreadablePaths(); // "folder" and "pipe"
        if (c.trimFileIsFolder) {
            // The file has to go first, because a folder cannot be created under a name that is
            // taken.
            std::filesystem::remove("Trim/trim.dat");
            std::filesystem::create_directory("Trim/trim.dat");
        }
        FakeToolkit toolkit;
        toolkit.answers = {MessageAnswer::No}; // no trim from flash
        // Without a callback the setup dialog counts as cancelled, and start-up falls back on
        // Trim/trim.dat.
        if (c.typed[0] != nullptr)
            toolkit.onModal = [&](DialogLogic& dialog) {
                // Copies the four trim fields only; the fifth, for the position file, stays empty.
                std::copy(c.typed.begin(), c.typed.end(),
                          static_cast<IntTimeDlg&>(dialog).Paths.begin());
                return true;
            };
        sim::VirtualInstrument instrument{toolkit};
        CTavrionDlg dlg{toolkit, instrument};
        dlg.OnInitDialog();
        // Only the first field decides whether trim counts as loaded. If it names a folder, the
        // program does not fall back on Trim/trim.dat, although that file is there. A bad path in
        // a later field just leaves that slot as the main file filled it.
        EXPECT_EQ(dlg.TrimLoaded, c.loaded);
        if (c.loaded)
            EXPECT_THAT(dlg.IdentityText, HasSubstr("KVT88-2307A KVT88-2307B KVT88-2311C"));
        else
            EXPECT_THAT(toolkit.ShownTexts(),
                        ElementsAre("Read trim data from Flash?",
                                    "Without device trim data, system will not operate properly"));
    }
}

TEST(SetupDialog, LoadButtonsOfferTheirFiles) {
    FakeToolkit toolkit;
    IntTimeDlg setup(toolkit);
    // One entry for each file dialog, in the order of the OnLoad calls; nullopt stands for Cancel.
    toolkit.chosenFiles = {"/data/chip2.dat", std::nullopt, "/data/dp.ini"};
    setup.OnLoad(1);
    // Typed between two dialogs, so that the cancelled one has something it could wrongly clear.
    setup.Paths[0] = "typed.dat";
    setup.OnLoad(0); // cancelled: the typed path stays
    setup.OnLoad(IntTimeDlg::PositionField);
    EXPECT_EQ(setup.Paths,
              (std::array<std::string, 5>{"typed.dat", "/data/chip2.dat", "", "", "/data/dp.ini"}));
    ASSERT_EQ(toolkit.fileRequests.size(), 3U);
    EXPECT_EQ(toolkit.fileRequests[0].title, "Download Filename...");
    EXPECT_FALSE(toolkit.fileRequests[0].save);
    // The MFC form of a filter: pairs of description and pattern separated by bars, with two bars
    // at the end.
    EXPECT_EQ(toolkit.fileRequests[0].filter, "DAT(*.dat)|*.dat|All Files (*.*)|*.*||");
    // Request 2 is the third dialog, the one for the position field, which offers INI files and
    // not DAT files.
    EXPECT_EQ(toolkit.fileRequests[2].filter, "INI(*.ini)|*.ini|All Files (*.*)|*.*||");
}

TEST(InstalledStartup, ReportsAPositionFileOutsideTheModelOnce) {
    testing::WorkingFolder folder(testing::WorkingFolder::Contents::InstalledAssets);
    // Opening for output empties the installed position file, so only these lines remain. They
    // break two rules at once: too many wells, and a chip that lists 2 wells where 16 are needed.
    std::ofstream("Trim/dataposition.ini") << "[PLATE CONFIG]\nNWELLS=20\n[DATA POSITION]\n"
                                              "CHIP1=A1,B2\n";
    FakeToolkit toolkit;
    sim::VirtualInstrument instrument{toolkit};
    CTavrionDlg dlg{toolkit, instrument};
    dlg.OnInitDialog();
    // Both problems arrive in one message that also names the file.
    ASSERT_EQ(toolkit.shown.size(), 1U);
    EXPECT_THAT(toolkit.shown[0].text, HasSubstr("Trim/dataposition.ini"));
    EXPECT_THAT(toolkit.shown[0].text, HasSubstr("NWELLS=20 is above 16"));
    EXPECT_THAT(toolkit.shown[0].text, HasSubstr("CHIP1 lists 2 wells of 16"));
    // The well count ends up at 16 and not at the 20 from the file, so later code cannot index
    // past the wells there are.
    EXPECT_EQ(dlg.Calibration.NWells(), 16);
    // The wells that are listed still count: B2 is the second entry of CHIP1 and gives well index
    // 1 its one cell.
    EXPECT_EQ(dlg.Calibration.mainPositions.cells[0][1].size(), 1U);
}

TEST_F(StartupTest, WithoutTheInstrumentWaitsForIt) {
    // Has to happen before the dialog starts, so that start-up itself finds no board.
    instrument.Unplug();
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.Ports.TemDetectionText, "Kymo8 HID Not Detected");
    EXPECT_FALSE(dlg.Ports.HidConnected);
    EXPECT_THAT(toolkit.ShownTexts(), ElementsAre("Can't find the default Json file"))
        << "no flash question without a board";
    // The version text then holds the reason instead of versions, and the report takes it over
    // unchanged.
    EXPECT_EQ(dlg.Router.FirmwareVersionText, "Temperature HID isn't connected");
    EXPECT_THAT(dlg.Gra.ReportText, HasSubstr("FW Versions: \r\nTemperature HID isn't connected"));

    // Plugging it in connects and asks again for the flash trim.
    toolkit.shown.clear();
    toolkit.answers = {MessageAnswer::No};
    // The notice reaches the dialog within this call, so the results can be checked right after
    // it.
    instrument.PlugIn();
    EXPECT_TRUE(dlg.Ports.HidConnected);
    EXPECT_EQ(dlg.Ports.TemDetectionText, "Kymo8 HID Detected");
    EXPECT_THAT(dlg.Gra.DebugLog, HasSubstr("XXXX USB ReattachXXXXX!\r\n"));
    // The messages were cleared before, so the first one now comes from plugging in.
    EXPECT_EQ(toolkit.shown.front().text, "Read trim data from Flash?");
}

TEST(ImagingBoardOnly, StartupStillOffersTheFlashTrim) {
    testing::WorkingFolder folder;
    FakeToolkit toolkit;
    testing::ScriptedBackend backend;
    // Only the imaging board is present; no main board is added to the backend.
    backend.Add("imaging", GraHidVendor, GraHidProduct);
    CTavrionDlg dlg{toolkit, backend};
    toolkit.answers = {MessageAnswer::Ok, MessageAnswer::No};
    dlg.OnInitDialog();
    // The sensor reset's write found no main board and cleared the link flags.
    EXPECT_FALSE(dlg.Ports.HidFound);
    EXPECT_THAT(toolkit.ShownTexts(),
                ElementsAre("Can't find the default Json file", "Read trim data from Flash?",
                            "Without device trim data, system will not operate properly"));
}

TEST_F(StartupTest, UnplugAndReplugMakeTheLinkUsableAgain) {
    toolkit.answers = {MessageAnswer::Ok, MessageAnswer::No};
    dlg.OnInitDialog();

    // The notice handler runs within the call, so the flags and the log have changed by the next
    // line.
    instrument.Unplug();
    EXPECT_FALSE(dlg.Ports.HidConnected);
    EXPECT_EQ(dlg.Ports.TemDetectionText, "Kymo8 HID Not Detected");
    EXPECT_EQ(dlg.Gra.DebugLog, "====== USB Detached======!\r\n");

    // Plugging in offers the flash trim again, and that question needs an answer of its own.
    toolkit.answers = {MessageAnswer::No};
    instrument.PlugIn();
    EXPECT_EQ(dlg.Gra.DebugLog, "====== USB Detached======!\r\nXXXX USB ReattachXXXXX!\r\n");

    // Counted after the reconnection, which may send packets of its own; only the query must be
    // added to this number.
    const std::size_t before = instrument.ReceivedPackets().size();
    dlg.FirmwareVersionQuery();
    EXPECT_EQ(instrument.ReceivedPackets().size(), before + 1);
    EXPECT_THAT(dlg.Router.FirmwareVersionText, HasSubstr("Main Board Version"));
}

TEST_F(StartupTest, ALostReplyClosesThePortUntilTheInstrumentReturns) {
    toolkit.answers = {MessageAnswer::No};
    dlg.OnInitDialog();
    const std::size_t before = instrument.ReceivedPackets().size();

    // The query still reaches the instrument; only its answer is lost, which the program notices
    // as a timeout.
    instrument.DropNextReply();
    dlg.FirmwareVersionQuery();
    EXPECT_EQ(dlg.Ports.StatusText, "Temperature HID ReadFile timeout");
    // The long wait passes on the fake toolkit's clock, so the test itself does not take that
    // time.
    EXPECT_GE(toolkit.SteadyMilliseconds(), 50000);
    dlg.FirmwareVersionQuery();
    // The 1 is the query whose reply was lost. The second query adds nothing, because the timeout
    // has closed the port.
    EXPECT_EQ(instrument.ReceivedPackets().size(), before + 1) << "closed port stays silent";

    dlg.OnOpenDevice(); // re-initialises the sensor chips
    // Counted again, because opening the device sends the packets that set up the sensor chips.
    // The query afterwards must add exactly one more.
    const std::size_t reopened = instrument.ReceivedPackets().size();
    EXPECT_GT(reopened, before + 1);
    dlg.FirmwareVersionQuery();
    EXPECT_EQ(instrument.ReceivedPackets().size(), reopened + 1);
}

TEST_F(StartupTest, CloseAsksAndCancelKeepsRunning) {
    // The first close is cancelled and the second confirmed, so OnClose has to return false and
    // then true.
    toolkit.answers = {MessageAnswer::Cancel, MessageAnswer::Ok};
    EXPECT_FALSE(dlg.OnClose());
    EXPECT_TRUE(dlg.OnClose());
    EXPECT_EQ(toolkit.shown[0].text, "OK to close?");
    EXPECT_EQ(toolkit.shown[0].caption, "Tavrion");
    EXPECT_EQ(toolkit.shown[0].icon, MessageIcon::Question);
}

TEST_F(StartupTest, AboutAndHiddenCyclerShortcut) {
    dlg.OnAbout();
    EXPECT_THAT(toolkit.modalTemplates, ElementsAre("About"));
    dlg.OnTabChanged(CTavrionDlg::ImagerTab);
    dlg.OnShowCyclerPage();
    // The shortcut changes only the page on show. The selected tab stays where it was, so the two
    // values differ from here on.
    EXPECT_EQ(dlg.SelectedTab, CTavrionDlg::ImagerTab);
    EXPECT_EQ(dlg.VisiblePage, CTavrionDlg::CyclerTab);
}

} // namespace
} // namespace tavrion
