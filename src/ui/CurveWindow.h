#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "analysis/window/CCurveShow.h"
#include "ui/PageBinder.h"

namespace tavrion::ui {

class ChartView;

// The curve chart as the window shows it, also where it is drawn without the window.
void PrepareCurveChart(ChartView& chart);

// The "Fluorescence Curve" window: shows the state of CCurveShow and forwards the operator's
// events to it. Modeless; it deletes itself when closed, and the page then forgets it.
class CurveWindow : public QWidget {
  public:
    // `openPlateSetup`: the "Plate set-up" button; none, no button.
    CurveWindow(CCurveShow& show, std::function<void()> openPlateSetup, QWidget* parent);
    ~CurveWindow() override;

    ChartView& Chart() const { return *chart_; }
    // Copies the page's state into the widgets.
    void Refresh();

  private:
    QLayout* SelectionRow();
    QLayout* OptionRow();
    QLayout* ThresholdRow();
    QWidget* HiddenButtons();
    void Forward(const std::function<void()>& event);

    CCurveShow& show_;
    std::function<void()> openPlateSetup_;
    PageBinder bind_;
    ChartView* chart_;
    QLabel* efficiency_;
};

// Builds the curve window when the page asks for one, as a window of its own beside `owner`.
class CurveWindowLauncher : public CurveWindowFrame {
  public:
    explicit CurveWindowLauncher(QWidget* owner) : owner_(owner) {}
    // The window goes first, while the page it tells of its closing still exists.
    ~CurveWindowLauncher() override { delete window_; }
    CurveWindowLauncher(const CurveWindowLauncher&) = delete;
    CurveWindowLauncher& operator=(const CurveWindowLauncher&) = delete;
    Chart& BuildWindow() override;
    void PresentWindow() override;
    void CloseWindow() override;
    // The page the windows show; set once, before the first window is built.
    void SetPage(CCurveShow& show) { show_ = &show; }
    void SetPlateOpener(std::function<void()> open) { openPlateSetup_ = std::move(open); }
    CurveWindow* Window() const { return window_; }

  private:
    QWidget* owner_;
    CCurveShow* show_ = nullptr;
    std::function<void()> openPlateSetup_;
    QPointer<CurveWindow> window_;
};

} // namespace tavrion::ui
