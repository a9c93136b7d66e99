#include "shell/CTavrionApp.h"

#include "shell/InstanceGuard.h"
#include "shell/ProductInfo.h"
#include "shell/ports/Toolkit.h"

namespace tavrion {

bool CTavrionApp::InitInstance() {
    if (guard_.Acquire())
        return true;
    toolkit_.ShowMessage("The application is already running", ProductTitle,
                         MessageButtons::OkCancel);
    return false;
}

} // namespace tavrion
