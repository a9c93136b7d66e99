#include "thermal/configuration/ExperimentFile.h"

#include <fstream>

namespace tavrion {

std::filesystem::path ConfigurationPath(const std::filesystem::path& executable) {
    return executable.parent_path() / "Config.json";
}

FileText ReadExperimentText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {FileTextResult::Unreadable, {}};
    // One byte more than allowed tells a file at the limit from a larger one, without
    // reading the rest.
    std::string text(MaxExperimentFileBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad())
        return {FileTextResult::Unreadable, {}};
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > MaxExperimentFileBytes)
        return {FileTextResult::TooLarge, {}};
    return {FileTextResult::Read, std::move(text)};
}

} // namespace tavrion
