#include "ui/ChartView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include <QFontMetricsF>
#include <QLegend>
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

// What a right-hand legend gives up of the view's height (margins, frame), and what a label
// takes beside its text's height, in pixels.
constexpr qreal LegendFrame = 40;
constexpr qreal LegendRowPadding = 9;
// Below this a label is no longer read at a glance.
constexpr qreal SmallestLegendPoints = 6.5;

// About this many labelled ticks on an axis.
constexpr double TicksWanted = 6;
// Beyond this a span is too fine for round ticks, and Qt places its own.
constexpr int MostDecimals = 6;

// 1, 2 or 5 times a power of ten, about a sixth of the span; 0 when the span has none.
double RoundStep(double span) {
    if (!(span > 0) || !std::isfinite(span))
        return 0;
    const double wanted = span / TicksWanted;
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= wanted)
            return factor * power;
    return 10 * power;
}

// Ticks a round step apart, anchored at 0, each labelled with the decimals the step needs:
// 0 50 100 150 in place of -20 22.5 65 107.5 150. The axis lays its ticks out on every setter,
// so the interval is in place before the ticks become dynamic.
void PlaceRoundTicks(QValueAxis& axis, double minimum, double maximum) {
    const double step = RoundStep(maximum - minimum);
    const int decimals =
        step > 0 ? std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9))) : 0;
    if (!(step > 0) || decimals > MostDecimals) {
        axis.setLabelFormat({});
        return;
    }
    axis.setTickAnchor(0);
    axis.setTickInterval(step);
    axis.setLabelFormat(QString("%.%1f").arg(decimals));
    axis.setTickType(QValueAxis::TicksDynamic);
}

// The range changes under Qt's few fixed ticks: with the previous interval still dynamic, a
// range grown from 0..1 to 0..100 000 would first be laid out as half a million ticks.
void ShowRange(QValueAxis& axis, double minimum, double maximum) {
    axis.setTickType(QValueAxis::TicksFixed);
    axis.setRange(minimum, maximum);
    PlaceRoundTicks(axis, minimum, maximum);
}

} // namespace

ChartView::ChartView(QWidget* parent) : QChartView(parent), legendFont_(chart()->legend()->font()) {
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->setVisible(false);
}

void ChartView::CreateAxes() {
    for (ChartAxis axis : {ChartAxis::Left, ChartAxis::Bottom}) {
        if (axes_.contains(axis))
            continue;
        auto* valueAxis = new QValueAxis;
        valueAxis->setTitleText(titles_[axis]);
        chart()->addAxis(valueAxis, AlignmentOf(axis));
        axes_[axis] = valueAxis;
        for (Line& line : lines_)
            line.drawn->attachAxis(valueAxis);
    }
    AnchorAxes();
}

// Qt Charts leaves out axes that no visible series uses; an empty series keeps them drawn
// before the first curve, and after a drawing that had none.
void ChartView::AnchorAxes() {
    if (anchor_)
        return;
    anchor_ = new QLineSeries;
    chart()->addSeries(anchor_);
    AttachToAxes(*anchor_);
    for (QLegendMarker* marker : chart()->legend()->markers(anchor_))
        marker->setVisible(false);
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
        ShowRange(*valueAxis, range.minimum, range.maximum);
        return;
    }
    Extent extent;
    for (std::size_t i = 0; i < used_; ++i)
        extent.Take(axis == ChartAxis::Left ? lines_[i].whole.y : lines_[i].whole.x);
    if (extent.Empty())
        ShowRange(*valueAxis, 0, 1);
    else if (extent.low == extent.high)
        ShowRange(*valueAxis, extent.low - 1, extent.high + 1);
    else
        ShowRange(*valueAxis, extent.low, extent.high);
}

void ChartView::SetAxisTitle(ChartAxis axis, const std::string& title) {
    titles_[axis] = QString::fromStdString(title);
    if (QValueAxis* valueAxis = Axis(axis))
        valueAxis->setTitleText(titles_[axis]);
}

void ChartView::SetLegendVisible(bool visible) {
    chart()->legend()->setVisible(visible);
}

