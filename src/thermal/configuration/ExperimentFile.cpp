#include "thermal/configuration/ExperimentFile.h"

namespace tavrion {

std::filesystem::path ConfigurationPath(const std::filesystem::path& executable) {
    return executable.parent_path() / "Config.json";
}

LimitedFileText ReadExperimentText(const std::filesystem::path& path) {
    return ReadRegularFile(path, MaxExperimentFileBytes);
}

} // namespace tavrion
