#pragma once

#include <memory>
#include <string_view>

#include "archive/ArchiveAddress.h"

namespace soci {
class session;
}

namespace tavrion {

// What an opener does with the archive. A writer creates an SQLite file that is not there yet;
// a reader takes an existing archive only and never changes it, but for bringing an older
// layout up to date.
enum class ArchiveAccess { Write, Read };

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

  private:
    // Whether a reader's session can read the archive as it is, in the current layout. Throws
    // ArchiveError for a database that holds no archive.
    bool ReadableAsItIs();

    ArchiveAddress address_;
    std::unique_ptr<soci::session> session_;
};

} // namespace tavrion
