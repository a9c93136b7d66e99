#pragma once

#include <memory>
#include <string_view>

#include "archive/ArchiveAddress.h"

namespace soci {
class session;
class soci_error;
} // namespace soci

namespace tavrion {

// What an opener does with the archive. A writer creates an SQLite file that is not there yet;
// a reader takes an existing archive only and never changes it, but for bringing an older
// layout up to date. The background writer writes too, but never waits long for a lock or a
// server: it keeps what it could not send and tries again.
enum class ArchiveAccess { Write, Read, Background };

// An open archive whose layout is current: opening applies the layout steps the archive lacks.
// Throws ArchiveError when the archive cannot be reached, is newer than this program, or, for
// a reader, is not there.
class ArchiveConnection {
  public:
    explicit ArchiveConnection(std::string_view url, ArchiveAccess access = ArchiveAccess::Write);
    ~ArchiveConnection();
    ArchiveConnection(const ArchiveConnection&) = delete;
    ArchiveConnection& operator=(const ArchiveConnection&) = delete;

    soci::session& Session() { return *session_; }
    ArchiveAddress::Engine Engine() const { return address_.engine; }
    // The archive as the operator gave it, for messages.
    const std::string& Where() const { return address_.target; }

    // Ends the call in progress on another thread: it fails, and on PostgreSQL the session
    // with it. A server that stopped answering cannot cancel a query itself.
    void Interrupt();
    // Whether `error` of this session says the archive could not be reached (gone, locked,
    // too slow) rather than that it refused what it was given.
    bool Unreachable(const soci::soci_error& error) const;

  private:
    // Whether a reader's session can read the archive as it is, in the current layout. Throws
    // ArchiveError for a database that holds no archive.
    bool ReadableAsItIs();

    ArchiveAddress address_;
    std::unique_ptr<soci::session> session_;
};

} // namespace tavrion
