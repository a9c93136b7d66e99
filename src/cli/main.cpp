// tavrion-cli: the curve analysis of a data or experiment file, without a window.
#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/AnalysisInput.h"
#include "cli/CurveReport.h"
#include "cli/ReportFormat.h"
#include "common/TextConversion.h"

namespace {

constexpr int InputFailure = 2;
constexpr double LowestThreshold = 5;
constexpr double HighestThreshold = 50;

// The "Log threshold" boxes accept 5 to 50 percent.
std::string ThresholdInRange(const std::string& text) {
    const double value = tavrion::ParseDecimal(text);
    if (value >= LowestThreshold && value <= HighestThreshold)
        return {};
    return "threshold " + text + " is not between 5 and 50";
}

struct AnalyseOptions {
    std::string file;
    std::string positions;
    bool melt = false;
    std::vector<std::string> thresholds;
    std::string format = "csv";
};

void AddAnalyse(CLI::App& app, AnalyseOptions& options) {
    CLI::App* analyse = app.add_subcommand(
        "analyse", "Print each well's and channel's Ct, call, fit and MT as the curve window "
                   "shows them after an import");
    analyse->add_option("FILE", options.file, "Fluorescence data file or experiment file")
        ->required();
    analyse->add_option("--positions", options.positions,
                        "Data-position file (default Trim/dataposition.ini)");
    analyse->add_flag("--melt", options.melt, "Melt curves, as with \"Melt curve\" checked");
    analyse->add_option("--thresholds", options.thresholds, "Log thresholds P1,P2,P3,P4 in %")
        ->delimiter(',')
        ->expected(tavrion::CurveChannels)
        ->check(CLI::Validator(ThresholdInRange, "5..50", "threshold"));
    analyse->add_option("--format", options.format, "Output format")
        ->check(CLI::IsMember({"csv", "json"}));
}

int Analyse(const AnalyseOptions& options) {
    tavrion::AnalysisInput input;
    try {
        input = tavrion::ReadAnalysisInput(options.file, options.positions);
    } catch (const tavrion::InputError& error) {
        std::cerr << "tavrion-cli: " << error.what() << "\n";
        return InputFailure;
    }
    tavrion::CurveReportSettings settings{input.nWells, input.thresholdFraction, options.melt,
                                          std::nullopt};
    if (!options.thresholds.empty()) {
        settings.logThreshold.emplace();
        std::copy(options.thresholds.begin(), options.thresholds.end(),
                  settings.logThreshold->begin());
    }
    const auto rows = tavrion::AnalyseCurves(input.wells, settings);
    std::cout << (options.format == "json" ? tavrion::FormatJson(rows) : tavrion::FormatCsv(rows));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("Tavrion on the command line");
    app.require_subcommand(1);
    AnalyseOptions options;
    AddAnalyse(app, options);
    CLI11_PARSE(app, argc, argv);
    return Analyse(options);
}
