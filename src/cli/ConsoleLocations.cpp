#include "cli/ConsoleLocations.h"

#include <iostream>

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
    return given.empty() ? ConsoleLocations().ArchiveFile().string() : given;
}

} // namespace tavrion
