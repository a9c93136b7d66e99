#include <cstddef>
#include <cstdint>
#include <string_view>

#include "acquisition/files/FactorFile.h"

// A factor file beside a data file may have been edited or damaged: any bytes are either every
// block's factor or refused whole, and never a factor outside what an integration time gives.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tavrion::RecordedFactors factors = tavrion::RecordedFactors::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size));
    for (int channel = 0; channel <= 5; ++channel)
        for (std::size_t block = 0; block < 4; ++block)
            if (const auto factor = factors.At(channel, block); factor && !(*factor > 0.0))
                __builtin_trap();
    return 0;
}
