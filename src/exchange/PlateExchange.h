#pragma once

#include <filesystem>
#include <string>

#include "analysis/window/CurveExchange.h"
#include "exchange/PlateReport.h"
#include "plate/ThresholdFraction.h"
#include "plate/WellSeries.h"

namespace tavrion {

class Toolkit;

// The curve window's exports and standard curves. The samples come from "samples.csv" beside
// the imported data file; a run's own captures, or a file without one, have the default
// samples ("Well N", unkn).
class PlateExchange : public CurveExchange {
  public:
    static constexpr const char* SamplesFileName = "samples.csv";
    static constexpr const char* ExportTitle = "Export";
    static constexpr const char* ExportFilter = "RDML(*.rdml)|*.rdml|CSV(*.csv)|*.csv||";
    static constexpr const char* ExportFailure = "Export failed: ";

    PlateExchange(Toolkit& toolkit, const WellSeries& wells, const int& nWells,
                  const ThresholdFractions& fractions);

    static constexpr const char* NoMeltExport =
        "This data file records no block temperatures, so its melt curves cannot be exported. "
        "The run's experiment file (\"Load Json\") has them.";

    // Reads the samples file beside `dataFile`; a bad one is shown and left unused.
    void DataChanged(const std::string& dataFile, bool temperaturesRecorded) override;
    void Export(bool melt) override;
    std::string EfficiencyLine() override;

  private:
    PlateReport Report(bool melt = false) const;

    Toolkit& toolkit_;
    const WellSeries& wells_;
    const int& nWells_;
    const ThresholdFractions& fractions_;
    std::filesystem::path dataFile_;
    SampleSheet samples_;
    bool standardsKnown_ = false;
    bool temperaturesRecorded_ = true;
};

} // namespace tavrion
