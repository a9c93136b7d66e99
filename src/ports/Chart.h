#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrion {

struct ChartColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const ChartColour&) const = default;
};

struct AxisRange {
    bool automatic = true;
    double minimum = 0;
    double maximum = 0;
};

enum class ChartAxis { Left, Bottom };

// A line chart with a value axis on the left and one at the bottom, a legend and line series.
// Series are drawn in the order added; a fixed axis range clips what lies outside it. An axis
// title given before the axes are created is shown once they are.
class Chart {
  public:
    using SeriesId = std::size_t;

    virtual ~Chart() = default;
    virtual void CreateAxes() = 0;
    virtual void SetAxisRange(ChartAxis axis, const AxisRange& range) = 0;
    virtual void SetAxisTitle(ChartAxis axis, const std::string& title) = 0;
    virtual void SetLegendVisible(bool visible) = 0;
    virtual void SetGridVisible(ChartAxis axis, bool visible) = 0;
    virtual void RemoveAllSeries() = 0;
    virtual SeriesId AddLineSeries() = 0;
    virtual void SetPoints(SeriesId series, const std::vector<double>& x,
                           const std::vector<double>& y) = 0;
    virtual void SetLabel(SeriesId series, const std::string& label) = 0;
    virtual void SetStyle(SeriesId series, ChartColour colour, int widthPixels) = 0;
    virtual void SetVisible(SeriesId series, bool visible) = 0;
    virtual void Redraw() = 0;
};

} // namespace tavrion
