#include "cli/ConsoleLocations.h"

#include <iostream>

#include "archive/ArchiveAddress.h"
#include "archive/ArchiveError.h"
#include "thermal/configuration/ExperimentFile.h"

namespace tavrion {

namespace {

FileLocations PrepareLocations() {
    FileLocations locations(FactsOfThisProcess());
    for (const std::string& problem : locations.PrepareUserFolders())
        std::cerr << "tavrion-cli: warning: " << problem << "\n";
    return locations;
}

} // namespace

const FileLocations& ConsoleLocations() {
    static const FileLocations locations = PrepareLocations();
    return locations;
}

std::string ArchiveUrlOrDefault(const std::string& given) {
    const FileLocations& locations = ConsoleLocations();
    if (!given.empty())
        return given;
    const ConfiguredArchiveReading configured = ConfiguredArchive(locations.ConfigurationFile());
    // Another archive than the one meant would answer as if it were that one.
    if (!configured.problem.empty())
        throw ArchiveError(locations.ConfigurationFile().string() + ": " + configured.problem +
                           "; mend it or give --archive");
    return ArchiveToUse(given, configured.url, locations.ArchiveFile());
}

std::filesystem::path ArchiveFileOrNone(const std::string& given) {
    try {
        const ArchiveAddress address = ParseArchiveAddress(ArchiveUrlOrDefault(given));
        return address.engine == ArchiveAddress::Engine::SQLite ? address.target : std::string();
    } catch (const ArchiveError&) {
        return {};
    }
}

} // namespace tavrion
