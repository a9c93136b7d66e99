#pragma once

#include <memory>
#include <string_view>

#include "archive/ArchiveAddress.h"

namespace soci {
class session;
}

namespace tavrion {

// An open archive whose layout is current: opening creates an SQLite file that is not there
// yet and applies the layout steps the archive lacks. Throws ArchiveError when the archive
// cannot be reached or is newer than this program.
class ArchiveConnection {
  public:
    explicit ArchiveConnection(std::string_view url);
    ~ArchiveConnection();
    ArchiveConnection(const ArchiveConnection&) = delete;
    ArchiveConnection& operator=(const ArchiveConnection&) = delete;

    soci::session& Session() { return *session_; }
    ArchiveAddress::Engine Engine() const { return address_.engine; }
    // The archive as the operator gave it, for messages.
    const std::string& Where() const { return address_.target; }

  private:
    ArchiveAddress address_;
    std::unique_ptr<soci::session> session_;
};

} // namespace tavrion
