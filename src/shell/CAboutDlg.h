#pragma once

#include <string>

#include "ports/Toolkit.h"

namespace tavrion {

// The About box: product, version and maker; OK closes it.
class CAboutDlg : public DialogLogic {
  public:
    std::string_view Template() const override { return "About"; }
    std::string ProductLine() const;
    std::string CopyrightLine() const;
};

} // namespace tavrion
