#include "archive/ArchiveBackup.h"

#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <string>

#include "archive/ArchiveConnection.h"
#include "common/AtomicFile.h"

namespace tavrion {

namespace {

namespace sqlite = sqlite_api;

// The copy being made, closed however its making ends.
class CopyFile {
  public:
    explicit CopyFile(const std::filesystem::path& path) {
        const int opened = sqlite::sqlite3_open_v2(
            path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (opened != SQLITE_OK) {
            // The handle is made even when the opening fails, and must be closed all the same.
            const std::string why = db_ ? sqlite::sqlite3_errmsg(db_) : "out of memory";
            sqlite::sqlite3_close(db_);
            throw BackupFileError("cannot make the backup file " + path.string() + ": " + why);
        }
    }
    ~CopyFile() { sqlite::sqlite3_close(db_); }
    CopyFile(const CopyFile&) = delete;
    CopyFile& operator=(const CopyFile&) = delete;

    sqlite::sqlite3* Handle() const { return db_; }

    [[noreturn]] void Fail(const std::string& what) const {
        throw BackupFileError(what + ": " + (db_ ? sqlite::sqlite3_errmsg(db_) : "out of memory"));
    }

    // The first column of the first row `query` gives.
    std::string Ask(const char* query) const {
        sqlite::sqlite3_stmt* statement = nullptr;
        if (sqlite::sqlite3_prepare_v2(db_, query, -1, &statement, nullptr) != SQLITE_OK)
            Fail("cannot read the backup");
        std::string answer;
        if (sqlite::sqlite3_step(statement) == SQLITE_ROW)
            if (const unsigned char* text = sqlite::sqlite3_column_text(statement, 0))
                answer = reinterpret_cast<const char*>(text);
        sqlite::sqlite3_finalize(statement);
        return answer;
    }

  private:
    sqlite::sqlite3* db_ = nullptr;
};

sqlite::sqlite3* NativeHandle(ArchiveConnection& archive) {
    return static_cast<soci::sqlite3_session_backend*>(archive.Session().get_backend())->conn_;
}

// Copies every page in one step: the source is read in one transaction, so the copy is the
// archive at one moment, while writers go on in the write-ahead log.
long long CopyInto(const std::filesystem::path& partial, sqlite::sqlite3* source) {
    const CopyFile copy(partial);
    sqlite::sqlite3_backup* backup =
        sqlite::sqlite3_backup_init(copy.Handle(), "main", source, "main");
    if (!backup)
        copy.Fail("cannot start the backup");
    const int stepped = sqlite::sqlite3_backup_step(backup, -1);
    sqlite::sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        throw BackupFileError(std::string("the backup stopped: ") +
                              sqlite::sqlite3_errstr(stepped));
    // A backup is one file that can be copied on as it is.
    copy.Ask("PRAGMA journal_mode=DELETE");
    const std::string check = copy.Ask("PRAGMA quick_check");
    if (check != "ok")
        throw BackupFileError("the backup failed SQLite's check: " + check);
    return std::stoll(copy.Ask("SELECT COUNT(*) FROM runs"));
}

} // namespace

long long BackUpArchive(ArchiveConnection& archive, const std::filesystem::path& to) {
    if (archive.Engine() == ArchiveAddress::Engine::PostgreSQL)
        throw ArchiveError("a PostgreSQL archive is backed up by its server's own tool: "
                           "pg_dump --format=custom --file=FILE DATABASE");
    const std::filesystem::path partial = TemporaryBeside(to);
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    try {
        const long long runs = CopyInto(partial, NativeHandle(archive));
        std::filesystem::rename(partial, to);
        return runs;
    } catch (const std::filesystem::filesystem_error& e) {
        std::filesystem::remove(partial, ignored);
        throw BackupFileError("cannot put the backup at " + to.string() + ": " +
                              e.code().message());
    } catch (...) {
        std::filesystem::remove(partial, ignored);
        throw;
    }
}

} // namespace tavrion
