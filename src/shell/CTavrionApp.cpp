/*
 * Turns the outcome of taking the instance guard into a start decision: a guard held elsewhere
 * ends start-up, while one that cannot be made costs only a warning.
 */
#include "shell/CTavrionApp.h"

#include "ports/ProductInfo.h"
#include "ports/Toolkit.h"
#include "shell/InstanceGuard.h"

namespace tavrion {

bool CTavrionApp::InitInstance() {
    switch (guard_.Acquire()) {
    case InstanceGuard::Result::Acquired:
        return true;
    case InstanceGuard::Result::HeldElsewhere:
        toolkit_.ShowMessage("The application is already running", ProductTitle,
                             MessageButtons::OkCancel);
        return false;
    // Leaves the switch instead of returning, so that the warning below is shown and start-up
    // still goes on.
    case InstanceGuard::Result::Unavailable:
        break;
    }
    // Without the lock nothing stops a second copy, but this one can work.
    toolkit_.ShowMessage("The single-instance lock cannot be made in the folder " +
                             guard_.Directory().string() + " (" + guard_.FailureReason() +
                             ").\nA second copy of the program started now would not be noticed.",
                         ProductTitle, MessageButtons::Ok, MessageIcon::Warning);
    return true;
}

} // namespace tavrion
