#include "archive/ArchiveConnection.h"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <filesystem>

#include "archive/ArchiveError.h"
#include "archive/ArchiveSchema.h"
#include "archive/ArchiveValues.h"
#include "common/TextConversion.h"

namespace tavrion {

namespace {

// A server that does not answer is reported within seconds, not after the system's TCP
// time-out, unless the address says otherwise.
std::string WithConnectTimeout(std::string uri) {
    if (uri.find("connect_timeout=") != std::string::npos)
        return uri;
    return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "connect_timeout=5";
}

// A reader must not leave a file behind where it found none, nor read a folder or a pipe.
void RequireArchiveFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        throw ArchiveError("there is no archive " + path);
    if (!std::filesystem::is_regular_file(status))
        throw ArchiveError("the archive " + path + " is not a regular file");
}

std::unique_ptr<soci::session> ReadSQLite(const std::string& path) {
    RequireArchiveFile(path);
    return std::make_unique<soci::session>(*soci::factory_sqlite3(),
                                           "db=\"" + path + "\" timeout=10 readonly=1");
}

std::unique_ptr<soci::session> OpenSQLite(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!parent.empty())
        std::filesystem::create_directories(parent, ignored);
    // Other processes reading or writing the file make a writer wait, not fail.
    auto session =
        std::make_unique<soci::session>(*soci::factory_sqlite3(), "db=\"" + path + "\" timeout=10");
    // Readers never block the run's writes, and a killed writer leaves the last commit whole.
    std::string mode;
    *session << "PRAGMA journal_mode=WAL", soci::into(mode);
    // Commits wait for no disk flush: a killed program still loses nothing committed, and a
    // power cut at most the last captures, which the data files hold too.
    *session << "PRAGMA synchronous=NORMAL";
    *session << "PRAGMA foreign_keys=ON";
    return session;
}

std::unique_ptr<soci::session> Connect(const ArchiveAddress& address, ArchiveAccess access) {
    if (address.engine == ArchiveAddress::Engine::SQLite) {
        if (address.target.find('"') != std::string::npos)
            throw ArchiveError(address.target +
                               ": an archive file name cannot hold a double quote");
        return access == ArchiveAccess::Read ? ReadSQLite(address.target)
                                             : OpenSQLite(address.target);
    }
    auto session = std::make_unique<soci::session>(*soci::factory_postgresql(),
                                                   WithConnectTimeout(address.target));
    if (access == ArchiveAccess::Read)
        *session << "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY";
    return session;
}

} // namespace

ArchiveConnection::ArchiveConnection(std::string_view url, ArchiveAccess access)
    : address_(ParseArchiveAddress(url)) {
    try {
        session_ = Connect(address_, access);
        if (access == ArchiveAccess::Read && ReadableAsItIs())
            return;
        // An older layout is brought up to date as any opener does; a newer one is refused
        // there, untouched.
        if (access == ArchiveAccess::Read)
            session_ = Connect(address_, ArchiveAccess::Write);
    } catch (const soci::soci_error& e) {
        throw ArchiveError("cannot open the archive " + address_.target + ": " +
                           OneLine(e.get_error_message()));
    }
    try {
        MigrateSchema(*session_, address_.engine);
    } catch (const soci::soci_error& e) {
        throw ArchiveError("cannot prepare the archive " + address_.target + ": " +
                           OneLine(e.get_error_message()));
    }
}

ArchiveConnection::~ArchiveConnection() = default;

bool ArchiveConnection::ReadableAsItIs() {
    const int version = SchemaVersion(*session_, address_.engine);
    if (version == 0)
        throw ArchiveError("there is no archive in " + address_.target);
    return version == CurrentSchemaVersion();
}

} // namespace tavrion
