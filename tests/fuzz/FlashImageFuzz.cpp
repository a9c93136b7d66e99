#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sensor/FlashImage.h"

// Flash image files come from operators and from other instruments: whatever they hold must
// be read and installed without harm, and what was installed must encode again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tavrion::FlashImageFile file =
        tavrion::ParseFlashImageText(std::string_view(reinterpret_cast<const char*>(data), size));
    tavrion::PageBuffer pages;
    for (std::size_t i = 0; i < file.pages.size(); ++i)
        pages.Store(i, file.pages[i]);
    tavrion::DataPositions table;
    tavrion::TrimSet trim;
    tavrion::DecodeFlashImage(pages, table, trim);
    tavrion::BuildFlashImage(table, trim);
    return 0;
}
