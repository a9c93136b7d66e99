#include "archive/ArchiveConnection.h"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <sys/socket.h>

#include <algorithm>
#include <filesystem>

#include "archive/ArchiveError.h"
#include "archive/ArchiveSchema.h"
#include "archive/ArchiveValues.h"
#include "common/TextConversion.h"

namespace tavrion {

namespace {

// A server that does not answer is reported within seconds, not after the system's TCP
// time-out, unless the address says otherwise. The background writer tries again anyway, so
// it gives up sooner, and has TCP notice a server gone silent under a session.
std::string WithConnectTimeout(std::string uri, ArchiveAccess access) {
    const auto add = [&uri](const char* parameter, const char* value) {
        if (uri.find(std::string(parameter) + "=") == std::string::npos)
            uri += (uri.find('?') == std::string::npos ? "?" : "&") + std::string(parameter) + "=" +
                   value;
    };
    if (access != ArchiveAccess::Background) {
        add("connect_timeout", "5");
        return uri;
    }
    add("connect_timeout", "2");
    add("keepalives_idle", "5");
    add("keepalives_interval", "2");
    add("keepalives_count", "2");
    add("tcp_user_timeout", "5000");
    return uri;
}

// How long the background writer lets a statement or a lock keep it; past that the record
// waits in the spool and is sent again.
constexpr const char* BackgroundStatementTimeout = "SET statement_timeout = 5000";
constexpr const char* BackgroundBusyTimeout = "PRAGMA busy_timeout = 250";

// SQLite's primary result codes that say the file is busy, locked or out of reach, not that
// it refused a statement.
constexpr int SQLiteUnreachableCodes[] = {
    5 /* BUSY */,  6 /* LOCKED */,    8 /* READONLY */,  10 /* IOERR */,
    13 /* FULL */, 14 /* CANTOPEN */, 15 /* PROTOCOL */, 26 /* NOTADB */};
// PostgreSQL's error classes of a connection lost, a server shutting down or too slow, a lock
// or resources not had: worth trying again.
constexpr const char* PostgresUnreachableClasses[] = {"08", "40", "53", "55", "57"};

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

std::unique_ptr<soci::session> OpenSQLite(const std::string& path, ArchiveAccess access) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!parent.empty())
        std::filesystem::create_directories(parent, ignored);
    // Other processes reading or writing the file make a writer wait, not fail.
    auto session =
        std::make_unique<soci::session>(*soci::factory_sqlite3(), "db=\"" + path + "\" timeout=10");
    if (access == ArchiveAccess::Background)
        *session << BackgroundBusyTimeout;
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
                                             : OpenSQLite(address.target, access);
    }
    auto session = std::make_unique<soci::session>(*soci::factory_postgresql(),
                                                   WithConnectTimeout(address.target, access));
    if (access == ArchiveAccess::Read)
        *session << "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY";
    if (access == ArchiveAccess::Background)
        *session << BackgroundStatementTimeout;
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

void ArchiveConnection::Interrupt() {
    soci::details::session_backend* backend = session_->get_backend();
    if (address_.engine == ArchiveAddress::Engine::SQLite) {
        sqlite_api::sqlite3_interrupt(static_cast<soci::sqlite3_session_backend*>(backend)->conn_);
        return;
    }
    // The call waits on the socket: shut, it fails at once.
    PGconn* connection = static_cast<soci::postgresql_session_backend*>(backend)->conn_;
    if (const int socket = PQsocket(connection); socket >= 0)
        shutdown(socket, SHUT_RDWR);
}

bool ArchiveConnection::Unreachable(const soci::soci_error& error) const {
    if (error.get_error_category() == soci::soci_error::connection_error)
        return true;
    if (const auto* sqlite = dynamic_cast<const soci::sqlite3_soci_error*>(&error)) {
        const int code = sqlite->result() & 0xFF;
        return std::ranges::find(SQLiteUnreachableCodes, code) != std::end(SQLiteUnreachableCodes);
    }
    if (address_.engine == ArchiveAddress::Engine::PostgreSQL) {
        soci::details::session_backend* backend = session_->get_backend();
        if (PQstatus(static_cast<soci::postgresql_session_backend*>(backend)->conn_) !=
            CONNECTION_OK)
            return true;
        const auto* postgres = dynamic_cast<const soci::postgresql_soci_error*>(&error);
        const std::string state = postgres ? postgres->sqlstate() : std::string();
        return std::ranges::any_of(PostgresUnreachableClasses, [&state](const char* prefix) {
            return state.starts_with(prefix);
        });
    }
    return false;
}

bool ArchiveConnection::ReadableAsItIs() {
    const int version = SchemaVersion(*session_, address_.engine);
    if (version == 0)
        throw ArchiveError("there is no archive in " + address_.target);
    // Refused here, before any writer would touch the file.
    RequireKnownLayout(version);
    return version == CurrentSchemaVersion();
}

} // namespace tavrion
