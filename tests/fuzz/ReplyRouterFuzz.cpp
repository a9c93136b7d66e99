#include <cstddef>
#include <cstdint>
#include <span>

#include "shell/CTavrionDlg.h"
#include "sim/VirtualInstrument.h"
#include "support/FakeToolkit.h"

// Replies are untrusted: any bytes, of any length, go through the real router and pages.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tavrion::testing::FakeToolkit toolkit;
    static tavrion::sim::VirtualInstrument instrument{toolkit};
    static tavrion::CTavrionDlg dlg{toolkit, instrument};
    toolkit.shown.clear();
    dlg.Run.CyclerRunning = size > 0 && (data[0] & 1);
    dlg.Router.Route(std::span(data, size));
    return 0;
}
