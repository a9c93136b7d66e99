#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plate/DataPositions.h"

// Position files come from operators: any bytes must load, parse and write back unharmed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavrion::PositionFileValues values;
    tavrion::DataPositions table;
    tavrion::ReadDataPositions(std::string_view(reinterpret_cast<const char*>(data), size), values,
                               table);
    tavrion::BuildDataPositions(values, table);
    tavrion::FormatDataPositions(table, values);
    return 0;
}
