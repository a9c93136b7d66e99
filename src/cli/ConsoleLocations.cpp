#include "cli/ConsoleLocations.h"

#include <iostream>

#include "archive/ArchiveAddress.h"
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
    return ArchiveToUse(given, ConfiguredArchive(locations.ConfigurationFile()),
                        locations.ArchiveFile());
}

} // namespace tavrion
