#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sensor/TrimSet.h"

// Trim files come from operators and old instruments: any text must parse without harm.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavrion::TrimSet set;
    set.LoadTrimText(std::string_view(reinterpret_cast<const char*>(data), size));
    set.ParseTrimBlocks(0);
    set.ParseTrimBlocks(1);
    for (int slot = 0; slot < tavrion::TrimSlots; ++slot)
        set.ToIntegerForm(slot);
    return 0;
}
