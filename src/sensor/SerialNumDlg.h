#pragma once

#include <string>

#include "ports/Toolkit.h"

namespace tavrion {

// The "Serial Number Dialog": one edit with the instrument's model text, which the flash
// carries as the system identification.
class SerialNumDlg : public DialogLogic {
  public:
    std::string_view Template() const override { return "SerialNumber"; }

    // Runs the dialog on `modelText`; OK replaces it with the edit's text, Cancel keeps it.
    static void Edit(Toolkit& toolkit, std::string& modelText);

    std::string SerialNumber; // the edit (1006)
};

} // namespace tavrion
