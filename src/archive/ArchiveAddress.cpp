#include "archive/ArchiveAddress.h"

#include "archive/ArchiveError.h"

namespace tavrion {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// user:password@ before the host, or password= among the parameters.
bool CarriesPassword(std::string_view uri) {
    const std::size_t scheme = uri.find("://") + 3;
    const std::size_t end = uri.find_first_of("/?", scheme);
    const std::string_view authority = uri.substr(scheme, end - scheme);
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos && authority.substr(0, at).find(':') != std::string_view::npos)
        return true;
    const std::size_t query = uri.find('?');
    if (query == std::string_view::npos)
        return false;
    const std::string_view parameters = uri.substr(query);
    return parameters.find("?password=") != std::string_view::npos ||
           parameters.find("&password=") != std::string_view::npos;
}

} // namespace

ArchiveAddress ParseArchiveAddress(std::string_view url) {
    if (StartsWith(url, "postgresql://") || StartsWith(url, "postgres://")) {
        if (CarriesPassword(url))
            throw ArchiveError("the archive address carries a password; give it in PGPASSWORD "
                               "or a password file (~/.pgpass) only you can read");
        return {ArchiveAddress::Engine::PostgreSQL, std::string(url)};
    }
    if (StartsWith(url, "sqlite:"))
        url.remove_prefix(7);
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
