#pragma once

namespace tavrion {

class Chart;
struct ProtocolPageState;
struct RunProgress;

// A freshly opened page's chart: both axes automatic and titled, legend shown.
void PrepareProtocolChart(Chart& chart);

// Simulates the cycle the edit boxes describe, draws its set point and sample temperature in
// `chart` (when the page has one) and shows the estimated cycle time, which the run's
// remaining time builds on.
void DrawPreview(ProtocolPageState& state, RunProgress& run, Chart* chart);

} // namespace tavrion
