#include "archive/ArchiveSchema.h"

#include <soci/soci.h>

#include <string>
#include <vector>

#include "archive/ArchiveError.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

// "@ID" stands for the engine's own generated key column.
using Step = std::vector<const char*>;

const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        // 1: runs and their captures, one row per capture and channel.
        {"CREATE TABLE schema_version (version INTEGER NOT NULL)",
         "INSERT INTO schema_version (version) VALUES (0)",
         "CREATE TABLE runs (id @ID, stamp TEXT NOT NULL, started_at TEXT NOT NULL, "
         "ended_at TEXT, outcome TEXT NOT NULL, kind TEXT NOT NULL, operator TEXT NOT NULL, "
         "system_id TEXT NOT NULL, firmware TEXT NOT NULL, trim TEXT NOT NULL, "
         "data_file TEXT NOT NULL, wells INTEGER NOT NULL, "
         "thresholds TEXT NOT NULL, captures INTEGER NOT NULL DEFAULT 0, thermal_verdict TEXT)",
         "CREATE INDEX runs_started ON runs (started_at)",
         "CREATE INDEX runs_system ON runs (system_id)",
         "CREATE TABLE captures (run_id BIGINT NOT NULL REFERENCES runs (id) ON DELETE CASCADE, "
         "capture INTEGER NOT NULL, channel INTEGER NOT NULL, factor DOUBLE PRECISION, "
         "temperature DOUBLE PRECISION, well_values TEXT NOT NULL, "
         "PRIMARY KEY (run_id, capture, channel))"},
        // 2: the plate's samples and the analysis at the run's end.
        {"CREATE TABLE samples (run_id BIGINT NOT NULL REFERENCES runs (id) ON DELETE CASCADE, "
         "well INTEGER NOT NULL, name TEXT NOT NULL, type TEXT, quantity DOUBLE PRECISION, "
         "target TEXT, PRIMARY KEY (run_id, well))",
         "CREATE INDEX samples_name ON samples (name)",
         "CREATE TABLE analysis (run_id BIGINT NOT NULL REFERENCES runs (id) ON DELETE CASCADE, "
         "well INTEGER NOT NULL, channel INTEGER NOT NULL, n_values INTEGER NOT NULL, "
         "ct DOUBLE PRECISION, positive INTEGER NOT NULL, quality TEXT NOT NULL, "
         "fit_a DOUBLE PRECISION, fit_k DOUBLE PRECISION, fit_x0 DOUBLE PRECISION, "
         "fit_count INTEGER, mt DOUBLE PRECISION, melt INTEGER NOT NULL, "
         "PRIMARY KEY (run_id, well, channel))"},
        // 3: the settings a run was started with, its thermal test's figures and the plate's
        // standard curves.
        {"ALTER TABLE runs ADD COLUMN settings TEXT",
         "CREATE TABLE thermal_figures (run_id BIGINT NOT NULL REFERENCES runs (id) ON DELETE "
         "CASCADE, name TEXT NOT NULL, value DOUBLE PRECISION, PRIMARY KEY (run_id, name))",
         "CREATE TABLE standard_curves (run_id BIGINT NOT NULL REFERENCES runs (id) ON DELETE "
         "CASCADE, channel INTEGER NOT NULL, standards INTEGER NOT NULL, slope DOUBLE PRECISION, "
         "intercept DOUBLE PRECISION, r_squared DOUBLE PRECISION, efficiency DOUBLE PRECISION, "
         "unusable TEXT NOT NULL, PRIMARY KEY (run_id, channel))"},
        // 4: the factory tests and the flash programming of each instrument.
        {"CREATE TABLE factory_tests (id @ID, at TEXT NOT NULL, operator TEXT NOT NULL, "
         "system_id TEXT NOT NULL, firmware TEXT NOT NULL, trim TEXT NOT NULL, "
         "kind TEXT NOT NULL, verdict TEXT, lid_closes INTEGER, power_ons INTEGER)",
         "CREATE INDEX factory_tests_system ON factory_tests (system_id)",
         "CREATE TABLE calibration_channels (test_id BIGINT NOT NULL REFERENCES factory_tests "
         "(id) ON DELETE CASCADE, channel INTEGER NOT NULL, time_ms DOUBLE PRECISION NOT NULL, "
         "maximum INTEGER, PRIMARY KEY (test_id, channel))",
         "CREATE TABLE flash_operations (id @ID, at TEXT NOT NULL, operator TEXT NOT NULL, "
         "system_id TEXT NOT NULL, firmware TEXT NOT NULL, trim TEXT NOT NULL, "
         "operation TEXT NOT NULL, image_file TEXT NOT NULL, pages INTEGER NOT NULL, "
         "digest TEXT NOT NULL, ok INTEGER NOT NULL, message TEXT NOT NULL)",
         "CREATE INDEX flash_operations_system ON flash_operations (system_id)"},
        // 5: each channel's target, so that a run's plate reads back whole.
        {"CREATE TABLE targets (run_id BIGINT NOT NULL REFERENCES runs (id) ON DELETE CASCADE, "
         "channel INTEGER NOT NULL, name TEXT NOT NULL, used INTEGER NOT NULL, "
         "PRIMARY KEY (run_id, channel))"},
        // 6: the content digest of each imported file, so that a file is imported once.
        {"CREATE TABLE imported_files (run_id BIGINT NOT NULL PRIMARY KEY REFERENCES runs (id) "
         "ON DELETE CASCADE, digest TEXT NOT NULL)",
         "CREATE INDEX imported_files_digest ON imported_files (digest)"},
        // 7: the program recording each run, so that a check tells a run cut off from one
        // going on.
        {"CREATE TABLE run_owners (run_id BIGINT NOT NULL PRIMARY KEY REFERENCES runs (id) ON "
         "DELETE CASCADE, host TEXT NOT NULL, process BIGINT NOT NULL)"},
        // 8: the run history's filters and sorts read an index, not every run: an index per
        // column it sorts by (the start and the instrument have theirs since 1), and the runs of
        // an instrument or a verdict in the order of their starts, the listing's own.
        {"CREATE INDEX runs_system_started ON runs (system_id, started_at)",
         "CREATE INDEX runs_verdict_started ON runs (thermal_verdict, started_at)",
         "CREATE INDEX runs_verdict ON runs (thermal_verdict)",
         "CREATE INDEX runs_kind ON runs (kind)", "CREATE INDEX runs_outcome ON runs (outcome)",
         "CREATE INDEX runs_operator ON runs (operator)",
         "CREATE INDEX runs_captures ON runs (captures)",
         "CREATE INDEX runs_data_file ON runs (data_file)"},
        // 9: the corrections made after a run, each with who, when, why and the value it
        // replaced. Rows are only ever added: a run's current values are its latest ones.
        {"CREATE TABLE corrections (id @ID, run_id BIGINT NOT NULL REFERENCES runs (id) ON "
         "DELETE CASCADE, at TEXT NOT NULL, operator TEXT NOT NULL, reason TEXT NOT NULL, "
         "field TEXT NOT NULL, place INTEGER NOT NULL, old_value TEXT NOT NULL, "
         "new_value TEXT NOT NULL)",
         "CREATE INDEX corrections_run ON corrections (run_id, id)"},
        // 10: a key per run, test and flash operation, made where it was made, so that a record
        // sent again from the spool is kept once.
        {"ALTER TABLE runs ADD COLUMN run_key TEXT",
         "CREATE UNIQUE INDEX runs_key ON runs (run_key)",
         "ALTER TABLE factory_tests ADD COLUMN record_key TEXT",
         "CREATE UNIQUE INDEX factory_tests_key ON factory_tests (record_key)",
         "ALTER TABLE flash_operations ADD COLUMN record_key TEXT",
         "CREATE UNIQUE INDEX flash_operations_key ON flash_operations (record_key)"},
    };
    return steps;
}

