/*
 * Turns the two exceptions a command throws for unusable input or unwritable output into a stderr
 * line and an exit status; exceptions of other types reach the caller.
 */
#include "cli/InputFailure.h"

#include <iostream>

#include "cli/AnalysisInput.h"
#include "cli/ExitStatus.h"
#include "cli/OutputFiles.h"

namespace tavrion {

int ExitOnInputError(const std::function<int()>& work) {
    try {
        return work();
    } catch (const InputError& error) {
        std::cerr << "tavrion-cli: " << error.what() << "\n";
        return ExitStatus::BadInput;
    } catch (const OutputError& error) {
        std::cerr << "tavrion-cli: " << error.what() << "\n";
        return ExitStatus::WriteFailure;
    }
}

} // namespace tavrion
