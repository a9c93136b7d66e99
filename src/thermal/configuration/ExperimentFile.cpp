#include "thermal/configuration/ExperimentFile.h"

namespace tavrion {

LimitedFileText ReadExperimentText(const std::filesystem::path& path) {
    return ReadRegularFile(path, MaxExperimentFileBytes);
}

} // namespace tavrion
