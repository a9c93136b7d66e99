#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "analysis/window/CurveExchange.h"
#include "exchange/PlateReport.h"
#include "plate/ThresholdFraction.h"
#include "plate/WellSeries.h"

namespace tavrion {

class Toolkit;

// The curve window's exports and standard curves, with the samples of the program's plate
// set-up. Importing a data file sets the plate up from the plate file beside it, else from
// "samples.csv" in its folder, else blank; a run's own captures keep the plate they ran with.
// Until the plate is edited, the file's own lines serve the exports, a type per channel
// included.
class PlateExchange : public CurveExchange {
  public:
    static constexpr const char* SamplesFileName = "samples.csv";
    static constexpr const char* ExportTitle = "Export";
    static constexpr const char* ExportFilter = "RDML(*.rdml)|*.rdml|CSV(*.csv)|*.csv||";
    static constexpr const char* ExportFailure = "Export failed: ";

    PlateExchange(Toolkit& toolkit, const WellSeries& wells, const int& nWells,
                  const ThresholdFractions& fractions, Plate& plate);

    static constexpr const char* NoMeltExport =
        "This data file records no block temperatures, so its melt curves cannot be exported. "
        "The run's experiment file (\"Load Json\") has them.";

    // Reads the plate beside `dataFile`; a bad one is shown and left unused.
    void DataChanged(const std::string& dataFile, bool temperaturesRecorded) override;
    void RunShown(const std::string& dataFile, bool temperaturesRecorded,
                  const Plate& plate) override;
    void Export(bool melt) override;
    std::string EfficiencyLine() override;
    // The imported data file the plate belongs to; empty for a run's own captures.
    const std::filesystem::path& DataFile() const { return dataFile_; }

  private:
    PlateReport Report(bool melt = false) const;
    SampleSheet Samples() const;

    Toolkit& toolkit_;
    const WellSeries& wells_;
    const int& nWells_;
    const ThresholdFractions& fractions_;
    Plate& plate_;
    std::optional<SampleSheet> fileSamples_; // the imported file's, while the plate is its
    Plate plateOfFile_;
    std::filesystem::path dataFile_;
    bool temperaturesRecorded_ = true;
};

} // namespace tavrion
