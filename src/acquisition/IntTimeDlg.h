#pragma once

#include <array>
#include <string>

#include "ports/Toolkit.h"

namespace tavrion {

// The "Factory Test Setup" dialog: the calibration files start-up loads instead of the
// defaults. Paths are not checked here; the loaders handle missing files.
class IntTimeDlg : public DialogLogic {
  public:
    static constexpr int TrimFields = 4;
    static constexpr int PositionField = 4; // the field after the four trim files

    explicit IntTimeDlg(Toolkit& toolkit) : toolkit_(toolkit) {}
    std::string_view Template() const override { return "FactoryTestSetup"; }

    // The "Load" button next to a field: a chooser whose choice fills the field.
    void OnLoad(int field);

    // Trim files of slots 0-3, then the data-position file.
    std::array<std::string, TrimFields + 1> Paths;

  private:
    Toolkit& toolkit_;
};

} // namespace tavrion
