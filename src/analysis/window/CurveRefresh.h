#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/curves/CurveAnalysis.h"
#include "plate/WellSeries.h"
#include "ports/Chart.h"

namespace tavrion {

// The wells (0-15) and channels a refresh analyses and draws.
struct CurveSelection {
    std::array<bool, CurveWells> wells{};
    ChannelSelection channels{};
};

// The window's settings a refresh reads.
struct CurveRefreshSettings {
    const CurveOptions& options;
    const std::array<std::string, CurveChannels>& logThreshold; // the boxes as typed
    bool meltRun = false; // a melt run computes no threshold Ct
};

// One refresh of the curve chart: every series removed, then the selected wells' data series,
// their fitted or melt curves, their Ct markers and the value axis. The window refreshes the
// wells of its boxes; the console every well.
class CurveRefresh {
  public:
    CurveRefresh(const WellSeries& wells, CurveAnalysis& analysis, const CurveDisplayScales& scales)
        : wells_(wells), analysis_(analysis), scales_(scales) {}

    void Draw(Chart& chart, const CurveSelection& selection, const CurveRefreshSettings& settings);

  private:
    bool ByTemperature(int channel, const CurveOptions& options, int points) const;
    std::string TimeTitle(const ChannelSelection& channels, const CurveOptions& options,
                          int points) const;
    void DrawDataSeries(Chart& chart, int channel, int well, const CurveOptions& options,
                        const std::vector<double>& abscissa);
    void DrawMeltCurves(Chart& chart, int well, const ChannelSelection& channels);

    const WellSeries& wells_;
    CurveAnalysis& analysis_;
    const CurveDisplayScales& scales_;
};

// 0, 1, ..., count - 1: the capture axis.
std::vector<double> CaptureIndexes(std::size_t count);
// A series labelled and coloured as the window draws a well's channel.
void AddCurveSeries(Chart& chart, int well, int channel, const std::string& label,
                    const std::vector<double>& x, const std::vector<double>& y);
void SetValueAxis(Chart& chart, double minimum, double maximum);

// The time axis of amplification curves.
inline constexpr const char* CycleTitle = "Cycle";
// The value axis of amplification curves, on a linear or a logarithmic scale.
std::string FluorescenceTitle(bool logScale);
void SetAxisTitles(Chart& chart, const std::string& value, const std::string& time);

} // namespace tavrion
