/*
 * Checks which calibration the program takes for the attached instrument, and that it warns when
 * the trim belongs to another one. Each test gives the virtual instrument its factory files,
 * starts the dialog on it and looks at the loaded trim, the questions shown and the files kept.
 * The first fixture imitates an installed program, which keeps a folder for each System ID. The
 * parameterised tests use a working folder with its own Trim/ instead, where the files are used
 * even if they do not match.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sensor/InstrumentIdentity.h"
#include "shell/CTavrionDlg.h"
#include "sim/FactoryCalibration.h"
#include "sim/VirtualInstrument.h"
#include "support/FakeToolkit.h"
#include "support/InstalledFacts.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using testing::FakeToolkit;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::WorkingFolder;

// The virtual instrument's factory files with the System ID's last number and, unless empty,
// every chip's number replaced: another instrument of the same model.
sim::FactoryCalibration OtherInstrument(const std::string& sn2, const std::string& chipNumber) {
    // The number starts 6 characters into the match and is 4 long: with "2401", KVT88-2307A
    // becomes KVT88-2401A and the chip's letter stays. The loop needs `at` to move on by 8 each
    // time so that it does not find the same place again.
    std::string trim(sim::BuiltInTrimText());
    for (std::size_t at = 0;
         !chipNumber.empty() && (at = trim.find("KVT88-23", at)) != std::string::npos; at += 8)
        trim.replace(at + 6, 4, chipNumber);
    std::string positions(sim::BuiltInPositionsText());
    // The text must contain "SN2=117"; if it did not, replace would throw std::out_of_range. With
    // "118" the System ID T-24-117 becomes T-24-118.
    positions.replace(positions.find("SN2=117"), 7, "SN2=" + sn2);
    return sim::ReadFactoryCalibration(trim, positions);
}

class InstalledCalibration : public ::testing::Test {
  protected:
    InstalledCalibration() {
        // Both folders are created before the toolkit learns of them, and all paths lie inside the
        // temporary folder, so the tests do not touch the real home.
        const fs::path home = folder.Path() / "home";
        fs::create_directories(folder.Path() / "usr/bin");
        fs::create_directories(home);
        toolkit.locationFacts = testing::InstalledFacts(folder.Path(), home, home);
    }

    fs::path Kept(const std::string& systemId) {
        return toolkit.Locations().InstrumentFolder(systemId);
    }

    WorkingFolder folder;
    FakeToolkit toolkit;
};

TEST_F(InstalledCalibration, TheVirtualInstrumentBringsItsFactoryFilesAndNothingIsAsked) {
    sim::VirtualInstrument instrument{toolkit};
    CTavrionDlg dlg{toolkit, instrument};
    dlg.OnInitDialog();
    EXPECT_THAT(toolkit.ShownTexts(), Not(Contains(CTavrionDlg::ReadFlashTrimQuestion)));
    EXPECT_TRUE(dlg.TrimLoaded);
    EXPECT_TRUE(dlg.CalibrationWarning.empty()) << dlg.CalibrationWarning;
    EXPECT_EQ(dlg.Calibration.currentTrim->Chips[0].Version, 2) << "the factory's file";
    EXPECT_TRUE(fs::exists(Kept("T-24-117") / "trim.dat"));
    EXPECT_FALSE(fs::exists(toolkit.Locations().TrimFile())) << "no trim shared by instruments";
}

TEST_F(InstalledCalibration, AnInstrumentsOwnCalibrationComesFromItsFlashAndIsKeptForItAlone) {
    sim::VirtualInstrument instrument{toolkit};
    // Must come before the dialog starts, because OnInitDialog reads the instrument's calibration.
    instrument.SetFactoryCalibration(OtherInstrument("118", "2401"));
    {
        CTavrionDlg dlg{toolkit, instrument};
        toolkit.answers = {MessageAnswer::Ok, MessageAnswer::Yes}; // no configuration; the flash
        dlg.OnInitDialog();
        EXPECT_THAT(toolkit.ShownTexts(), Contains(CTavrionDlg::ReadFlashTrimQuestion));
        EXPECT_TRUE(dlg.TrimLoaded);
        EXPECT_EQ(dlg.Calibration.SystemIdText, "T-24-118");
        // The name from the flash has the short form, the letter before the number: A2401 where
        // the trim file has KVT88-2401A.
        EXPECT_EQ(dlg.Calibration.currentTrim->Chips[0].Name, "A2401");
    }
    EXPECT_TRUE(fs::exists(Kept("T-24-118") / "flash-image.txt"));
    EXPECT_TRUE(fs::exists(Kept("T-24-118") / "dataposition.ini"));
    // The kept files are filed under the instrument's own System ID; nothing may appear under that
    // of the built-in calibration.
    EXPECT_FALSE(fs::exists(Kept("T-24-117") / "flash-image.txt"));

    // The next start takes what was kept, without asking.
    toolkit.shown.clear();
    // The first dialog is already destroyed, so this one can know the calibration only from the
    // files it kept.
    CTavrionDlg again{toolkit, instrument};
    again.OnInitDialog();
    EXPECT_THAT(toolkit.ShownTexts(), Not(Contains(CTavrionDlg::ReadFlashTrimQuestion)));
    EXPECT_TRUE(again.TrimLoaded);
    EXPECT_EQ(again.Calibration.currentTrim->Chips[3].Name, "D2401");
    EXPECT_TRUE(again.CalibrationWarning.empty()) << again.CalibrationWarning;
}

// sn2 and chipNumber describe the attached instrument; the trim in the working folder stays the
// same in each case. An empty chipNumber leaves the chips as they are.
struct MismatchCase {
    const char* name;
    const char* sn2;
    const char* chipNumber;
    bool warned;
};

class TrimInForce : public ::testing::TestWithParam<MismatchCase> {};

// A factory's working folder keeps its own Trim/: whatever it holds is used, but a trim that
// is not the attached instrument's is named as such.
TEST_P(TrimInForce, IsNamedWhenItIsNotTheAttachedInstruments) {
    const MismatchCase& c = GetParam();
    WorkingFolder folder(WorkingFolder::Contents::InstalledAssets);
    FakeToolkit toolkit;
    sim::VirtualInstrument instrument{toolkit};
    instrument.SetFactoryCalibration(OtherInstrument(c.sn2, c.chipNumber));
    CTavrionDlg dlg{toolkit, instrument};
    dlg.OnInitDialog();
    // The comparison needs both parts: a different System ID is enough for a warning, and so are
    // different chips under the same System ID.
    EXPECT_EQ(!dlg.CalibrationWarning.empty(), c.warned) << dlg.CalibrationWarning;
    if (c.warned) {
        EXPECT_THAT(toolkit.ShownTexts(), Contains(dlg.CalibrationWarning));
        // The warning names the instrument the trim belongs to, with its chips, and also the
        // attached one. In the case OtherChips both have the System ID T-24-117, so only the chips
        // tell them apart.
        EXPECT_THAT(dlg.CalibrationWarning, HasSubstr("T-24-117 (chips A2307 B2307 C2311 D2311)"));
        EXPECT_THAT(dlg.CalibrationWarning, HasSubstr(std::string("T-24-") + c.sn2));
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique,
// so the case names are written without spaces.
INSTANTIATE_TEST_SUITE_P(Instruments, TrimInForce,
                         ::testing::Values(MismatchCase{"TheSameInstrument", "117", "", false},
                                           MismatchCase{"AnotherSystemId", "118", "", true},
                                           MismatchCase{"OtherChips", "117", "2999", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavrion
