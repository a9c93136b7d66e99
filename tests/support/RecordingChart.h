/*
 * Holds the chart's state in public fields that a test reads directly. AddLineSeries hands out an
 * id, and points, label, style and visibility are then set through it. A setter overwrites, so a
 * field shows the last value given and not the history; redraws are counted.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ports/Chart.h"

namespace tavrion::testing {

// A chart that keeps everything it is given, for assertions: every series whole, in order.
class RecordingChart : public Chart {
  public:
    struct Series {
        std::vector<double> x;
        std::vector<double> y;
        std::string label;
        ChartColour colour;
        int width = 0;
        bool visible = false;
    };

    std::vector<Series> series;
    // An axis has no entry until it is set, which tells an untouched axis from one given default
    // values.
    std::map<ChartAxis, AxisRange> ranges;
    std::map<ChartAxis, std::string> titles;
    std::map<ChartAxis, bool> gridVisible;
    bool axesCreated = false;
    bool legendVisible = false;
    int redraws = 0;

    void CreateAxes() override { axesCreated = true; }
    void SetAxisRange(ChartAxis axis, const AxisRange& range) override { ranges[axis] = range; }
    void SetAxisTitle(ChartAxis axis, const std::string& title) override { titles[axis] = title; }
    void SetLegendVisible(bool visible) override { legendVisible = visible; }
    void SetGridVisible(ChartAxis axis, bool visible) override { gridVisible[axis] = visible; }
    // Ids given out before no longer hold, and numbering starts again at 0. Axes, titles and
    // counters stay.
    void RemoveAllSeries() override { series.clear(); }
    SeriesId AddLineSeries() override {
        series.emplace_back();
        // The id is the index in `series`: 0 for the first, 1 for the second.
        return series.size() - 1;
    }
    void SetPoints(SeriesId id, const std::vector<double>& x,
                   const std::vector<double>& y) override {
        // at() throws std::out_of_range for an id beyond the list, so a call on a series that was
        // not added does not pass unnoticed.
        series.at(id).x = x;
        series.at(id).y = y;
    }
    void SetLabel(SeriesId id, const std::string& label) override { series.at(id).label = label; }
    void SetStyle(SeriesId id, ChartColour colour, int widthPixels) override {
        series.at(id).colour = colour;
        series.at(id).width = widthPixels;
    }
    void SetVisible(SeriesId id, bool visible) override { series.at(id).visible = visible; }
    void Redraw() override { ++redraws; }

    // The series with this label, or nullptr.
    const Series* Find(const std::string& label) const {
        // The first match wins when labels repeat. The pointer leads into `series`, so adding or
        // removing series can invalidate it.
        for (const auto& s : series)
            if (s.label == label)
                return &s;
        return nullptr;
    }
};

} // namespace tavrion::testing
