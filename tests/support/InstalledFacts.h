#pragma once

#include <filesystem>

#include "common/FileLocations.h"

namespace tavrion::testing {

// The program as the package installs it under `root` (root/usr/bin, root/usr/share/tavrion),
// started in `workingFolder` by a user whose home is `home`.
inline LocationFacts InstalledFacts(const std::filesystem::path& root,
                                    const std::filesystem::path& workingFolder,
                                    const std::filesystem::path& home) {
    LocationFacts facts;
    facts.executable = root / "usr/bin/tavrion";
    facts.workingFolder = workingFolder;
    facts.home = home;
    facts.installedPrograms = root / "usr/bin";
    facts.installedDefaults = root / "usr/share/tavrion";
    return facts;
}

} // namespace tavrion::testing
