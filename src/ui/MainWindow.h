#pragma once

#include <functional>

#include <QWidget>

#include "link/HidBackend.h"

class QAction;
class QLabel;
class QTabWidget;

namespace tavrion {
class CTavrionDlg;
}

namespace tavrion::ui {

class CyclerPage;
class ImagerPage;
class MainControlPage;

// The main window: shows the state of CTavrionDlg and forwards the operator's and the system's
// events to it. After each event it forwards, it shows the state that event left.
class MainWindow : public QWidget {
  public:
    explicit MainWindow(CTavrionDlg& dlg, QWidget* parent = nullptr);

    // Copies the core's state into the widgets.
    void Refresh();
    void OnInitDialog();
    void OnDeviceNotice(DeviceNotice notice);
    // An entry of the window's context menu; the window shows its effect.
    QAction* AddContextAction(const QString& text, std::function<void()> action);
    void AddContextSeparator();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QLayout* MakeTopLine();
    void MakeTabs();
    void AddAboutEntries();
    void Forward(const std::function<void()>& event);

    CTavrionDlg& dlg_;
    QLabel* detection_;
    QLabel* status_;
    QLabel* identity_;
    QTabWidget* tabs_;
    MainControlPage* mainControl_;
    ImagerPage* imager_;
    CyclerPage* cycler_;
};

} // namespace tavrion::ui
