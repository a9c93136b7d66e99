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

  private:
    void Run(const std::string& command) const;

    std::filesystem::path folder_;
    std::string asUser_; // the prefix that runs a command as the cluster's owner
    int databases_ = 0;
};

// The one server of the test program, started on first use.
PostgresServer& SharedPostgresServer();

} // namespace tavrion::testing
