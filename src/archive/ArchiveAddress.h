#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrion {

// Where an archive lives: an SQLite file, or a PostgreSQL database that several stations share.
struct ArchiveAddress {
    enum class Engine { SQLite, PostgreSQL };
    Engine engine = Engine::SQLite;
    // The file's path, or the libpq connection URI.
    std::string target;
};

// "postgresql://..." (or "postgres://...") or a libpq key/value string ("host=db dbname=runs")
// names a server, kept as a URI; anything else is an SQLite file, with or without a "sqlite:"
// prefix. A password in the address is refused: it would show in
// process lists and configuration files, so it comes from PGPASSWORD or a password file only
// the user can read. Throws ArchiveError.
ArchiveAddress ParseArchiveAddress(std::string_view url);

// The archive runs are kept in: the one chosen for this start, else the one the configuration
// names, else the file of the folder layout.
std::string ArchiveToUse(const std::string& chosen, const std::string& configured,
                         const std::filesystem::path& layoutFile);

} // namespace tavrion
