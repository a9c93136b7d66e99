#include "ui/ChartView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

namespace tavrion::ui {

namespace {

// Columns to decimate for before the chart was laid out: a wide plot.
constexpr std::size_t UnlaidColumns = 1600;

Qt::Alignment AlignmentOf(ChartAxis axis) {
    return axis == ChartAxis::Left ? Qt::AlignLeft : Qt::AlignBottom;
}

// The range of every finite value; nothing when there is none.
struct Extent {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void Take(const std::vector<double>& values) {
        for (double value : values) {
            if (std::isfinite(value)) {
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
    }
    bool Empty() const { return low > high; }
};

} // namespace

ChartView::ChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->setVisible(false);
}

void ChartView::CreateAxes() {
    for (ChartAxis axis : {ChartAxis::Left, ChartAxis::Bottom}) {
        if (axes_.contains(axis))
            continue;
        auto* valueAxis = new QValueAxis;
        chart()->addAxis(valueAxis, AlignmentOf(axis));
        axes_[axis] = valueAxis;
        for (Line& line : lines_)
            line.drawn->attachAxis(valueAxis);
    }
}

QValueAxis* ChartView::Axis(ChartAxis axis) const {
    const auto found = axes_.find(axis);
    return found == axes_.end() ? nullptr : found->second;
}

void ChartView::SetAxisRange(ChartAxis axis, const AxisRange& range) {
    ranges_[axis] = range;
    ApplyRange(axis);
}

// An automatic axis spans every point of every series, as given before decimation.
void ChartView::ApplyRange(ChartAxis axis) {
    QValueAxis* valueAxis = Axis(axis);
    if (!valueAxis)
        return;
    const AxisRange range = ranges_.contains(axis) ? ranges_[axis] : AxisRange{};
    if (!range.automatic) {
        valueAxis->setRange(range.minimum, range.maximum);
        return;
    }
    Extent extent;
    for (const Line& line : lines_)
        extent.Take(axis == ChartAxis::Left ? line.whole.y : line.whole.x);
    if (extent.Empty())
        valueAxis->setRange(0, 1);
    else if (extent.low == extent.high)
        valueAxis->setRange(extent.low - 1, extent.high + 1);
    else
        valueAxis->setRange(extent.low, extent.high);
}

void ChartView::SetLegendVisible(bool visible) {
    chart()->legend()->setVisible(visible);
}

void ChartView::SetGridVisible(ChartAxis axis, bool visible) {
    if (QValueAxis* valueAxis = Axis(axis))
        valueAxis->setGridLineVisible(visible);
}

void ChartView::RemoveAllSeries() {
    chart()->removeAllSeries();
    lines_.clear();
}

void ChartView::AttachToAxes(QLineSeries& series) {
    for (const auto& [axis, valueAxis] : axes_)
        series.attachAxis(valueAxis);
}

Chart::SeriesId ChartView::AddLineSeries() {
    auto* series = new QLineSeries;
    chart()->addSeries(series);
    AttachToAxes(*series);
    lines_.push_back({series, {}});
    return lines_.size() - 1;
}

std::size_t ChartView::PixelColumns() const {
    const qreal width = chart()->plotArea().width() * devicePixelRatioF();
    return width >= 1 ? static_cast<std::size_t>(width) : UnlaidColumns;
}

void ChartView::Decimate(Line& line) const {
    const Polyline drawn = DecimateForColumns(line.whole.x, line.whole.y, PixelColumns());
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(drawn.x.size()));
    for (std::size_t i = 0; i < drawn.x.size(); ++i)
        points.append({drawn.x[i], drawn.y[i]});
    line.drawn->replace(points);
}

void ChartView::SetPoints(SeriesId series, const std::vector<double>& x,
                          const std::vector<double>& y) {
    Line& line = lines_.at(series);
    line.whole = {x, y};
    Decimate(line);
    ApplyRange(ChartAxis::Left);
    ApplyRange(ChartAxis::Bottom);
}

// A series without a label (a marker line) has nothing to say in the legend.
void ChartView::SetLabel(SeriesId series, const std::string& label) {
    QLineSeries* drawn = lines_.at(series).drawn;
    drawn->setName(QString::fromStdString(label));
    for (QLegendMarker* marker : chart()->legend()->markers(drawn))
        marker->setVisible(!label.empty());
}

void ChartView::SetStyle(SeriesId series, ChartColour colour, int widthPixels) {
    QPen pen(QColor(colour.red, colour.green, colour.blue));
    pen.setWidth(widthPixels);
    pen.setStyle(Qt::SolidLine);
    lines_.at(series).drawn->setPen(pen);
}

void ChartView::SetVisible(SeriesId series, bool visible) {
    lines_.at(series).drawn->setVisible(visible);
}

void ChartView::Redraw() {
    viewport()->update();
}

const QLineSeries* ChartView::DrawnSeries(SeriesId series) const {
    return lines_.at(series).drawn;
}

void ChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    for (Line& line : lines_)
        Decimate(line);
}

} // namespace tavrion::ui
