/*
 * Tests the link between the captured curves, the plate set-up and the files around a data file.
 * DataChanged looks for a plate or samples file beside the data and fills the plate;
 * EfficiencyLine then builds standard curves from the plate and the curves, and Export writes them
 * to the file the operator picks. The fake toolkit supplies the chosen files in advance and
 * records the requests and messages, so each test queues a file name before it exports.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "exchange/PlateExchange.h"
#include "exchange/ReportFormat.h"
#include "support/FakeToolkit.h"
#include "support/ReadNumber.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

using testing::FileText;

// Wells 1-4: a ten-fold dilution series in FAM, rising 3.32 captures later each step.
struct DilutionPlate {
    testing::FakeToolkit toolkit;
    WellSeries wells;
    int nWells = 4;
    ThresholdFractions fractions = DefaultThresholdFractions;
    Plate plate;
    // Built from the members above, which therefore come first. Tests change the wells and the
    // plate directly afterwards, and the exchange works with the changed values.
    PlateExchange exchange{toolkit, wells, nWells, fractions, plate};

    DilutionPlate() {
        // The curves are centred on captures 22, 25.32, 28.64 and 31.96. A ten-fold dilution costs
        // 3.32 captures when the signal doubles each time, since 2^3.32 is about 10, so the
        // expected efficiency is close to 100 %. The sine is a small ripple standing in for noise.
        for (int w = 0; w < nWells; ++w)
            for (int i = 0; i <= 40; ++i)
                wells.Values(1, w).push_back(1000 + std::sin(i) +
                                             3000 / (1 + std::exp(-0.5 * (i - 22 - 3.32 * w))));
        // One factor per capture, 41 in all.
        wells.Factors(1).assign(41, 1.0);
    }
};

void WriteText(const char* path, const char* text) {
    // Binary mode keeps the line ends exactly as the test wrote them.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(PlateExchange, TakesTheSamplesBesideTheDataFileForTheEfficiencyAndTheExport) {
    testing::WorkingFolder folder;
    DilutionPlate plate;
    EXPECT_EQ(plate.exchange.EfficiencyLine(), "") << "no standards yet";
    WriteText("samples.csv", "1,D6,std,1e6\n2,D5,std,1e5\n3,D4,std,1e4\n4,Patient,unkn,\n");
    plate.exchange.DataChanged((folder.Path() / "Fluorescence_Data_2026-01-02_030405.txt").string(),
                               true);
    const std::string line = plate.exchange.EfficiencyLine();
    // A search from the end limited to position 0 is a test for the prefix.
    EXPECT_EQ(line.rfind("FAM: E = ", 0), 0U) << line;
    // The prefix is 9 characters long, so the number starts at index 9. The expected value follows
    // from 10^(1/3.32) - 1, about 1.0, shown in percent.
    EXPECT_NEAR(testing::ReadNumber(line.substr(9)), 100, 5) << line;

    plate.toolkit.chosenFiles.push_back("plate.csv");
    plate.exchange.Export(false);
    ASSERT_EQ(plate.toolkit.fileRequests.size(), 1U);
    EXPECT_EQ(plate.toolkit.fileRequests[0].filter, PlateExchange::ExportFilter);
    // The name offered is the data file's with the extension rdml; the extension of the file
    // actually chosen decides the format, here a CSV table.
    EXPECT_EQ(plate.toolkit.fileRequests[0].defaultName,
              "Fluorescence_Data_2026-01-02_030405.rdml");
    const std::string table = FileText("plate.csv");
    EXPECT_NE(table.find(",Patient,unkn,"), std::string::npos) << table;
    EXPECT_NE(table.find(CurveCsvHeader), std::string::npos) << table;

    // The folder does not exist, so writing fails and the operator gets a message that begins with
    // the failure text.
    plate.toolkit.chosenFiles.push_back("missing/plate.rdml");
    plate.exchange.Export(false);
    ASSERT_EQ(plate.toolkit.shown.size(), 1U);
    EXPECT_EQ(plate.toolkit.shown[0].text.rfind(PlateExchange::ExportFailure, 0), 0U);
}

// HEX, a reference dye, rises at nearly the same capture in every well: a curve through it
// would be nonsense, so the standards are given for FAM alone.
TEST(PlateExchange, StandardsGivenForOneChannelMakeOnlyThatChannelsCurve) {
    testing::WorkingFolder folder;
    DilutionPlate plate;
    // HEX is centred on captures 20 to 20.3 only, 0.1 apart, while the quantities fall ten-fold.
    for (int w = 0; w < plate.nWells; ++w)
        for (int i = 0; i <= 40; ++i)
            plate.wells.Values(2, w).push_back(1000 + std::cos(i) +
                                               3000 / (1 + std::exp(-0.5 * (i - 20 - 0.1 * w))));
    plate.wells.Factors(2).assign(41, 1.0);
    const std::string data = (folder.Path() / "data.txt").string();
    const std::string standards = "1,D6,std,1e6\n2,D5,std,1e5\n3,D4,std,1e4\n";
    WriteText("samples.csv", standards.c_str());
    plate.exchange.DataChanged(data, true);
    EXPECT_NE(plate.exchange.EfficiencyLine().find("HEX: "), std::string::npos)
        << "a line without a channel is for every channel";

    // The same standards, now tied to FAM by the target column; the second DataChanged reads the
    // rewritten file.
    WriteText("samples.csv", "well,sample,type,quantity,target\n1,D6,std,1e6,FAM\n"
                             "2,D5,std,1e5,FAM\n3,D4,std,1e4,FAM\n");
    plate.exchange.DataChanged(data, true);
    const std::string line = plate.exchange.EfficiencyLine();
    EXPECT_EQ(line.rfind("FAM: E = ", 0), 0U) << line;
    EXPECT_EQ(line.find("HEX"), std::string::npos) << line;
}

// The plate file a run left beside its data file comes before a folder's samples file; the
// plate, once edited, is what the standard curves and the exports take.
TEST(PlateExchange, ARunsPlateFileSetsThePlateUpAndTheEditedPlateIsExported) {
    testing::WorkingFolder folder;
    DilutionPlate plate;
    // Both files are present, so well 1 named D6 rather than Other shows which of them was taken.
    WriteText("samples.csv", "1,Other,unkn,\n");
    WriteText("Plate_Data_2026-01-02_030405.csv",
              "well,sample,type,quantity\n1,D6,std,1e6\n2,D5,std,1e5\n3,D4,std,1e4\n");
    const std::string data = (folder.Path() / "Fluorescence_Data_2026-01-02_030405.txt").string();
    plate.exchange.DataChanged(data, true);
    EXPECT_EQ(plate.plate.wells[0], (Sample{"D6", SampleType::Standard, 1e6}));
    EXPECT_EQ(plate.exchange.EfficiencyLine().rfind("FAM: E = ", 0), 0U);

    // Turns the third standard into a patient sample, leaving two quantities where a curve needs
    // three.
    plate.plate.wells[2] = {"Patient", SampleType::Unknown, std::nullopt};
    EXPECT_EQ(plate.exchange.EfficiencyLine(),
              "FAM: no standard curve: 2 standard quantities called positive; a curve needs 3");
    plate.toolkit.chosenFiles.push_back("plate.csv");
    plate.exchange.Export(false);
    EXPECT_NE(FileText("plate.csv").find(",Patient,unkn,"), std::string::npos);
    // An empty path stands for captures with no data file; the edited plate must survive it.
    plate.exchange.DataChanged({}, true); // a run's own captures
    EXPECT_EQ(plate.plate.wells[2].name, "Patient");
}

TEST(PlateExchange, ABadSamplesFileIsShownAndTheDefaultsStand) {
    testing::WorkingFolder folder;
    DilutionPlate plate;
    WriteText("samples.csv", "1,D6,std,\n");
    plate.exchange.DataChanged((folder.Path() / "data.txt").string(), true);
    ASSERT_EQ(plate.toolkit.shown.size(), 1U);
    EXPECT_NE(plate.toolkit.shown[0].text.find("line 1: a standard needs its quantity"),
              std::string::npos);
    // No standard was taken over from the rejected file, so there is no curve to report.
    EXPECT_EQ(plate.exchange.EfficiencyLine(), "");
}

// A data file's captures carry no temperatures: a melt export would invent them.
TEST(PlateExchange, AMeltExportOfCapturesWithoutTemperaturesIsRefused) {
    testing::WorkingFolder folder;
    DilutionPlate plate;
    // With false passed here, the melt export is refused before a file is requested, while the
    // amplification export below still goes through.
    plate.exchange.DataChanged((folder.Path() / "data.txt").string(), false);
    plate.exchange.Export(true);
    EXPECT_TRUE(plate.toolkit.fileRequests.empty()) << "nothing is asked";
    ASSERT_EQ(plate.toolkit.shown.size(), 1U);
    EXPECT_EQ(plate.toolkit.shown[0].text, PlateExchange::NoMeltExport);

    plate.toolkit.chosenFiles.push_back("plate.rdml");
    plate.exchange.Export(false);
    EXPECT_TRUE(std::filesystem::exists("plate.rdml")) << "its amplification is exported";
}

} // namespace
} // namespace tavrion
