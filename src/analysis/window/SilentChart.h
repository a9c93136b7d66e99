#pragma once

#include "ports/Chart.h"

namespace tavrion {

// The console has no window: the curve analysis draws into this chart, which keeps nothing.
class SilentChart : public Chart {
  public:
    void CreateAxes() override {}
    void SetAxisRange(ChartAxis, const AxisRange&) override {}
    void SetAxisTitle(ChartAxis, const std::string&) override {}
    void SetLegendVisible(bool) override {}
    void SetGridVisible(ChartAxis, bool) override {}
    void RemoveAllSeries() override {}
    SeriesId AddLineSeries() override { return nextSeries_++; }
    void SetPoints(SeriesId, const std::vector<double>&, const std::vector<double>&) override {}
    void SetLabel(SeriesId, const std::string&) override {}
    void SetStyle(SeriesId, ChartColour, int) override {}
    void SetVisible(SeriesId, bool) override {}
    void Redraw() override {}

  private:
    SeriesId nextSeries_ = 0;
};

} // namespace tavrion
