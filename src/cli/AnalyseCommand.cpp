/*
 * Adds the `analyse` subcommand, which reads one plate, analyses its curves and prints them as CSV
 * or JSON. Parsing fills a shared AnalyseOptions; once it is complete, the callback checks the
 * curve limits, runs Analyse and leaves the exit status with the caller. Analyse prints either the
 * bare curve rows or, when the input names its samples, a plate report built from the same rows.
 */
#include "cli/AnalyseCommand.h"

#include <memory>

#include "analysis/window/CurveReport.h"
#include "cli/CurveLimitOptions.h"
#include "cli/ExitStatus.h"
#include "cli/InputFailure.h"
#include "cli/NumberBetween.h"
#include "cli/PlateInput.h"
#include "cli/StandardOutput.h"
#include "exchange/ReportFormat.h"

namespace tavrion {

namespace {

// The "Log threshold" boxes accept 5 to 50 percent.
constexpr double LowestThreshold = 5;
constexpr double HighestThreshold = 50;

struct AnalyseOptions {
    PlateInputOptions plate;
    bool melt = false;
    std::vector<std::string> thresholds;
    std::string format = "csv";
    StandardCurveLimits limits;
};

int Analyse(const AnalyseOptions& options) {
    const auto [input, samples, named] = ReadPlateInput(options.plate, options.melt);
    CurveReportSettings settings{input.nWells, input.thresholdFraction, options.melt, std::nullopt};
    // Without --thresholds the setting stays unset. The copy does not check the length itself: it
    // relies on the option accepting exactly one percentage per curve channel.
    if (!options.thresholds.empty()) {
        settings.logThreshold.emplace();
        std::copy(options.thresholds.begin(), options.thresholds.end(),
                  settings.logThreshold->begin());
    }
    const auto rows = AnalyseCurves(input.wells, settings);
    const bool json = options.format == "json";
    if (!named)
        StandardOutput::Write(json ? FormatJson(rows) : FormatCsv(rows));
    else {
        const PlateReport report = BuildPlateReport(rows, samples, options.limits);
        StandardOutput::Write(json ? FormatJson(report) : FormatCsv(report));
    }
    return ExitStatus::Success;
}

} // namespace

void AddAnalyseCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<AnalyseOptions>();
    CLI::App* analyse = app.add_subcommand(
        "analyse", "Print each well's and channel's Ct, call, fit and MT as the curve window "
                   "shows them after an import");
    AddPlateInputOptions(
        *analyse, options->plate,
        "Samples file (well,sample,type,quantity[,channel]): adds the sample columns and "
        "the standard curves (default: the plate the run recorded)");
    analyse->add_flag("--melt", options->melt, "Melt curves, as with \"Melt curve\" checked");
    analyse->add_option("--thresholds", options->thresholds, "Log thresholds P1,P2,P3,P4 in %")
        ->delimiter(',')
        ->expected(CurveChannels)
        ->check(NumberBetween(LowestThreshold, HighestThreshold));
    analyse->add_option("--format", options->format, "Output format")
        ->check(CLI::IsMember({"csv", "json"}));
    AddCurveLimitOptions(*analyse, options->limits);
    // The callback holds its own share of the options, so the fields the parser writes to outlive
    // this function. `status` is held by reference and must still exist when the command line is
    // parsed.
    analyse->final_callback([options, &status] {
        // Comes before any input is read, so limits that are refused cost no analysis.
        CheckCurveLimits(options->limits);
        status = ExitOnInputError([&] { return Analyse(*options); });
    });
}

} // namespace tavrion
