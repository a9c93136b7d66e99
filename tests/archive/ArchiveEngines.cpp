/*
 * Gives the archive tests an address on the engine they run for, and sessions that go to the
 * database directly, without the layout work that opening an ArchiveConnection brings.
 */
#include "archive/ArchiveEngines.h"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include "archive/ArchiveAddress.h"
#include "archive/PostgresServer.h"

namespace tavrion::testing {

const std::string& EachEngine::ArchiveUrl() {
    // Asked for once and kept: a second call of NewDatabaseUrl would lead to another database,
    // without what the test has stored.
    if (url_.empty())
        url_ = GetParam() == TestEngine::SQLite ? (folder.Path() / "archive.sqlite").string()
                                                : SharedPostgresServer().NewDatabaseUrl();
    return url_;
}

std::unique_ptr<soci::session> RawSession(const std::string& url) {
    const ArchiveAddress address = ParseArchiveAddress(url);
    // The quotes keep a path with blanks together in soci's connection string.
    if (address.engine == ArchiveAddress::Engine::SQLite)
        return std::make_unique<soci::session>(*soci::factory_sqlite3(),
                                               "db=\"" + address.target + "\"");
    return std::make_unique<soci::session>(*soci::factory_postgresql(), address.target);
}

std::string SQLiteIntegrity(const std::string& path) {
    std::string verdict;
    *RawSession(path) << "PRAGMA integrity_check", soci::into(verdict);
    return verdict;
}

std::string EngineName(const ::testing::TestParamInfo<TestEngine>& info) {
    return info.param == TestEngine::SQLite ? "SQLite" : "PostgreSQL";
}

} // namespace tavrion::testing
