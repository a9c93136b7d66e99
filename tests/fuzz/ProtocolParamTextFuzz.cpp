#include <cstddef>
#include <cstdint>
#include <string_view>

#include "thermal/protocol/PreviewSimulation.h"
#include "thermal/protocol/ProtocolParamFile.h"

// Protocol parameter files come from anywhere: any text must read without harm and give a
// cycle to preview. Running the preview itself takes a tenth of a second per input, so the
// preview's benchmark and tests cover it, not this target.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts =
        tavrion::ReadProtocolParamText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!texts)
        return 0;
    tavrion::ProtocolTexts fields;
    for (std::size_t i = 0; i < texts->size(); ++i)
        fields[tavrion::ProtocolParamFields[i]] = (*texts)[i];
    tavrion::PreviewCycleFrom(fields, {});
    return 0;
}
