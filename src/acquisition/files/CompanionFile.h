#pragma once

#include <filesystem>
#include <string_view>

namespace tavrion {

// A file that belongs to a fluorescence data file and lies beside it:
// "Fluorescence_Data_<stamp>.txt" -> `prefix` + "<stamp>" + `extension`, as "Log_Data_<stamp>.txt"
// is; a data file named otherwise, "name.txt" -> "name" + `suffix` + `extension`.
std::filesystem::path CompanionFilePath(const std::filesystem::path& dataFile,
                                        std::string_view prefix, std::string_view suffix,
                                        std::string_view extension);

// "Plate_Data_<stamp>.csv", else "name.plate.csv": the samples file of the plate the data file's
// run was set up with.
std::filesystem::path PlateFilePath(const std::filesystem::path& dataFile);

} // namespace tavrion
