#pragma once

#include <QWidget>

#include "ui/PageBinder.h"

namespace tavrion {
class CGraDlg;
}

namespace tavrion::ui {

// The "Main control" tab: shows the state of the CGraDlg page and forwards the operator's
// events to it.
class MainControlPage : public QWidget {
  public:
    // `openPlateSetup` opens the "Plate set-up" window, `openRunHistory` the "Run history" one.
    MainControlPage(CGraDlg& page, Forwarder forward, std::function<void()> openPlateSetup,
                    std::function<void()> openRunHistory, QWidget* parent = nullptr);
    void Refresh();

  private:
    QWidget* CaptureGroup();
    QWidget* CyclerGroup();
    QWidget* TemperatureGroup();
    QWidget* FactoryTestsGroup();
    QWidget* DataFilesGroup();
    QLayout* TextBoxes();
    std::function<void()> Call(void (CGraDlg::*handler)());

    CGraDlg& page_;
    PageBinder bind_;
    std::function<void()> openPlateSetup_;
    std::function<void()> openRunHistory_;
};

} // namespace tavrion::ui
