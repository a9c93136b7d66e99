#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "acquisition/positions/DataPositions.h"

// Position files come from operators: any bytes must load, parse and write back unharmed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("tavrion-dp-fuzz-" + std::to_string(::getpid()) + ".ini");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    tavrion::PositionFileValues values;
    tavrion::DataPositions table;
    tavrion::LoadDataPositions(file, values, table);
    tavrion::BuildDataPositions(values, table);
    tavrion::FormatDataPositions(table, values);
    return 0;
}
