/*
 * Links the curve window to the program's plate: it loads the samples that belong to a data file,
 * and turns the current curves and samples into an export or the efficiency line. DataChanged and
 * RunShown replace the shared plate, while Samples decides at each use whether the file's sheet or
 * the plate speaks. Reports are built afresh on each call, so they follow later edits, thresholds
 * and well counts.
 */
#include "exchange/PlateExchange.h"

#include "acquisition/files/CompanionFile.h"
#include "exchange/ExportError.h"
#include "exchange/PlateExport.h"
#include "exchange/PlateSheet.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

constexpr const char* DefaultExportName = "plate.rdml";

// Looks at each channel of each well, because a sheet can give one well different types per
// channel.
bool HasStandards(const SampleSheet& samples) {
    for (int w = 0; w < WellSeries::Wells; ++w)
        for (int channel = 0; channel < WellSeries::Channels; ++channel)
            if (samples.Of(w, channel).type == SampleType::Standard)
                return true;
    return false;
}

// The plate file a run wrote beside its data file, else a samples file in its folder.
std::filesystem::path PlateFileOf(const std::filesystem::path& dataFile) {
    // With an error code, exists does not throw when the file system call fails.
    std::error_code error;
    const std::filesystem::path own = PlateFilePath(dataFile);
    if (std::filesystem::exists(own, error))
        return own;
    const std::filesystem::path shared = dataFile.parent_path() / PlateExchange::SamplesFileName;
    return std::filesystem::exists(shared, error) ? shared : std::filesystem::path();
}

} // namespace

PlateExchange::PlateExchange(Toolkit& toolkit, const WellSeries& wells, const int& nWells,
                             const ThresholdFractions& fractions, Plate& plate)
    : toolkit_(toolkit), wells_(wells), nWells_(nWells), fractions_(fractions), plate_(plate) {}

void PlateExchange::DataChanged(const std::string& dataFile, bool temperaturesRecorded) {
    dataFile_ = dataFile;
    temperaturesRecorded_ = temperaturesRecorded;
    // Without a data file the plate is left as it is.
    if (dataFile_.empty())
        return;
    // Blank the plate before looking for a new file, so that a missing or bad one does not leave
    // the previous run's samples on these curves.
    plate_ = {};
    fileSamples_.reset();
    const std::filesystem::path plateFile = PlateFileOf(dataFile_);
    if (plateFile.empty())
        return;
    try {
        const SampleSheet samples = SampleSheet::Read(plateFile);
        // The check comes before anything is stored, so a sheet with wells the instrument lacks
        // leaves the plate blank.
        samples.CheckWellsOnPlate(nWells_, plateFile.string());
        fileSamples_ = samples;
        plate_ = plateOfFile_ = PlateNamedBy(*fileSamples_);
    } catch (const SampleSheetError& problem) {
        toolkit_.ShowMessage(problem.what());
    }
}

void PlateExchange::RunShown(const std::string& dataFile, bool temperaturesRecorded,
                             const Plate& plate) {
    dataFile_ = dataFile;
    temperaturesRecorded_ = temperaturesRecorded;
    // Dropping the file's sheet makes Samples use the given plate, even if it equals the one last
    // read.
    fileSamples_.reset();
    plate_ = plate;
}

SampleSheet PlateExchange::Samples() const {
    // Compares contents, so undoing an edit back to the file's plate brings the file's own lines
    // back into use.
    return fileSamples_ && plate_ == plateOfFile_ ? *fileSamples_ : SheetOf(plate_);
}

PlateReport PlateExchange::Report(bool melt) const {
    CurveReportSettings settings;
    settings.melt = melt;
    settings.nWells = nWells_;
    settings.thresholdFraction = fractions_;
    return BuildPlateReport(AnalyseCurves(wells_, settings), Samples());
}

// Melt points over stand-in temperatures would be a plausible, wrong melt curve.
void PlateExchange::Export(bool melt) {
    if (melt && !temperaturesRecorded_) {
        toolkit_.ShowMessage(NoMeltExport);
        return;
    }
    FileChooserRequest request;
    request.save = true;
    request.title = ExportTitle;
    request.filter = ExportFilter;
    request.defaultExtension = "rdml";
    // For example, a data file run7.csv suggests run7.rdml.
    request.defaultName =
        dataFile_.empty() ? DefaultExportName : dataFile_.stem().string() + ".rdml";
    request.overwritePrompt = true;
    const auto path = toolkit_.ChooseFile(request);
    if (!path)
        return;
    const RunDescription run = DescribeRun(dataFile_, toolkit_.Now(), nWells_);
    try {
        ExportPlate(*path, ExportFormatOf(*path), Report(melt), wells_, run);
    } catch (const ExportError& error) {
        toolkit_.ShowMessage(std::string(ExportFailure) + error.what());
    }
}

std::string PlateExchange::EfficiencyLine() {
    // Returning early spares the curve analysis when no sample is a standard.
    if (!HasStandards(Samples()))
        return {};
    // The qualification is needed: the member's name hides the free function that formats the
    // report.
    return tavrion::EfficiencyLine(Report());
}

} // namespace tavrion
