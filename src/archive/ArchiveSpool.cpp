/*
 * Keeps records as rows of an SQLite table whose ascending key gives their order. Append adds a
 * batch, Oldest looks at the lowest key without taking the row away, and Remove deletes it by that
 * key once the caller is done with it, so a program that stops in between finds the record again.
 * The file's name is worked out from the archive's address alone, which is how separate programs
 * arrive at the same spool.
 */
#include "archive/ArchiveSpool.h"

#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include "archive/ArchiveAddress.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveGuard.h"
#include "archive/ContentDigest.h"

namespace tavrion {

namespace {

// Two programs on one archive share its spool; either waits a little for the other.
constexpr const char* SpoolOptions = " timeout=2";
// A digest prefix long enough that two archives never share a spool.
constexpr std::size_t SpoolNameDigits = 24;

} // namespace

ArchiveSpool::ArchiveSpool(const std::filesystem::path& file) {
    Guarded("open its spool", [&] {
        std::error_code ignored;
        // A folder that is already there is no error, and one that cannot be made shows when the
        // session opens the file in it.
        std::filesystem::create_directories(file.parent_path(), ignored);
        // The path goes between double quotes in the connection string, where a quote of its own
        // would end it early.
        if (file.string().find('"') != std::string::npos)
            throw ArchiveError(file.string() + ": a spool file name cannot hold a double quote");
        session_ = std::make_unique<soci::session>(*soci::factory_sqlite3(),
                                                   "db=\"" + file.string() + "\"" + SpoolOptions);
        std::string mode;
        *session_ << "PRAGMA journal_mode=WAL", soci::into(mode);
        *session_
            << "CREATE TABLE IF NOT EXISTS spooled (sequence INTEGER PRIMARY KEY "
               "AUTOINCREMENT, script BLOB NOT NULL, doing TEXT NOT NULL, lost TEXT NOT NULL)";
    });
}

ArchiveSpool::~ArchiveSpool() = default;

void ArchiveSpool::Append(const std::vector<Record>& records) {
    Guarded("keep records in its spool", [&] {
        soci::transaction transaction(*session_);
        // The caller's sequence is not written: the table numbers the rows, and AUTOINCREMENT does
        // not give a removed number out again, so a late Remove cannot hit a newer record.
        for (const Record& r : records)
            *session_ << "INSERT INTO spooled (script, doing, lost) VALUES (:script, :doing, "
                         ":lost)",
                soci::use(r.script), soci::use(r.doing), soci::use(r.lost);
        transaction.commit();
    });
}

std::optional<ArchiveSpool::Record> ArchiveSpool::Oldest() {
    return Guarded("read its spool", [&]() -> std::optional<Record> {
        Record record;
        soci::indicator found = soci::i_null;
        *session_ << "SELECT sequence, script, doing, lost FROM spooled ORDER BY sequence LIMIT 1",
            soci::into(record.sequence), soci::into(record.script, found), soci::into(record.doing),
            soci::into(record.lost);
        // An empty table gives no row, which is nullopt here and not an error.
        return session_->got_data() && found == soci::i_ok ? std::optional(record) : std::nullopt;
    });
}

void ArchiveSpool::Remove(long long sequence) {
    Guarded("clear a record from its spool",
            [&] { *session_ << "DELETE FROM spooled WHERE sequence = :s", soci::use(sequence); });
}

long long ArchiveSpool::Count() {
    return Guarded("count its spool", [&] {
        long long count = 0;
        *session_ << "SELECT COUNT(*) FROM spooled", soci::into(count);
        return count;
    });
}

std::filesystem::path SpoolFileOf(std::string_view url, const std::filesystem::path& folder) {
    const ArchiveAddress address = ParseArchiveAddress(url);
    // Made absolute and normal, "runs/../a.db" and "a.db" opened from one folder give one name;
    // links are not resolved.
    const std::string name =
        address.engine == ArchiveAddress::Engine::SQLite
            ? "sqlite:" + std::filesystem::absolute(address.target).lexically_normal().string()
            : address.target;
    const std::string digest =
        ContentDigest({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
    return folder / ("spool-" + digest.substr(0, SpoolNameDigits) + ".sqlite");
}

} // namespace tavrion
