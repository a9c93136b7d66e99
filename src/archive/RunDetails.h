#pragma once

#include <optional>
#include <vector>

#include "acquisition/factory/ThermalAnalysis.h"
#include "archive/ArchivedRun.h"
#include "archive/RunScripts.h"
#include "exchange/PlateReport.h"

namespace soci {
class session;
}

namespace tavrion {

// What a run keeps beside its captures, each in its own table: the thermal test's figures, one
// row per figure, and the standard curves and the targets, one row per channel. Storing (added to
// a script) replaces what the run had.
void StoreThermalFigures(ArchiveScript& script, const RunRef& run,
                         const std::optional<ThermalFigures>& figures);
std::optional<ThermalFigures> LoadThermalFigures(soci::session& db, long long run);

void StoreStandardCurves(ArchiveScript& script, const RunRef& run,
                         const std::vector<ChannelCurve>& curves);
std::vector<ChannelCurve> LoadStandardCurves(soci::session& db, long long run);

void StoreTargets(ArchiveScript& script, const RunRef& run,
                  const std::vector<ArchivedTarget>& targets);
std::vector<ArchivedTarget> LoadTargets(soci::session& db, long long run);

} // namespace tavrion
