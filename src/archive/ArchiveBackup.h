#pragma once

#include <filesystem>

#include "archive/ArchiveError.h"

namespace tavrion {

class ArchiveConnection;

// The backup's own file could not be made or put in place; the archive itself was read.
class BackupFileError : public ArchiveError {
  public:
    using ArchiveError::ArchiveError;
};

// Copies an SQLite archive as it stands at one moment to `to`: consistent while runs write to
// it, since the copy reads one snapshot of the file and its write-ahead log together (a plain
// copy of the file misses what the log holds). The copy is whole or not there: it is made
// beside `to` and renamed over it once it has passed SQLite's own check. Gives the number of
// runs the copy holds. Throws BackupFileError, or ArchiveError for a PostgreSQL archive,
// naming the server's own tool.
long long BackUpArchive(ArchiveConnection& archive, const std::filesystem::path& to);

} // namespace tavrion
