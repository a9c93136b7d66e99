/*
 * Runs a throwaway PostgreSQL cluster by way of shell commands. The constructor makes the folder,
 * has initdb fill it and calls Start; the destructor stops the server and deletes the folder.
 * Commands pass through Run, which puts asUser_ in front, so that prefix has to be set before the
 * first of them. NewDatabaseUrl connects to the running server to create a database and gives back
 * its address.
 */
#include "archive/PostgresServer.h"

#include <pwd.h>
#include <unistd.h>

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavrion::testing {

namespace fs = std::filesystem;

namespace {

constexpr const char* Port = "5432";

std::string Tool(const char* name) {
    return (fs::path(TAVRION_POSTGRES_BIN) / name).string();
}

std::string Log(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

PostgresServer::PostgresServer() {
    std::string pattern = (fs::temp_directory_path() / "tavrion-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the PostgreSQL server");
    folder_ = pattern;
    // The folder changes hands before initdb runs, because initdb then writes into it as nobody.
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
            throw std::runtime_error("cannot hand " + folder_.string() + " to nobody");
        asUser_ = "setpriv --reuid=" + std::to_string(nobody->pw_uid) +
                  " --regid=" + std::to_string(nobody->pw_gid) + " --clear-groups ";
    }
    Run(Tool("initdb") + " -D " + (folder_ / "data").string() +
        " -U tavrion --auth=trust -E UTF8 --no-sync > " + (folder_ / "initdb.log").string() +
        " 2>&1");
    Start();
}

void PostgresServer::Start() {
    // With -w the call returns once the server takes connections, so a test can connect at once.
    // No TCP port is opened: Port just names the socket file in folder_, so servers in other
    // folders can use the same number.
    Run(Tool("pg_ctl") + " -D " + (folder_ / "data").string() + " -l " +
        (folder_ / "server.log").string() + " -w -o \"-k " + folder_.string() + " -p " + Port +
        " -c listen_addresses='' -c fsync=off\" start > /dev/null");
}

void PostgresServer::Stop() {
    Run(Tool("pg_ctl") + " -D " + (folder_ / "data").string() + " -m fast -w stop > /dev/null");
}

void PostgresServer::Pause() {
    Signal(SIGSTOP);
}

void PostgresServer::Resume() {
    Signal(SIGCONT);
}

// The server's main process (the first line of its pid file) and every process it started.
void PostgresServer::Signal(int signal) const {
    std::ifstream pidFile(folder_ / "data" / "postmaster.pid");
    pid_t server = 0;
    pidFile >> server;
    if (server <= 0)
        throw std::runtime_error("the PostgreSQL server is not running");
    // Sessions are children of the main process, found by the fourth field of /proc/<pid>/stat.
    // Entries that are no process, or that ended meanwhile, fail to read and are passed over.
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid;
        std::string name;
        char state = 0;
        pid_t parent = 0;
        if (stat >> pid >> name >> state >> parent && parent == server)
            kill(std::stoi(pid), signal);
    }
    kill(server, signal);
}

PostgresServer::~PostgresServer() {
    const std::string stop = asUser_ + Tool("pg_ctl") + " -D " + (folder_ / "data").string() +
                             " -m immediate -w stop > /dev/null 2>&1";
    // The status is dropped because a destructor must not throw, and pg_ctl fails when Stop was
    // called before. An immediate stop leaves out the final checkpoint, which a folder about to be
    // deleted does not need.
    [[maybe_unused]] const int ignored = std::system(stop.c_str());
    std::error_code gone;
    fs::remove_all(folder_, gone);
}

void PostgresServer::Run(const std::string& command) const {
    if (std::system((asUser_ + command).c_str()) != 0)
        throw std::runtime_error("the PostgreSQL server could not be started: " + command + "\n" +
                                 Log(folder_ / "initdb.log") + Log(folder_ / "server.log"));
}

std::string PostgresServer::Url(const std::string& name) const {
    return "postgresql://tavrion@/" + name + "?host=" + folder_.string() + "&port=" + Port;
}

std::string PostgresServer::NewDatabaseUrl() {
    // The count goes up first, so the names run archive1, archive2 and so on.
    const std::string name = "archive" + std::to_string(++databases_);
    soci::session admin(*soci::factory_postgresql(), Url("postgres"));
    // A database's name cannot be bound; this one is made here from a count.
    admin << "CREATE DATABASE " + name;
    return Url(name);
}

PostgresServer& SharedPostgresServer() {
    static PostgresServer server;
    return server;
}

} // namespace tavrion::testing
