/*
 * Builds each instrument record as SQL with its values beside it, without touching a database.
 * Both kinds of factory test share one table and AddTest: the kind tells them apart, and columns
 * that do not apply to it are NULL. The inserts give way to a row already there, so a script run
 * again under its key does not double the record.
 */
#include "archive/InstrumentScripts.h"

#include "archive/ArchivedRun.h"

namespace tavrion {

// These words are stored with each test and compared when it is read: after a change here,
// LoadTests would throw on the rows already archived.
const char* const CalibrationKind = "calibration";
const char* const LidPowerKind = "lid and power";

namespace {

// An empty verdict and a null `counts` are stored as NULL, which keeps a count that was not taken
// apart from a counted 0. The values stand in the order of the placeholders.
void AddTest(ArchiveScript& script, const std::string& key, const InstrumentStamp& s,
             const char* kind, const std::string& verdict, const LidPowerResult* counts) {
    script.Add("INSERT INTO factory_tests (record_key, at, operator, system_id, firmware, trim, "
               "kind, verdict, lid_closes, power_ons) VALUES (:key, :at, :operator, :system, "
               ":firmware, :trim, :kind, :verdict, :lid, :power) ON CONFLICT (record_key) DO "
               "NOTHING",
               {key, s.at, s.operatorName, s.systemId, s.firmware, s.trim, std::string(kind),
                verdict.empty() ? SqlValue{} : SqlValue(verdict),
                counts ? SqlValue(static_cast<long long>(counts->lidCloses)) : SqlValue{},
                counts ? SqlValue(static_cast<long long>(counts->powerOns)) : SqlValue{}});
}

} // namespace

ArchiveScript CalibrationScript(const std::string& key, const InstrumentStamp& stamp,
                                const CalibrationResult& result) {
    ArchiveScript script;
    AddTest(script, key, stamp, CalibrationKind, VerdictText(result.opticalPassed), nullptr);
    // The channels follow their test in the script, because the subquery finds the test's id by
    // the key and needs its row to be there. A channel without a maximum stores NULL.
    for (const CalibratedChannel& channel : result.channels)
        script.Add(
            "INSERT INTO calibration_channels (test_id, channel, time_ms, maximum) VALUES "
            "((SELECT id FROM factory_tests WHERE record_key = :key), :channel, :time, "
            ":maximum) ON CONFLICT DO NOTHING",
            {key, static_cast<long long>(channel.channel), static_cast<double>(channel.timeMs),
             channel.maximum ? SqlValue(static_cast<long long>(*channel.maximum)) : SqlValue{}});
    return script;
}

ArchiveScript LidPowerScript(const std::string& key, const InstrumentStamp& stamp,
                             const LidPowerResult& result) {
    ArchiveScript script;
    AddTest(script, key, stamp, LidPowerKind, {}, &result);
    return script;
}

// The operation is stored as its word and `ok` as 1 or 0, the forms LoadFlash reads. An empty
// image file or digest is stored as an empty string, not as NULL, since LoadFlash binds those
// columns without an indicator.
ArchiveScript FlashScript(const std::string& key, const FlashRecord& r) {
    const InstrumentStamp& s = r.stamp;
    ArchiveScript script;
    script.Add("INSERT INTO flash_operations (record_key, at, operator, system_id, firmware, "
               "trim, operation, image_file, pages, digest, ok, message) VALUES (:key, :at, "
               ":operator, :system, :firmware, :trim, :operation, :file, :pages, :digest, :ok, "
               ":message) ON CONFLICT (record_key) DO NOTHING",
               {key, s.at, s.operatorName, s.systemId, s.firmware, s.trim,
                std::string(FlashOperationText(r.operation)), r.imageFile,
                static_cast<long long>(r.pages), r.digest, static_cast<long long>(r.ok ? 1 : 0),
                r.message});
    return script;
}

} // namespace tavrion
