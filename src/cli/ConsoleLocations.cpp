/*
 * Decides which files a console command works with: the folder layout, the configuration, the
 * archive and the files an output must not replace. The archive functions build on each other:
 * ArchiveInputs asks ArchiveFileOrNone, which parses what ArchiveUrlOrDefault picked from the
 * command line, the configuration or the layout. All of them reach the layout through
 * ConsoleLocations, which keeps one prepared copy for the process.
 */
#include "cli/ConsoleLocations.h"

#include <iostream>
#include <optional>

#include "archive/ArchiveAddress.h"
#include "archive/ArchiveError.h"
#include "thermal/configuration/ExperimentFile.h"

namespace tavrion {

namespace {

// The facts are kept beside the locations made from them, as the key that tells whether the copy
// still holds.
struct PreparedLocations {
    LocationFacts facts;
    FileLocations locations;
};

PreparedLocations Prepare(const LocationFacts& facts) {
    PreparedLocations prepared{facts, FileLocations(facts)};
    for (const std::string& problem : prepared.locations.PrepareUserFolders())
        std::cerr << "tavrion-cli: warning: " << problem << "\n";
    return prepared;
}

} // namespace

// Prepared again only when the working folder or the environment changed since: a command
// runs once per process, the tests run many in one.
const FileLocations& ConsoleLocations() {
    // Callers get a reference into this static, so a later call under changed facts replaces what
    // an earlier caller still refers to.
    static std::optional<PreparedLocations> prepared;
    const LocationFacts facts = FactsOfThisProcess();
    if (!prepared || !(prepared->facts == facts))
        prepared = Prepare(facts);
    return prepared->locations;
}

std::string DefaultConfigurationText(const FileLocations& locations) {
    return locations.Installed() ? locations.ConfigurationFile().string()
                                 : "Config.json beside the program";
}

std::string ArchiveUrlOrDefault(const std::string& given) {
    // Fetched before the given address is looked at, so the user folders are prepared in either
    // case.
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
        // Covers an unusable address in the configuration too, since ArchiveUrlOrDefault is called
        // inside the try.
        return {};
    }
}

std::vector<CommandFile> ArchiveInputs(const std::string& given) {
    std::vector<CommandFile> inputs;
    if (const std::filesystem::path file = ArchiveFileOrNone(given); !file.empty()) {
        inputs.push_back({"--archive", file});
        // For runs.db these are runs.db-wal, runs.db-shm and runs.db-journal, listed whether or
        // not they exist yet.
        for (const char* beside : {"-wal", "-shm", "-journal"})
            inputs.push_back({"a file SQLite keeps beside the archive", file.string() + beside});
    }
    // With an error code, a spool folder that cannot be opened gives an empty range instead of an
    // exception.
    std::error_code error;
    for (const auto& spool :
         std::filesystem::directory_iterator(ConsoleLocations().ArchiveSpoolFolder(), error))
        inputs.push_back({"records waiting for the archive", spool.path()});
    return inputs;
}

} // namespace tavrion
