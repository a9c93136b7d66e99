#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MainControlFixture.h"
#include "acquisition/files/FluorescenceDataReader.h"

namespace tavrion {
namespace {

using ::testing::ElementsAreArray;

struct FaultCase {
    const char* name;
    // Strikes after the run's second capture.
    std::function<void(sim::VirtualInstrument&, CTavrionDlg&)> strike;
    // What the instrument or the operator does once the run stopped moving, if anything.
    std::function<void(sim::VirtualInstrument&, CTavrionDlg&)> recover;
    std::vector<std::string> boxes; // every box shown from the fault on
    const char* statusText;         // the link status label
    std::vector<std::string> logLines;
    RunState endState;
    bool linkUp;
    int famCaptures; // captures kept of each channel, FAM (1) and ROX (3)
    int roxCaptures;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr int Cycles = 5;
constexpr int CapturesBeforeFault = 2;
constexpr const char* NoText = "";
// A run that ends is judged; its short holds fail the factory's thermal test.
constexpr const char* ThermalVerdict = "Thermal Test Fail!";

const FaultCase Cases[] = {
    {"a reply that never comes, mid-frame",
     [](sim::VirtualInstrument& instrument, CTavrionDlg&) { instrument.CutNextFrame(5); },
     nullptr,
     {},
     "Temperature HID ReadFile timeout",
     {"Chan 1: frame ended after 5 replies, no last row"},
     RunState::Running, // the link is closed: nothing more is sent until a discovery
     false,
     2,
     2},
    {"a reply that never comes, mid-poll",
     [](sim::VirtualInstrument& instrument, CTavrionDlg&) {
         instrument.DropNextReplyTo(0x15, 0x01);
     },
     nullptr,
     {},
     "Temperature HID ReadFile timeout",
     {},
     RunState::Running,
     false,
     2,
     2},
    {"unplugged mid-capture and plugged in again",
     [](sim::VirtualInstrument& instrument, CTavrionDlg&) { instrument.VanishAfterImageRows(5); },
     [](sim::VirtualInstrument& instrument, CTavrionDlg&) { instrument.PlugIn(); },
     {},
     "Can't read from Temperature HID device",
     {"Chan 1: frame ended after 5 replies, no last row", "====== USB Detached======!",
      "XXXX USB ReattachXXXXX!"},
     RunState::Running, // nothing asks for the capture point again: the operator aborts
     true,
     2,
     2},
    {"the chip sampling fault",
     [](sim::VirtualInstrument& instrument, CTavrionDlg&) { instrument.FailNextChipSampling(); },
     nullptr,
     {"Error: Chip sample abnormally", ThermalVerdict},
     NoText,
     {"Chan 1: frame incomplete, not kept"},
     RunState::CoolingDown,
     true,
     Cycles - 1,
     Cycles},
    {"a page with bad parity during \"Read flash\"",
     [](sim::VirtualInstrument& instrument, CTavrionDlg& dlg) {
         instrument.Flash().SetBadParityPage(2);
         dlg.Trim.Flash.OnReadFlash();
     },
     nullptr,
     {"Packet parity error!", "Flash read success!\nT-24-117", ThermalVerdict},
     NoText,
     {"eeprom read data: 2"},
     RunState::CoolingDown,
     true,
     Cycles,
     Cycles},
    {"the lid opening",
     [](sim::VirtualInstrument& instrument, CTavrionDlg&) { instrument.OpenLid(); },
     nullptr,
     {ThermalVerdict},
     NoText,
     {"lid open"},
     RunState::CoolingDown,
     true,
     Cycles,
     Cycles},
    {"main power failing until it comes back",
     [](sim::VirtualInstrument& instrument, CTavrionDlg&) { instrument.CutMainPower(); },
     [](sim::VirtualInstrument& instrument, CTavrionDlg&) { instrument.RestoreMainPower(); },
     {ThermalVerdict},
     NoText,
     {"main power off", "main power on: 1"},
     RunState::CoolingDown,
     true,
     Cycles,
     Cycles},
};

// A short run of FAM and ROX with the lid and main power test on, so that the log shows them.
class RunFaults : public testing::MainControlFixture,
                  public ::testing::WithParamInterface<FaultCase> {
  protected:
    RunFaults() {
        instrument.SetNoticeHandler([this](DeviceNotice n) { dlg.OnDeviceNotice(n); });
        using F = ProtocolField;
        dlg.Operation.FieldText[F::Cycles] = std::to_string(Cycles);
        for (F field : {F::InitDenTime, F::DenTime, F::AnnTime, F::ExtTime, F::HoldTime})
            dlg.Operation.FieldText[field] = "2";
        SelectChannels(0b0101);
        page.LidAndPowerChecked = true;
        page.OnTestLidAndPower();
    }

    int Captures(int channel) const {
        return static_cast<int>(dlg.Wells.Factors(channel).size()) - 1;
    }
    // Moves the clock on while the run goes on, for at most `limitMs`.
    void AdvanceWhile(const std::function<bool()>& going, long long limitMs) {
        for (long long t = 0; t < limitMs && going(); t += 100)
            toolkit.Advance(100);
    }
    // The run's data file read back by the curve window's importer.
    WellSeries Imported() {
        WellSeries imported;
        PixelFrame frame{};
        const int nWells = dlg.Calibration.NWells();
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "ImgData")) {
            if (entry.path().filename().string().starts_with("Fluorescence_Data_")) {
                EXPECT_TRUE(ReadFluorescenceFile(
                    entry.path(), {frame, imported, dlg.Calibration.currentPositions, nWells}));
            }
        }
        return imported;
    }
};

TEST_P(RunFaults, TheOperatorIsToldAndEveryCaptureBeforeTheFaultIsKept) {
    const FaultCase& c = GetParam();
    constexpr long long Hour = 3'600'000;
    page.OnTestCycler();
    AdvanceWhile([&] { return Captures(1) < CapturesBeforeFault; }, Hour);
    ASSERT_EQ(Captures(1), CapturesBeforeFault);
    toolkit.shown.clear();
    c.strike(instrument, dlg);
    AdvanceWhile([&] { return run.State == RunState::Running; }, Hour / 4);
    if (c.recover) {
        c.recover(instrument, dlg);
        AdvanceWhile([&] { return run.State == RunState::Running; }, Hour / 4);
    }

    EXPECT_THAT(toolkit.ShownTexts(), ElementsAreArray(c.boxes));
    EXPECT_EQ(dlg.Ports.StatusText, c.statusText);
    for (const std::string& line : c.logLines)
        EXPECT_NE(page.DebugLog.find(line + "\r\n"), std::string::npos) << line;
    EXPECT_EQ(run.State, c.endState);
    EXPECT_EQ(dlg.Ports.HidConnected, c.linkUp);

    EXPECT_EQ(Captures(1), c.famCaptures);
    EXPECT_EQ(Captures(3), c.roxCaptures);
    const WellSeries imported = Imported();
    for (int channel : {1, 3})
        for (int well = 0; well < 16; ++well)
            EXPECT_EQ(imported.Values(channel, well), dlg.Wells.Values(channel, well))
                << "channel " << channel << " well " << well + 1;
}

INSTANTIATE_TEST_SUITE_P(WholeRun, RunFaults, ::testing::ValuesIn(Cases));

} // namespace
} // namespace tavrion
