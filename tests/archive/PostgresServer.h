#pragma once

#include <filesystem>
#include <string>

namespace tavrion::testing {

// A PostgreSQL cluster of its own in a temporary folder, reached through a socket there only.
// The server refuses to run as root, so under root the cluster belongs to "nobody". Throws
// std::runtime_error with the server's log when it cannot be started.
class PostgresServer {
  public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // A database made for the caller, empty.
    std::string NewDatabaseUrl();
    // The address of database `name` on this server.
    std::string Url(const std::string& name) const;

    // Stopped, the server refuses connections; started again, it takes them as before.
    void Stop();
    void Start();
    // The server and its sessions stopped (SIGSTOP) or let go on: connections and queries
    // wait without an answer, as they do on a server that hangs.
    void Pause();
    void Resume();

  private:
    void Run(const std::string& command) const;
    void Signal(int signal) const;

    std::filesystem::path folder_;
    std::string asUser_; // the prefix that runs a command as the cluster's owner
    int databases_ = 0;
};

// The one server of the test program, started on first use.
PostgresServer& SharedPostgresServer();

} // namespace tavrion::testing
