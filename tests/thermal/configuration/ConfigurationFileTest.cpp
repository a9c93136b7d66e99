/*
 * Drives the main dialog with a fake toolkit and a virtual instrument and checks how Config.json
 * and experiment files move between the disk, the operation page, the imager settings, the wells
 * and the plate. Tests put a file in the fixture's folder, call a start-up, load or save handler,
 * then look at the text a field shows (FieldText), the value the page has taken (ProtocolText) and
 * the message boxes the toolkit recorded. Many file names are relative, so the fixture's folder
 * must be the current one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/CTavrionDlg.h"
#include "sim/VirtualInstrument.h"
#include "support/FakeToolkit.h"
#include "support/UnreadablePaths.h"
#include "support/WorkingFolder.h"
#include "thermal/configuration/ExperimentFile.h"

namespace tavrion {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using PF = ProtocolField;
namespace fs = std::filesystem;

// The stream is a temporary that closes when the statement ends, so the text is complete on disk
// before the test loads it. Binary mode keeps the bytes exactly as given.
void WriteConfig(const std::string& text) {
    std::ofstream("Config.json", std::ios::binary) << text;
}

// The program as it starts, in a working folder that is also the executable's folder.
class ConfigurationFile : public ::testing::Test {
  protected:
    explicit ConfigurationFile(
        testing::WorkingFolder::Contents contents = testing::WorkingFolder::Contents::Empty)
        : folder(contents) {}

    // Declared first, so the folder is current before the dialog is built and outlives it. The
    // toolkit and the instrument come before the dialog because it is built on them.
    testing::WorkingFolder folder;
    testing::FakeToolkit toolkit;
    sim::VirtualInstrument instrument{toolkit};
    CTavrionDlg dlg{toolkit, instrument};
    COperationDlg& page = dlg.Operation;
};

class InstalledConfiguration : public ConfigurationFile {
  protected:
    InstalledConfiguration()
        : ConfigurationFile(testing::WorkingFolder::Contents::InstalledAssets) {}
};

TEST_F(InstalledConfiguration, StartUpFillsTheProtocolAndTheImagerSettings) {
    dlg.OnInitDialog();
    EXPECT_THAT(toolkit.ShownTexts(), IsEmpty());
    EXPECT_EQ(page.ConfigurationPath(), (folder.Path() / "Config.json").string());
    EXPECT_EQ(page.FieldText[PF::ExtTemp], "72");
    EXPECT_EQ(page.ProtocolText[PF::Cycles], "40");
    EXPECT_EQ(page.FieldText[PF::MeltEnd], "95");
    EXPECT_FALSE(page.Switches.Annealing2Enabled);
    EXPECT_FALSE(page.FieldEnabled[static_cast<std::size_t>(PF::Ann2Temp)]);
    EXPECT_TRUE(page.OvershootPending);
    EXPECT_THAT(dlg.Trim.IntTimeEdit, ElementsAre("200", "200", "300", "400"));
    EXPECT_THAT(dlg.Trim.ChanChecked, ElementsAre(true, true, true, true));
    EXPECT_FALSE(dlg.Trim.GainModeLow);
    EXPECT_THAT(dlg.ThresholdFraction, ElementsAre(0.12F, 0.12F, 0.12F, 0.12F));
}

TEST_F(InstalledConfiguration, SavingTheDefaultConfigurationRewritesItWithoutData) {
    dlg.OnInitDialog();
    page.FieldText[PF::OverHeatTime] = "7"; // an overshoot field not yet committed
    dlg.Trim.OnLowGain();
    dlg.Wells.AppendValue(1, 0, 300.0);
    // Saving commits the pending overshoot text first: the protocol value becomes "7" and the file
    // carries the same text.
    page.OnSaveDefaultConfig();

    const std::string text = testing::FileText("Config.json");
    EXPECT_EQ(page.ProtocolText[PF::OverHeatTime], "7");
    EXPECT_THAT(text, HasSubstr(R"("GainMode":0,)"));
    EXPECT_THAT(text, HasSubstr(R"("OverTime":"7",)"));
    EXPECT_EQ(text.find("FData"), std::string::npos);

    // The file holds no data lists, so loading it leaves the wells alone. One AppendValue into an
    // empty series gives two entries, which is why 300.0 is expected twice.
    page.OnLoadJson();
    EXPECT_THAT(dlg.Wells.Values(1, 0), ElementsAre(300.0, 300.0));
}

// The Cycles field takes 0, but no run starts with it: the configuration the window saves, a
// run must take.
TEST_F(InstalledConfiguration, ASettingARunWouldRefuseIsNotSaved) {
    dlg.OnInitDialog();
    const std::string before = testing::FileText("Config.json");
    page.FieldText[PF::Cycles] = "0";
    page.OnFieldLeave(PF::Cycles);
    ASSERT_EQ(page.ProtocolText[PF::Cycles], "0") << "the field's own range takes it";
    toolkit.shown.clear();

    page.OnSaveDefaultConfig();
    EXPECT_EQ(testing::FileText("Config.json"), before);
    ASSERT_EQ(toolkit.shown.size(), 1U);
    EXPECT_THAT(toolkit.shown[0].text,
                HasSubstr("was not saved, as a run would refuse it: \"ANNCycle\" is \"0\""));
}

TEST_F(InstalledConfiguration, LoadJsonTakesTheMeltRangeWithoutShowingIt) {
    dlg.OnInitDialog();
    // Only one text is given. Missing texts take the one read before them, so "110" spreads to the
    // melt and overshoot texts and even to the integration times. Gain mode and channel mask are
    // missing too and end as 0, which means low gain and no channel checked.
    WriteConfig(R"({"PiTemp":"110","MaxRamp":1,"EnExt":1})");
    page.OnLoadJson();
    EXPECT_EQ(page.ProtocolText[PF::MeltStart], "110");
    // The protocol takes the new melt start, but the field goes on showing the text it had from
    // start-up.
    EXPECT_EQ(page.FieldText[PF::MeltStart], "60");
    EXPECT_EQ(page.FieldText[PF::DenTemp], "110");
    EXPECT_EQ(page.FieldText[PF::OverCoolTemp], "110");
    EXPECT_EQ(page.ProtocolText[PF::OverCoolTemp], "4") << "the overshoot wait for a commit";
    EXPECT_THAT(dlg.Trim.IntTimeEdit, ElementsAre("110", "110", "110", "110"));
    EXPECT_THAT(dlg.Trim.ChanChecked, ElementsAre(false, false, false, false));
    EXPECT_TRUE(dlg.Trim.GainModeLow);
    // Max ramp on: no ramp field is open, whatever the other switches say.
    for (PF ramp : {PF::DenRamp, PF::AnnRamp, PF::Ann2Ramp, PF::ExtRamp})
        EXPECT_FALSE(page.FieldEnabled[static_cast<std::size_t>(ramp)]);
    EXPECT_TRUE(page.FieldEnabled[static_cast<std::size_t>(PF::ExtTemp)]);
}

TEST_F(ConfigurationFile, WithoutAFileTheLoadsSayWhichFileIsMissing) {
    // The answers are used in order: Ok for the missing-file message, No for the question after
    // it.
    toolkit.answers = {MessageAnswer::Ok, MessageAnswer::No}; // then no trim from flash
    dlg.OnInitDialog();
    EXPECT_EQ(toolkit.shown.at(0).text, "Can't find the default Json file");
    EXPECT_EQ(page.ProtocolText[PF::HotLidTemp], "105");
    EXPECT_FALSE(page.OvershootPending);

    toolkit.shown.clear();
    page.OnLoadJson();
    EXPECT_THAT(toolkit.ShownTexts(), ElementsAre("Can't find the Json file"));
}

TEST_F(ConfigurationFile, UnreadableFilesAreSilentAndTheLoadStillShowsTheCurrentState) {
    dlg.Trim.SetIntTimeText(1, "150");
    // 0x05 sets bits 0 and 2, which the load must show as channels 1 and 3 checked.
    dlg.Trim.Sensor.ChannelMask = 0x05;
    // Written to the protocol only: the field can show "94" later just because a failed load still
    // refreshes the page from the current state.
    page.ProtocolText[PF::DenTemp] = "94";
    WriteConfig(R"({"PiTemp":"110",)");
    page.OnLoadJson();
    for (const auto& [kind, path] : testing::UnreadablePaths()) {
        if (!fs::exists(path))
            continue; // a missing file is named (above)
        // create_symlink fails when the name is taken, so the previous file or link goes first.
        // remove deletes the link itself and not the path it points to.
        fs::remove("Config.json");
        fs::create_symlink(path, "Config.json");
        page.OnLoadJson();
    }

    EXPECT_THAT(toolkit.ShownTexts(), IsEmpty());
    EXPECT_EQ(page.FieldText[PF::DenTemp], "94");
    EXPECT_EQ(page.ProtocolText[PF::HotLidTemp], "105");
    EXPECT_EQ(dlg.Trim.IntTimeEdit[0], "150");
    EXPECT_THAT(dlg.Trim.ChanChecked, ElementsAre(true, false, true, false));
}

TEST_F(ConfigurationFile, WhatIsIgnoredIsNamedOnceWithTheFile) {
    // "DenTemp" is a number where a text belongs, so it counts as missing and takes "100" from
    // "PiTemp". Of the five factor lists the first four have a channel: the fourth keeps 4.0, the
    // fifth is dropped and named.
    WriteConfig(R"({"PiTemp":"100","DenTemp":95,"IFactsz":[1,1,1,1,1],"IFact":[1,2,3,4,5]})");
    page.OnLoadJson();
    ASSERT_EQ(toolkit.shown.size(), 1U);
    const std::string& message = toolkit.shown[0].text;
    EXPECT_THAT(message, HasSubstr(page.ConfigurationPath()));
    EXPECT_THAT(message, HasSubstr("\"DenTemp\" is not a text"));
    EXPECT_THAT(message, HasSubstr("\"IFact\" lists 5 to 5"));
    EXPECT_EQ(toolkit.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(page.ProtocolText[PF::DenTemp], "100");
    EXPECT_THAT(dlg.Wells.Factors(4), ElementsAre(4.0));
}

TEST_F(ConfigurationFile, AnOversizedFileIsNotReadAndSaysSo) {
    WriteConfig(R"({"PiTemp":"110"})");
    fs::resize_file("Config.json", 100 * 1024 * 1024); // a 100 MB file
    page.OnLoadJson();
    ASSERT_EQ(toolkit.shown.size(), 1U);
    EXPECT_THAT(toolkit.shown[0].text, HasSubstr(page.ConfigurationPath()));
    EXPECT_THAT(toolkit.shown[0].text, HasSubstr("larger than 4 MB; it was not read"));
    EXPECT_EQ(page.ProtocolText[PF::HotLidTemp], "105");
}

TEST_F(ConfigurationFile, SaveExperimentWritesTheDataWhereTheOperatorChose) {
    dlg.Wells.AppendValue(2, 3, 0.1);
    dlg.PlateSetUp.wells[3].name = "Patient 4";
    toolkit.chosenFiles = {std::nullopt, (folder.Path() / "run1.json").string()};
    dlg.OnSaveExperiment(); // cancelled
    EXPECT_FALSE(fs::exists("run1.json"));
    dlg.OnSaveExperiment();

    const FileChooserRequest& request = toolkit.fileRequests.at(0);
    EXPECT_TRUE(request.save && request.overwritePrompt);
    EXPECT_EQ(request.defaultExtension, ".json");
    EXPECT_EQ(request.filter, "JSON(*.json)|*.json|TXT(*.txt)|*.txt|All Files(*.*)|*.*||");
    EXPECT_EQ(request.defaultName, dlg.ExperimentFileName);
    const std::string text = testing::FileText("run1.json");
    EXPECT_THAT(text, HasSubstr("\"FData\":[0.10000000149011612,0.10000000149011612]"));
    // Counts run channel by channel with 16 wells each, so channel 2, well index 3 is entry (2 -
    // 1) * 16 + 3 = 19: nineteen zeros come before its count of 2.
    EXPECT_THAT(text, HasSubstr("\"FDatasz\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2,"));

    WellSeries& wells = dlg.Wells;
    // Reading appends to the series, so without this the list would end with four entries instead
    // of two. The plate is blanked as well, so the name found below can only come from the file.
    wells.Clear(16);
    dlg.PlateSetUp = {};
    page.ReadExperimentFile("run1.json");
    EXPECT_EQ(wells.Values(2, 3).size(), 2U);
    EXPECT_EQ(dlg.PlateSetUp.wells[3].name, "Patient 4");

    // The configuration holds no plate, and loading it leaves the operator's.
    page.OnSaveDefaultConfig();
    EXPECT_THAT(testing::FileText(page.ConfigurationPath()), Not(HasSubstr("Patient 4")));
    page.OnLoadJson();
    EXPECT_EQ(dlg.PlateSetUp.wells[3].name, "Patient 4");
}

TEST_F(InstalledConfiguration, TheConfigurationNamesTheArchiveAndKeepsItWhenSaved) {
    EXPECT_EQ(dlg.ArchiveToUse(""), (folder.Path() / "archive.sqlite").string());
    const std::string server = "postgresql://lab@db.example/runs";
    WriteConfig(R"({"ANNCycle":"30","Archive":")" + server + R"("})");
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.ArchiveToUse(""), server);
    EXPECT_EQ(dlg.ArchiveToUse("other.sqlite"), "other.sqlite") << "the command line's first";
    EXPECT_EQ(ConfiguredArchive(page.ConfigurationPath()).url, server);

    page.OnSaveDefaultConfig();
    EXPECT_THAT(testing::FileText("Config.json"), HasSubstr(R"("Archive":")" + server));
    // Other missing texts repeat the text read before them; the archive does not, so "30" is not
    // taken for an archive.
    WriteConfig(R"({"ANNCycle":"30"})");
    page.OnLoadJson();
    EXPECT_EQ(dlg.ArchiveToUse(""), server) << "a file that names none leaves it";
    EXPECT_THAT(page.SettingsText(), Not(HasSubstr("Archive"))) << "a run's settings hold none";

    WriteConfig(R"({"ANNCycle":"30","Archive":7})");
    const ConfiguredArchiveReading unusable = ConfiguredArchive(page.ConfigurationPath());
    EXPECT_EQ(unusable.url, "");
    EXPECT_EQ(unusable.problem, "\"Archive\" is not a text") << "said, not taken as none";
}

} // namespace
} // namespace tavrion
