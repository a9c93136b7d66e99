/*
 * Picks the archive a start of the program uses and turns its address into an engine and a target.
 * The address is tried as an SQLite prefix, then as a server, then as an unknown scheme; what is
 * left is a file path.
 */
#include "archive/ArchiveAddress.h"

#include "archive/ArchiveError.h"
#include "archive/PostgresAddress.h"

namespace tavrion {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// "mysql://..." or "file:///..." would otherwise be taken for a file of that odd name.
bool HasOtherScheme(std::string_view text) {
    const std::size_t colon = text.find("://");
    return colon != std::string_view::npos && colon > 0 &&
           text.substr(0, colon).find_first_of("/\\.") == std::string_view::npos;
}

} // namespace

ArchiveAddress ParseArchiveAddress(std::string_view url) {
    // An explicit prefix skips the server and scheme tests, so "sqlite:runs.db" gives the file
    // "runs.db".
    if (StartsWith(url, "sqlite:")) {
        url.remove_prefix(7);
    } else if (std::optional<std::string> server = PostgresUri(url)) {
        return {ArchiveAddress::Engine::PostgreSQL, std::move(*server)};
    } else if (HasOtherScheme(url)) {
        throw ArchiveError("the archive address names an engine this program does not know: "
                           "give an SQLite file or a postgresql:// address");
    }
    // A bare "sqlite:" ends up here too, once its prefix is gone.
    if (url.empty())
        throw ArchiveError("the archive address is empty");
    return {ArchiveAddress::Engine::SQLite, std::string(url)};
}

std::string ArchiveToUse(const std::string& chosen, const std::string& configured,
                         const std::filesystem::path& layoutFile) {
    if (!chosen.empty())
        return chosen;
    return configured.empty() ? layoutFile.string() : configured;
}

} // namespace tavrion
