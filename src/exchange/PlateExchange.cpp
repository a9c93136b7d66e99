#include "exchange/PlateExchange.h"

#include "exchange/ExportError.h"
#include "exchange/PlateExport.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

constexpr const char* DefaultExportName = "plate.rdml";

bool HasStandards(const SampleSheet& samples) {
    for (int w = 0; w < WellSeries::Wells; ++w)
        for (int channel = 0; channel < WellSeries::Channels; ++channel)
            if (samples.Of(w, channel).type == SampleType::Standard)
                return true;
    return false;
}

} // namespace

PlateExchange::PlateExchange(Toolkit& toolkit, const WellSeries& wells, const int& nWells,
                             const ThresholdFractions& fractions)
    : toolkit_(toolkit), wells_(wells), nWells_(nWells), fractions_(fractions) {}

void PlateExchange::DataChanged(const std::string& dataFile, bool temperaturesRecorded) {
    dataFile_ = dataFile;
    temperaturesRecorded_ = temperaturesRecorded;
    samples_ = {};
    const std::filesystem::path samplesFile =
        dataFile_.empty() ? std::filesystem::path() : dataFile_.parent_path() / SamplesFileName;
    std::error_code error;
    if (!samplesFile.empty() && std::filesystem::exists(samplesFile, error)) {
        try {
            samples_ = SampleSheet::Read(samplesFile);
        } catch (const SampleSheetError& problem) {
            toolkit_.ShowMessage(problem.what());
        }
    }
    standardsKnown_ = HasStandards(samples_);
}

PlateReport PlateExchange::Report(bool melt) const {
    CurveReportSettings settings;
    settings.melt = melt;
    settings.nWells = nWells_;
    settings.thresholdFraction = fractions_;
    return BuildPlateReport(AnalyseCurves(wells_, settings), samples_);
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
    if (!standardsKnown_)
        return {};
    return tavrion::EfficiencyLine(Report());
}

} // namespace tavrion
