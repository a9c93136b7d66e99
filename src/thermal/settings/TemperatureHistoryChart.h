#pragma once

namespace tavrion {

class Chart;
struct TemperatureHistory;

// Seconds between two samples of the run's temperature history, at the nominal poll period.
inline constexpr double HistorySampleSeconds = 0.507422;

// "show history": the run's lid, well and auxiliary heater temperatures in place of whatever
// the chart showed. With fewer than three lid samples the chart is left empty.
void DrawTemperatureHistory(Chart& chart, const TemperatureHistory& history);

} // namespace tavrion
