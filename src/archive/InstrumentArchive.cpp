/*
 * Writes factory tests and flash operations as scripts and reads one instrument's records back. A
 * write makes a fresh key, runs the script under it and looks the new id up by that key. Reading
 * goes through RecordSelect, whose bound variables are overwritten by each fetched row, so the
 * loaders copy them before completing a record. The calibrations' channels come from a second
 * query and are merged into the tests already loaded, which needs both lists in the order of the
 * test id.
 */
#include "archive/InstrumentArchive.h"

#include <soci/soci.h>

#include "archive/ArchiveConnection.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveGuard.h"
#include "archive/InstrumentScripts.h"
#include "archive/RecordKey.h"
#include "archive/RunArchive.h"

namespace tavrion {

namespace {

// The operations FlashOperationOf can recognise: one added to the enum must be added here too, or
// its records could be written but not read back.
constexpr FlashOperationKind FlashOperations[] = {
    FlashOperationKind::Erase, FlashOperationKind::Write, FlashOperationKind::Verify,
    FlashOperationKind::Read};

// Compares the stored word with what FlashOperationText writes, so that both directions share one
// spelling.
FlashOperationKind FlashOperationOf(const std::string& text) {
    for (const FlashOperationKind operation : FlashOperations)
        if (text == FlashOperationText(operation))
            return operation;
    throw ArchiveError("the archive holds an unknown flash operation: " + text);
}

// An instrument's records of one table, oldest first: each row's id and stamp, then the
// table's own columns, which the caller binds in between.
class RecordSelect {
  public:
    // SOCI matches bound variables to result columns by position, so this order must be that of
    // the SELECT in FetchEach. `id` and `stamp` are the caller's own variables and must live until
    // the last row is fetched.
    RecordSelect(soci::session& db, long long& id, InstrumentStamp& stamp) : statement_(db) {
        statement_.exchange(soci::into(id));
        for (std::string* text :
             {&stamp.at, &stamp.operatorName, &stamp.systemId, &stamp.firmware, &stamp.trim})
            statement_.exchange(soci::into(*text));
    }

    template <typename Column> void Into(Column& column) {
        statement_.exchange(soci::into(column));
    }
    // For a column that may be NULL: SOCI throws when it fetches a NULL into a variable without an
    // indicator.
    template <typename Column> void Into(Column& column, soci::indicator& state) {
        statement_.exchange(soci::into(column, state));
    }

    // Calls `read` after each row fetched of `table` with `columns`.
    template <typename Read>
    void FetchEach(const std::string& systemId, const char* columns, const char* table, Read read) {
        // The statement refers to the bound variable, so the id is kept in a member that lives as
        // long as the object.
        systemId_ = systemId;
        statement_.exchange(soci::use(systemId_));
        // SOCI's order for a statement put together by hand: exchange everything, then alloc,
        // prepare, define_and_bind and execute. The caller's Into calls must therefore all come
        // before FetchEach, in the order of `columns`.
        statement_.alloc();
        statement_.prepare(std::string("SELECT id, at, operator, system_id, firmware, trim, ") +
                           columns + " FROM " + table + " WHERE system_id = :system ORDER BY id");
        statement_.define_and_bind();
        statement_.execute();
        while (statement_.fetch())
            read();
    }

