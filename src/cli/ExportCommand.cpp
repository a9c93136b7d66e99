/*
 * Runs the export command: it reads a plate, analyses its curves, builds a report with the samples
 * and curve limits, and writes that as RDML, CSV or both. Parsing only fills ExportOptions; the
 * work starts in the final callback, which checks the options and leaves the exit status with the
 * caller. WritePlateExports is kept apart from the reading and analysis, so it can also write a
 * report made elsewhere.
 */
#include "cli/ExportCommand.h"

#include <chrono>
#include <iostream>
#include <memory>

#include "analysis/window/CurveReport.h"
#include "cli/CurveLimitOptions.h"
#include "cli/ExitStatus.h"
#include "cli/InputFailure.h"
#include "cli/PlateInput.h"
#include "exchange/ExportError.h"
#include "exchange/PlateExport.h"

namespace tavrion {

namespace {

struct ExportOptions {
    PlateInputOptions plate;
    std::string rdml;
    std::string csv;
    StandardCurveLimits limits;
    bool melt = false;
};

int Export(const ExportOptions& options) {
    // Done before the plate is read and analysed, so a clash between file names is reported before
    // that work.
    RequireSeparateOutputs(PlateInputFiles(options.plate),
                           {{"--rdml", options.rdml}, {"--csv", options.csv}});
    const auto [input, samples, named] = ReadPlateInput(options.plate, options.melt);
    const CurveReportSettings settings{input.nWells, input.thresholdFraction, options.melt,
                                       std::nullopt};
    const PlateReport report =
        BuildPlateReport(AnalyseCurves(input.wells, settings), samples, options.limits);
    // The time passed here is the moment of the export, taken from the system clock.
    const RunDescription run = DescribeRun(
        options.plate.file, LocalTimeAt(std::chrono::system_clock::now()), input.nWells);
    return WritePlateExports({options.rdml, options.csv}, report, input.wells, run);
}

} // namespace

int WritePlateExports(const ExportFiles& files, const PlateReport& report, const WellSeries& wells,
                      const RunDescription& run) {
    // RDML is written first. If it fails, the CSV is not attempted; if the CSV fails, the RDML
    // file already written stays.
    try {
        if (!files.rdml.empty())
            ExportPlate(files.rdml, ExportFormat::Rdml, report, wells, run);
        if (!files.csv.empty())
            ExportPlate(files.csv, ExportFormat::Csv, report, wells, run);
    } catch (const ExportError& error) {
        std::cerr << "tavrion-cli: " << error.what() << "\n";
        return ExitStatus::WriteFailure;
    }
    return ExitStatus::Success;
}

void AddExportCommand(CLI::App& app, int& status) {
    // The parser keeps references to these fields after this function returns; the callback's
    // shared pointer keeps them alive until then.
    auto options = std::make_shared<ExportOptions>();
    CLI::App* command = app.add_subcommand(
        "export", "Write the plate's analysis, samples and standard curves as RDML 1.3 or CSV");
    AddPlateInputOptions(
        *command, options->plate,
        "Samples file (well,sample,type,quantity[,channel]); default: the plate the run "
        "recorded, else \"Well N\", unkn");
    CLI::Option* rdml = command->add_option("--rdml", options->rdml, "RDML archive to write");
    CLI::Option* csv = command->add_option("--csv", options->csv, "CSV table to write");
    command->add_flag("--melt", options->melt,
                      "A melt run: melt points and temperatures only, as \"Melt curve\" checked");
    AddCurveLimitOptions(*command, options->limits);
    // Captures status by reference, so the caller's variable must live until parsing has finished.
    command->final_callback([options, &status, rdml, csv] {
        // One of the two outputs is enough, which marking each option as required could not
        // express.
        if (rdml->empty() && csv->empty())
            throw CLI::RequiredError("--rdml or --csv");
        CheckCurveLimits(options->limits);
        status = ExitOnInputError([&] { return Export(*options); });
    });
}

} // namespace tavrion
