/*
 * Adds a run's thermal figures, standard curves and targets to a script as SQL with bound values,
 * and reads them back from a session. Each store function first adds a delete of the run's rows
 * and then one insert per item, so the order within the script matters. Each load function binds
 * one set of variables to a statement, which every fetch overwrites, and builds its result from
 * them row by row.
 */
#include "archive/RunDetails.h"

#include <soci/soci.h>

#include <array>
#include <string>
#include <utility>

#include "archive/ArchiveValues.h"

namespace tavrion {

namespace {

// The figures by the names their rows carry.
constexpr std::array<std::pair<const char*, double ThermalFigures::*>, 11> FigureNames{{
    {"max_ramp", &ThermalFigures::maxRamp},
    {"denaturation_error", &ThermalFigures::denaturationError},
    {"dt", &ThermalFigures::dt},
    {"ramp_up", &ThermalFigures::rampUp},
    {"ramp_up_error", &ThermalFigures::rampUpError},
    {"ramp_down", &ThermalFigures::rampDown},
    {"ramp_down_error", &ThermalFigures::rampDownError},
    {"denaturation_period", &ThermalFigures::denaturationPeriod},
    {"annealing_period", &ThermalFigures::annealingPeriod},
    {"lid_ramp", &ThermalFigures::lidRamp},
    {"aux_ramp", &ThermalFigures::auxRamp},
}};

} // namespace

// The run's id reaches the SQL in two parts that must stay in step: run.Sql() is its text in the
// statement and run.Value() the first value bound.
void StoreThermalFigures(ArchiveScript& script, const RunRef& run,
                         const std::optional<ThermalFigures>& figures) {
    // Added even when there are no figures, so that storing none clears those the run had.
    script.Add("DELETE FROM thermal_figures WHERE run_id = " + run.Sql(), {run.Value()});
    if (!figures)
        return;
    // The table of names drives both directions: a figure added there is stored and loaded with no
    // other change, while a renamed one no longer matches the rows already stored.
    for (const auto& [name, member] : FigureNames)
        script.Add("INSERT INTO thermal_figures (run_id, name, value) VALUES (" + run.Sql() +
                       ", :name, :value)",
                   {run.Value(), std::string(name), NumberValue((*figures).*member)});
}

// A run stored before the figures were kept, or whose trace was too short, has none.
std::optional<ThermalFigures> LoadThermalFigures(soci::session& db, long long run) {
    std::string name;
    NullableNumber value;
    // The state beside the value lets a row hold NULL, which SOCI refuses to fetch into a variable
    // bound without an indicator.
    soci::statement statement =
        (db.prepare << "SELECT name, value FROM thermal_figures WHERE run_id = :run",
         soci::into(name), soci::into(value.value, value.state), soci::use(run));
    statement.execute();
    ThermalFigures figures;
    bool found = false;
    // A row whose name is not in the table is passed over, and a figure without a row keeps the
    // default of ThermalFigures.
    while (statement.fetch())
        for (const auto& [key, member] : FigureNames)
            if (name == key) {
                figures.*member = value.Value();
                found = true;
            }
    // A single known row is enough to give figures; without one the result is empty rather than a
    // set of defaults.
    return found ? std::optional(figures) : std::nullopt;
}

void StoreStandardCurves(ArchiveScript& script, const RunRef& run,
                         const std::vector<ChannelCurve>& curves) {
    // An empty list of curves leaves just this delete, and so a run without curves.
    script.Add("DELETE FROM standard_curves WHERE run_id = " + run.Sql(), {run.Value()});
    for (const ChannelCurve& fitted : curves) {
        const StandardCurve& curve = fitted.curve;
        script.Add("INSERT INTO standard_curves (run_id, channel, standards, slope, intercept, "
                   "r_squared, efficiency, unusable) VALUES (" +
                       run.Sql() +
                       ", :channel, :standards, :slope, :intercept, :r2, :efficiency, :unusable)",
                   {run.Value(), static_cast<long long>(fitted.channel),
                    static_cast<long long>(curve.standards), NumberValue(curve.slope),
                    NumberValue(curve.intercept), NumberValue(curve.rSquared),
                    NumberValue(curve.efficiency), fitted.unusable});
    }
}

// The four fitted numbers may be NULL and go through NullableNumber; the channel, the count of
// standards and the unusable text are bound directly and must have a value in every row.
std::vector<ChannelCurve> LoadStandardCurves(soci::session& db, long long run) {
    ChannelCurve fitted;
    NullableNumber slope;
    NullableNumber intercept;
    NullableNumber rSquared;
    NullableNumber efficiency;
    soci::statement statement =
        (db.prepare << "SELECT channel, standards, slope, intercept, r_squared, efficiency, "
                       "unusable FROM standard_curves WHERE run_id = :run ORDER BY channel",
         soci::into(fitted.channel), soci::into(fitted.curve.standards),
         soci::into(slope.value, slope.state), soci::into(intercept.value, intercept.state),
         soci::into(rSquared.value, rSquared.state), soci::into(efficiency.value, efficiency.state),
         soci::into(fitted.unusable), soci::use(run));
    statement.execute();
    std::vector<ChannelCurve> curves;
    while (statement.fetch()) {
        // A fresh copy for each row: a caution set on it does not carry over to the next channel's
        // curve, and a curve with an unusable text keeps the default caution.
        ChannelCurve read = fitted;
        read.curve.slope = slope.Value();
        read.curve.intercept = intercept.Value();
        read.curve.rSquared = rSquared.Value();
        read.curve.efficiency = efficiency.Value();
        // A run's curves are judged by the default bounds; the caution follows from them.
        if (read.unusable.empty())
            read.caution = EfficiencyCaution(read.curve, {});
        curves.push_back(read);
    }
    return curves;
}

void StoreTargets(ArchiveScript& script, const RunRef& run,
                  const std::vector<ArchivedTarget>& targets) {
    // Without this delete, storing the targets again would leave the old rows beside the new.
    script.Add("DELETE FROM targets WHERE run_id = " + run.Sql(), {run.Value()});
    for (const ArchivedTarget& target : targets)
        script.Add("INSERT INTO targets (run_id, channel, name, used) VALUES (" + run.Sql() +
                       ", :channel, :name, :used)",
                   {run.Value(), static_cast<long long>(target.channel), target.name,
                    static_cast<long long>(target.used ? 1 : 0)});
}

std::vector<ArchivedTarget> LoadTargets(soci::session& db, long long run) {
    ArchivedTarget target;
    // The flag is kept as 1 or 0 and read through an int; a number other than 0 counts as used.
    int used = 1;
    soci::statement statement =
        (db.prepare << "SELECT channel, name, used FROM targets WHERE run_id = :run ORDER BY "
                       "channel",
         soci::into(target.channel), soci::into(target.name), soci::into(used), soci::use(run));
    statement.execute();
    std::vector<ArchivedTarget> targets;
    while (statement.fetch()) {
        target.used = used != 0;
        targets.push_back(target);
    }
    return targets;
}

} // namespace tavrion
