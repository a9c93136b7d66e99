/*
 * Derives the paths of companion files from a data file's name alone, without touching the disk.
 * With the plate's arguments, "Fluorescence_Data_7.txt" gives "Plate_Data_7.csv" and "a.b.txt"
 * gives "a.b.plate.csv", since only the last extension is removed.
 */
#include "acquisition/files/CompanionFile.h"

#include <string>

namespace tavrion {

std::filesystem::path CompanionFilePath(const std::filesystem::path& dataFile,
                                        std::string_view prefix, std::string_view suffix,
                                        std::string_view extension) {
    // This must match the start of CaptureFiles::DataFileName, or recorded runs would get the
    // suffix form.
    constexpr std::string_view dataPrefix = "Fluorescence_Data_";
    const std::string stem = dataFile.stem().string();
    const std::string name = stem.starts_with(dataPrefix)
                                 ? std::string(prefix) + stem.substr(dataPrefix.size())
                                 : stem + std::string(suffix);
    return dataFile.parent_path() / (name + std::string(extension));
}

std::filesystem::path PlateFilePath(const std::filesystem::path& dataFile) {
    return CompanionFilePath(dataFile, "Plate_Data_", ".plate", ".csv");
}

} // namespace tavrion
