#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/SampleSheet.h"

// Samples files are written by hand: any bytes either name every well or are refused whole.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const tavrion::SampleSheet sheet = tavrion::SampleSheet::Parse(
            std::string(reinterpret_cast<const char*>(data), size), "fuzz.csv");
        for (int well = 0; well < tavrion::WellSeries::Wells; ++well)
            for (int channel = 0; channel < tavrion::WellSeries::Channels; ++channel)
                sheet.Of(well, channel);
    } catch (const tavrion::SampleSheetError&) {
    }
    return 0;
}
