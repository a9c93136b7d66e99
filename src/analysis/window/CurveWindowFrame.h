#pragma once

#include "ports/Chart.h"

namespace tavrion {

// The window the curve page lives in: the Qt window in the program, a recording one in tests.
class CurveWindowFrame {
  public:
    virtual ~CurveWindowFrame() = default;
    // Builds the window, bound to the page, and returns the chart it draws in.
    virtual Chart& BuildWindow() = 0;
    // Shows the window with the page's state, restoring it when it was minimised.
    virtual void PresentWindow() = 0;
    virtual void CloseWindow() = 0;
};

} // namespace tavrion
