#pragma once

namespace tavrion {

// The curve window as the Main control page opens and refreshes it during a run. The window
// reads the well series itself.
class CurveWindowHost {
  public:
    virtual ~CurveWindowHost() = default;
    virtual bool CurveWindowExists() const = 0;
    // Creates the window when it does not exist, otherwise restores it, and shows it.
    virtual void ShowCurveWindow() = 0;
    virtual void RefreshCurves() = 0;
};

// Until a curve window is installed there is nothing to show or refresh.
class NoCurveWindow : public CurveWindowHost {
  public:
    bool CurveWindowExists() const override { return false; }
    void ShowCurveWindow() override {}
    void RefreshCurves() override {}
};

} // namespace tavrion