std::string ForEngine(std::string statement, ArchiveAddress::Engine engine) {
    const std::size_t at = statement.find("@ID");
    if (at != std::string::npos)
        statement.replace(at, 3,
                          engine == ArchiveAddress::Engine::SQLite
                              ? "INTEGER PRIMARY KEY AUTOINCREMENT"
                              : "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    return statement;
}

bool HasVersionTable(soci::session& db, ArchiveAddress::Engine engine) {
    int count = 0;
    if (engine == ArchiveAddress::Engine::SQLite)
        db << "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = "
              "'schema_version'",
            soci::into(count);
    else
        db << "SELECT COUNT(*) FROM information_schema.tables WHERE table_name = "
              "'schema_version' AND table_schema = current_schema()",
            soci::into(count);
    return count > 0;
}

// A transaction that holds the archive's layout to itself until it ends: the whole SQLite file
// for writing, or on PostgreSQL a lock every opener of the archive takes.
class SchemaLock {
  public:
    SchemaLock(soci::session& db, ArchiveAddress::Engine engine) : db_(db) {
        if (engine == ArchiveAddress::Engine::SQLite) {
            db_ << "BEGIN IMMEDIATE";
            return;
        }
        db_ << "BEGIN";
        const long long key = LayoutLockKey;
        int locked = 0;
        db_ << "SELECT 1 FROM (SELECT pg_advisory_xact_lock(:key)) AS taken", soci::use(key),
            soci::into(locked);
    }
    ~SchemaLock() {
        if (open_)
            try {
                db_ << "ROLLBACK";
            } catch (const soci::soci_error&) {
                // The connection is gone, and its transaction with it.
            }
    }
    SchemaLock(const SchemaLock&) = delete;
    SchemaLock& operator=(const SchemaLock&) = delete;

    void Commit() {
        db_ << "COMMIT";
        open_ = false;
    }

  private:
    static constexpr long long LayoutLockKey = 0x54617672; // any fixed number, the same for all
    soci::session& db_;
    bool open_ = true;
};

} // namespace

int CurrentSchemaVersion() {
    return static_cast<int>(Steps().size());
}

void RequireKnownLayout(int found) {
    if (found > CurrentSchemaVersion())
        throw ArchiveError(Format("the archive was written by a newer program (layout %d; this "
                                  "program knows up to %d): open it with that program",
                                  found, CurrentSchemaVersion()));
}

int SchemaVersion(soci::session& db, ArchiveAddress::Engine engine) {
    if (!HasVersionTable(db, engine))
        return 0;
    int version = 0;
    db << "SELECT version FROM schema_version", soci::into(version);
    return version;
}

void MigrateSchema(soci::session& db, ArchiveAddress::Engine engine, int target) {
    const int newest = CurrentSchemaVersion();
    if (target == 0)
        target = newest;
    // Several programs may open a new archive at once: the version is read and raised under
    // one lock, so only one of them takes each step.
    SchemaLock lock(db, engine);
    const int found = SchemaVersion(db, engine);
    RequireKnownLayout(found);
    for (int version = found + 1; version <= target; ++version) {
        for (const char* statement : Steps()[static_cast<std::size_t>(version - 1)])
            db << ForEngine(statement, engine);
        db << "UPDATE schema_version SET version = :v", soci::use(version);
    }
    lock.Commit();
}

} // namespace tavrion
