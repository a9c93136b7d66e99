#pragma once

#include <vector>

#include "cli/OutputFiles.h"

#include <filesystem>
#include <string>

#include "common/FileLocations.h"

namespace tavrion {

// Where tavrion-cli's files live. The first call, and the first after the working folder or the
// environment changed, makes an installed program's user folders and copies in the shipped
// defaults, warning on stderr of what could not be done.
const FileLocations& ConsoleLocations();

// The configuration a run uses without --config, as the help names it: the user's own file once
// installed (not the program's folder, which is the system's), else Config.json beside the
// program.
std::string DefaultConfigurationText(const FileLocations& locations);

// The archive the operator gave with --archive, else the one Config.json names, else the
// folder layout's. Throws ArchiveError when Config.json names one that is no address.
std::string ArchiveUrlOrDefault(const std::string& given);

// The file of that archive, which a command reads and writes; empty for a database server, or
// an address the archive's opening refuses (and says why).
std::filesystem::path ArchiveFileOrNone(const std::string& given);

// What an output must never replace of the archives: that archive's file and the files SQLite
// keeps beside it, and the records waiting in the spool for any archive.
std::vector<CommandFile> ArchiveInputs(const std::string& given);

} // namespace tavrion
