#pragma once

#include <string>

#include "plate/Plate.h"

namespace tavrion {

// What the curve window hands to the plate's data exchange: exports and standard curves.
class CurveExchange {
  public:
    virtual ~CurveExchange() = default;
    // The well series now holds the data of `dataFile`; empty: a run's own captures. Without
    // `temperaturesRecorded` the captures' temperatures are stand-ins.
    virtual void DataChanged(const std::string& dataFile, bool temperaturesRecorded) = 0;
    // The well series now holds a run read back with its own plate, which the program's plate
    // set-up takes; `dataFile` names the run in exports.
    virtual void RunShown(const std::string& dataFile, bool temperaturesRecorded,
                          const Plate& plate) = 0;
    // "Export...": asks where, then writes the whole plate there, as a melt run when `melt`.
    virtual void Export(bool melt) = 0;
    // The standard curves' efficiencies, for the line under the chart; empty without standards.
    virtual std::string EfficiencyLine() = 0;
};

} // namespace tavrion