  private:
    soci::statement statement_;
    std::string systemId_;
};

// Reads both kinds of test from one table, where `kind` decides which columns count. A calibration
// passes only on a stored "pass" and starts without channels, which LoadChannels adds. A lid and
// power test takes its two counts, 0 where the column is NULL.
std::vector<FactoryTestRecord> LoadTests(soci::session& db, const std::string& systemId) {
    FactoryTestRecord record;
    std::string kind;
    int lidCloses = 0;
    int powerOns = 0;
    soci::indicator lidState = soci::i_ok;
    soci::indicator powerState = soci::i_ok;
    std::string verdict;
    soci::indicator verdictState = soci::i_ok;
    RecordSelect select(db, record.id, record.stamp);
    select.Into(kind);
    select.Into(verdict, verdictState);
    select.Into(lidCloses, lidState);
    select.Into(powerOns, powerState);
    std::vector<FactoryTestRecord> tests;
    select.FetchEach(systemId, "kind, verdict, lid_closes, power_ons", "factory_tests", [&] {
        // `record` is the buffer each row is fetched into, so the result goes into a copy.
        FactoryTestRecord read = record;
        if (kind == CalibrationKind)
            read.result =
                CalibrationResult{{}, verdictState == soci::i_ok && verdict == VerdictText(true)};
        else if (kind == LidPowerKind)
            read.result = LidPowerResult{lidState == soci::i_ok ? lidCloses : 0,
                                         powerState == soci::i_ok ? powerOns : 0};
        else
            throw ArchiveError("the archive holds an unknown factory test: " + kind);
        tests.push_back(read);
    });
    return tests;
}

// Each calibration's channels, in channel order.
void LoadChannels(soci::session& db, const std::string& systemId,
                  std::vector<FactoryTestRecord>& tests) {
    long long test = 0;
    CalibratedChannel channel;
    double time = 0;
    int maximum = 0;
    soci::indicator maximumState = soci::i_ok;
    std::string id = systemId;
    soci::statement statement =
        (db.prepare << "SELECT test_id, channel, time_ms, maximum FROM calibration_channels "
                       "WHERE test_id IN (SELECT id FROM factory_tests WHERE system_id = "
                       ":system) ORDER BY test_id, channel",
         soci::into(test), soci::into(channel.channel), soci::into(time),
         soci::into(maximum, maximumState), soci::use(id));
    statement.execute();
    // Merges two lists sorted by test id, so the owner only ever moves forward. With tests 3, 5
    // and 8 and channel rows of 5, 5 and 8 it skips 3, stays on 5 for two rows and ends on 8.
    auto owner = tests.begin();
    while (statement.fetch()) {
        while (owner != tests.end() && owner->id != test)
            ++owner;
        // Null in two cases: no test has the row's id, or the test that has it is a lid and power
        // test, for which std::get_if gives null.
        auto* calibration =
            owner == tests.end() ? nullptr : std::get_if<CalibrationResult>(&owner->result);
        if (!calibration)
            throw ArchiveError("the archive holds calibration figures of no calibration");
        CalibratedChannel read = channel;
        // CalibrationScript widened the float to a double for the archive; this narrows it again.
        read.timeMs = static_cast<float>(time);
        // A NULL leaves the maximum unset, so that a missing figure is not read as 0.
        if (maximumState == soci::i_ok)
            read.maximum = maximum;
        calibration->channels.push_back(read);
    }
}

// Most columns go straight into the record. The operation and `ok` are bound to variables of their
// own, since the archive keeps a word and a number, and are converted in each row's copy.
std::vector<FlashRecord> LoadFlash(soci::session& db, const std::string& systemId) {
    FlashRecord record;
    std::string operation;
    int ok = 0;
    RecordSelect select(db, record.id, record.stamp);
    select.Into(operation);
    select.Into(record.imageFile);
    select.Into(record.pages);
    select.Into(record.digest);
    select.Into(ok);
    select.Into(record.message);
    std::vector<FlashRecord> records;
    select.FetchEach(systemId, "operation, image_file, pages, digest, ok, message",
                     "flash_operations", [&] {
                         FlashRecord read = record;
                         read.operation = FlashOperationOf(operation);
                         read.ok = ok != 0;
                         records.push_back(read);
                     });
    return records;
}

} // namespace

const char* FlashOperationText(FlashOperationKind operation) {
    switch (operation) {
    case FlashOperationKind::Erase:
        return "erase";
    case FlashOperationKind::Write:
        return "write";
    case FlashOperationKind::Verify:
        return "verify";
    // Read leaves the switch for the return below, which also answers for a value outside the
    // enum.
    case FlashOperationKind::Read:
        break;
    }
    return "read";
}

namespace {

// Runs `script`, made under `key`, and gives the id `table` gave the record.
long long Recorded(soci::session& db, const ArchiveScript& script, const char* table,
                   const std::string& key) {
    // The insert does nothing when the key is already there, so the id is looked up by the key:
    // that finds the row in either case.
    script.Run(db);
    long long id = 0;
    db << std::string("SELECT id FROM ") + table + " WHERE record_key = :key", soci::use(key),
        soci::into(id);
    return id;
}

} // namespace

// The key is made anew in each call, so recording the same result twice makes two records. The id
// returned is that of the row in factory_tests, not of a channel.
long long InstrumentArchive::RecordCalibration(const InstrumentStamp& stamp,
                                               const CalibrationResult& result) {
    return Guarded("record the calibration", [&] {
        const std::string key = NewRecordKey();
        return Recorded(connection_.Session(), CalibrationScript(key, stamp, result),
                        "factory_tests", key);
    });
}

long long InstrumentArchive::RecordLidPower(const InstrumentStamp& stamp,
                                            const LidPowerResult& result) {
    return Guarded("record the lid and power test", [&] {
        const std::string key = NewRecordKey();
        return Recorded(connection_.Session(), LidPowerScript(key, stamp, result), "factory_tests",
                        key);
    });
}

// The id in `record` is ignored: FlashScript does not write it, and the archive gives the new row
// its own.
long long InstrumentArchive::RecordFlash(const FlashRecord& record) {
    return Guarded("record the flash operation", [&] {
        const std::string key = NewRecordKey();
        return Recorded(connection_.Session(), FlashScript(key, record), "flash_operations", key);
    });
}

InstrumentHistory InstrumentArchive::History(const std::string& systemId) {
    InstrumentHistory history;
    if (systemId.empty())
        return history; // an empty filter would take in every run
    RunFilter filter;
    filter.systemId = systemId;
    // List runs under a Guarded of its own, with its own words for the task, so it stays outside
    // the one below.
    history.runs = RunArchive(connection_).List(filter);
    Guarded("read the instrument's history", [&] {
        soci::session& db = connection_.Session();
        // The tests come before the channels, because LoadChannels fills the calibrations found
        // here.
        history.tests = LoadTests(db, systemId);
        LoadChannels(db, systemId, history.tests);
        history.flash = LoadFlash(db, systemId);
    });
    return history;
}

} // namespace tavrion
