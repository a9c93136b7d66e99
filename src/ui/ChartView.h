#pragma once

#include <map>
#include <vector>

#include <QChartView>

#include "common/PolylineDecimation.h"
#include "ports/Chart.h"

class QLegendMarker;
class QLineSeries;
class QValueAxis;

namespace tavrion::ui {

// The Chart port on Qt Charts. It keeps every series whole and hands Qt a copy decimated to
// the plot's pixel columns, so that a preview of hundreds of thousands of steps draws at once
// and looks the same; a resize decimates again. Axis ticks fall on round numbers, and the
// legend's font shrinks when its labels would not fit at the usual size.
class ChartView : public QChartView, public Chart {
  public:
    explicit ChartView(QWidget* parent = nullptr);

    void CreateAxes() override;
    void SetAxisRange(ChartAxis axis, const AxisRange& range) override;
    void SetAxisTitle(ChartAxis axis, const std::string& title) override;
    void SetLegendVisible(bool visible) override;
    void SetGridVisible(ChartAxis axis, bool visible) override;
    void RemoveAllSeries() override;
    SeriesId AddLineSeries() override;
    void SetPoints(SeriesId series, const std::vector<double>& x,
                   const std::vector<double>& y) override;
    void SetLabel(SeriesId series, const std::string& label) override;
    void SetStyle(SeriesId series, ChartColour colour, int widthPixels) override;
    void SetVisible(SeriesId series, bool visible) override;
    void Redraw() override;

    // What Qt was given to draw for a series.
    const QLineSeries* DrawnSeries(SeriesId series) const;
    QValueAxis* Axis(ChartAxis axis) const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Line {
        QLineSeries* drawn;
        QLegendMarker* marker; // looked up once: a lookup walks every marker of the legend
        Polyline whole;
    };
    Line& Used(SeriesId series);
    std::size_t PixelColumns() const;
    void Decimate(Line& line) const;
    void ScheduleRanges();
    void ApplyRanges();
    void ApplyRange(ChartAxis axis);
    void AttachToAxes(QLineSeries& series);
    void ShowInLegend(const Line& line, bool shown);
    void AnchorAxes();
    void FitLegend();

    QFont legendFont_;        // the font a legend of few labels keeps
    std::vector<Line> lines_; // the first used_ are drawn; the rest wait hidden for reuse
    std::size_t used_ = 0;
    bool rangesDue_ = false;
    QLineSeries* anchor_ = nullptr;
    std::map<ChartAxis, AxisRange> ranges_;
    std::map<ChartAxis, QString> titles_;
    std::map<ChartAxis, QValueAxis*> axes_;
};

} // namespace tavrion::ui
