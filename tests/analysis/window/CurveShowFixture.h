#pragma once

#include <gtest/gtest.h>

#include "analysis/window/CCurveShow.h"
#include "link/RunProgress.h"
#include "plate/DataPositions.h"
#include "support/FakeToolkit.h"
#include "support/RecordingChart.h"

namespace tavrion::testing {

// The window as the Qt side builds it: a recording chart per window built.
class RecordingFrame : public CurveWindowFrame {
  public:
    Chart& BuildWindow() override {
        ++builds;
        chart = RecordingChart{};
        return chart;
    }
    void PresentWindow() override { ++presents; }
    void CloseWindow() override { closeAsked = true; }

    RecordingChart chart;
    int builds = 0;
    int presents = 0;
    bool closeAsked = false;
};

// One curve window over its own well series, with four wells in use.
struct CurveShowParts {
    explicit CurveShowParts(int wellCount = 4)
        : nWells(wellCount),
          show{{toolkit, run, {frame, wells, table, nWells}, fractions, window}} {}

    // The operator clicks Raw mode: the box turns over, then its handler runs.
    void ClickRawMode() {
        show.RawMode = !show.RawMode;
        show.OnRawMode();
    }
    const RecordingChart& Chart() const { return window.chart; }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const auto& s : window.chart.series)
            labels.push_back(s.label);
        return labels;
    }

    FakeToolkit toolkit;
    RunProgress run;
    PixelFrame frame{};
    WellSeries wells;
    DataPositions positions;
    DataPositions* table = &positions;
    int nWells;
    ThresholdFractions fractions = DefaultThresholdFractions;
    RecordingFrame window;
    CCurveShow show;
};

} // namespace tavrion::testing
