#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "acquisition/capture/MainControlFixture.h"
#include "analysis/window/CurveReport.h"
#include "cli/AnalysisInput.h"

namespace tavrion {
namespace {

// The virtual plate's FAM wells (1-based) by planted midpoint: five tenfold dilutions in
// duplicate, 3.3 cycles apart, and four single wells between them.
const std::map<int, double> PlantedMidpoints = {
    {1, 20.0}, {2, 20.0}, {3, 23.3},  {4, 23.3},  {5, 26.6},  {6, 26.6},  {7, 30.0},
    {8, 30.0}, {9, 33.3}, {10, 33.3}, {11, 21.9}, {12, 27.4}, {13, 31.7}, {14, 34.0}};
constexpr int NoTemplateWells[] = {15, 16};
constexpr double DilutionStep = 3.3;

class RunThenAnalyse : public testing::MainControlFixture {
  protected:
    RunThenAnalyse() {
        using F = ProtocolField;
        // The installed protocol's 40 cycles with short holds.
        for (F field : {F::InitDenTime, F::DenTime, F::AnnTime, F::ExtTime, F::HoldTime})
            dlg.Operation.FieldText[field] = "2";
        SelectChannels(0b0011);
    }

    std::filesystem::path RunDataFile() {
        page.OnTestCycler();
        for (long long t = 0; t < 36'000'000 && run.State == RunState::Running; t += 100)
            toolkit.Advance(100);
        EXPECT_NE(run.State, RunState::Running);
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "ImgData"))
            if (entry.path().filename().string().starts_with("Fluorescence_Data_"))
                return entry.path();
        return {};
    }
};

TEST_F(RunThenAnalyse, TheDefaultPlateCallsItsDilutionSeriesInOrderAndItsControlsNegative) {
    const std::filesystem::path file = RunDataFile();
    ASSERT_FALSE(file.empty());
    const AnalysisInput input = ReadAnalysisInput(file, {}, false);
    CurveReportSettings settings;
    settings.nWells = input.nWells;
    std::map<int, CurveRow> fam;
    for (const CurveRow& row : AnalyseCurves(input.wells, settings))
        if (row.channel == 1)
            fam[row.well] = row;
    ASSERT_EQ(fam.size(), 16U);
    EXPECT_EQ(fam[1].values, 41U) << "40 captures, the first stored twice";

    for (const auto& [well, midpoint] : PlantedMidpoints) {
        EXPECT_TRUE(fam[well].positive) << "well " << well << " Ct " << fam[well].ct;
        // The fitted slope is the planted 0.5, so the Ct sits a fixed distance before the midpoint.
        EXPECT_NEAR(fam[well].ct, midpoint - 5.4, 0.5) << "well " << well;
    }
    for (int well : NoTemplateWells)
        EXPECT_FALSE(fam[well].positive) << "well " << well << " Ct " << fam[well].ct;

    std::vector<std::pair<double, double>> byMidpoint; // (planted midpoint, Ct)
    for (const auto& [well, midpoint] : PlantedMidpoints)
        byMidpoint.emplace_back(midpoint, fam[well].ct);
    std::sort(byMidpoint.begin(), byMidpoint.end());
    for (std::size_t i = 1; i < byMidpoint.size(); ++i)
        EXPECT_GT(byMidpoint[i].second, byMidpoint[i - 1].second - 0.2) << "planted order";
    for (int pair = 1; pair <= 7; pair += 2) // wells 1+2 .. 7+8 against the next dilution
        EXPECT_NEAR((fam[pair + 2].ct + fam[pair + 3].ct - fam[pair].ct - fam[pair + 1].ct) / 2,
                    DilutionStep, 0.3)
            << "wells " << pair << " and " << pair + 1;
}

// ROX well 1 of the virtual plate saturates and its other wells are empty: the run halves ROX's
// integration time part-way, and the analysis scales the later captures back up. An empty well
// reads dark through the program's own correction, so the halving leaves it flat.
TEST_F(RunThenAnalyse, EmptyWellsStayNegativeAcrossAnIntegrationTimeHalving) {
    constexpr int Rox = 3;
    SelectChannels(0b0100);
    const std::filesystem::path file = RunDataFile();
    ASSERT_FALSE(file.empty());
    const AnalysisInput input = ReadAnalysisInput(file, {}, false);
    const auto& factors = input.wells.Factors(Rox);
    ASSERT_LT(*std::min_element(factors.begin(), factors.end()), 1.0) << "no halving: no test";
    CurveReportSettings settings;
    settings.nWells = input.nWells;
    for (const CurveRow& row : AnalyseCurves(input.wells, settings)) {
        if (row.channel == Rox && row.well > 1) {
            EXPECT_FALSE(row.positive) << "well " << row.well << " Ct " << row.ct;
        }
    }
}

} // namespace
} // namespace tavrion