void ChartView::SetGridVisible(ChartAxis axis, bool visible) {
    if (QValueAxis* valueAxis = Axis(axis))
        valueAxis->setGridLineVisible(visible);
}

// The series stay in the chart, hidden, for the next refresh to reuse: making and destroying
// Qt's series objects costs more than drawing them.
void ChartView::RemoveAllSeries() {
    for (std::size_t i = 0; i < used_; ++i) {
        Line& line = lines_[i];
        line.drawn->setVisible(false);
        line.drawn->clear();
        line.whole = {};
    }
    used_ = 0;
}

void ChartView::AttachToAxes(QLineSeries& series) {
    for (const auto& [axis, valueAxis] : axes_)
        series.attachAxis(valueAxis);
}

Chart::SeriesId ChartView::AddLineSeries() {
    if (used_ == lines_.size()) {
        auto* series = new QLineSeries;
        chart()->addSeries(series);
        AttachToAxes(*series);
        lines_.push_back({series, chart()->legend()->markers(series).value(0), {}});
    } else {
        Line& reused = lines_[used_];
        reused.drawn->setName({});
        reused.drawn->setVisible(true);
        ShowInLegend(reused, true);
    }
    return used_++;
}

void ChartView::ShowInLegend(const Line& line, bool shown) {
    if (line.marker)
        line.marker->setVisible(shown);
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
    Line& line = Used(series);
    line.whole = {x, y};
    Decimate(line);
    ScheduleRanges();
}

// Automatic ranges span every series; they are set once the series of a drawing are in, as
// each change of range moves every series drawn so far.
void ChartView::ScheduleRanges() {
    if (std::exchange(rangesDue_, true))
        return;
    QMetaObject::invokeMethod(
        this, [this] { ApplyRanges(); }, Qt::QueuedConnection);
}

void ChartView::ApplyRanges() {
    if (!std::exchange(rangesDue_, false))
        return;
    ApplyRange(ChartAxis::Left);
    ApplyRange(ChartAxis::Bottom);
}

// A series without a label (a marker line) has nothing to say in the legend.
void ChartView::SetLabel(SeriesId series, const std::string& label) {
    Line& line = Used(series);
    line.drawn->setName(QString::fromStdString(label));
    ShowInLegend(line, !label.empty());
}

void ChartView::SetStyle(SeriesId series, ChartColour colour, int widthPixels) {
    QPen pen(QColor(colour.red, colour.green, colour.blue));
    pen.setWidth(widthPixels);
    pen.setStyle(Qt::SolidLine);
    Used(series).drawn->setPen(pen);
}

void ChartView::SetVisible(SeriesId series, bool visible) {
    Used(series).drawn->setVisible(visible);
}

void ChartView::Redraw() {
    ApplyRanges();
    FitLegend();
    viewport()->update();
}

// Sixteen wells in four channels make more labels than a legend of the usual font has room
// for, and Qt leaves out those that do not fit: the font shrinks until every label fits, as
// far as it stays readable.
void ChartView::FitLegend() {
    // The legend lists the labelled series of this drawing.
    const auto shown = std::count_if(
        lines_.begin(), lines_.begin() + static_cast<long>(used_),
        [](const Line& line) { return line.drawn->isVisible() && !line.drawn->name().isEmpty(); });
    const qreal room = height() - LegendFrame;
    QFont font = legendFont_;
    while (font.pointSizeF() > SmallestLegendPoints &&
           static_cast<qreal>(shown) * (QFontMetricsF(font).height() + LegendRowPadding) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    chart()->legend()->setFont(font);
}

ChartView::Line& ChartView::Used(SeriesId series) {
    if (series >= used_)
        throw std::out_of_range("no such chart series");
    return lines_[series];
}

const QLineSeries* ChartView::DrawnSeries(SeriesId series) const {
    if (series >= used_)
        throw std::out_of_range("no such chart series");
    return lines_[series].drawn;
}

void ChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    for (std::size_t i = 0; i < used_; ++i)
        Decimate(lines_[i]);
    FitLegend();
}

} // namespace tavrion::ui
