/*
 * Turns a run's temperature history into a verdict in two steps, so that the caller can act
 * between them. JudgeThermalTest derives the sample interval, runs the analysis and logs its text;
 * ShowThermalVerdict then shows the message box and adds the closing report line.
 */
#include "acquisition/factory/ThermalTest.h"

#include "acquisition/factory/FactoryLog.h"
#include "acquisition/factory/ThermalAnalysis.h"
#include "common/TextFormat.h"
#include "link/RunProgress.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

// The sample interval: the run's time shared out over the status replies it recorded.
double SampleSeconds(const RunProgress& run, Toolkit& toolkit) {
    // The time runs up to this call, so a late call stretches the interval: 600000 ms over 1200
    // samples gives 0.5 s. With no samples the quotient is not finite, and the analysis returns
    // nothing.
    const double elapsed = static_cast<double>(toolkit.SteadyMilliseconds() - run.RunStartMs);
    return elapsed / 1000.0 / static_cast<double>(run.History.Well.size());
}

} // namespace

ThermalVerdict JudgeThermalTest(const RunProgress& run, FactoryLog& log, Toolkit& toolkit) {
    const double dt = SampleSeconds(run, toolkit);
    const auto figures = AnalyseThermalTrace(run.History, dt);
    const std::string text =
        figures ? ThermalFiguresText(*figures)
                : Format("\r\nNot enough samples for the analysis: %d samples, dt:  %3.3f(s)",
                         static_cast<int>(run.History.Well.size()), dt);
    log.AppendDebugLog("Temp Control Test Status:");
    log.AppendDebugLog(text);
    log.AppendReport("Temperature control test result: " + text);
    return {figures && ThermalTestPasses(*figures), figures};
}

void ShowThermalVerdict(const ThermalVerdict& verdict, FactoryLog& log, Toolkit& toolkit) {
    toolkit.ShowMessage(verdict.passed ? "Thermal Test Pass!" : "Thermal Test Fail!");
    log.AppendReport(verdict.passed ? "Temperature control OK" : "Temperature control fail");
}

} // namespace tavrion
