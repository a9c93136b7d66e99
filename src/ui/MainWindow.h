#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "link/HidBackend.h"

class QAction;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace tavrion {
class CCurveShow;
class CTavrionDlg;
class PlateExchange;
struct ShownRun;
} // namespace tavrion

namespace tavrion::ui {

class CurveWindowLauncher;
class PlateSetupLauncher;
class RunHistoryLauncher;
class CyclerPage;
class ImagerPage;
class MainControlPage;

// The main window: shows the state of CTavrionDlg and forwards the operator's and the system's
// events to it. After each event it forwards, it shows the state that event left.
class MainWindow : public QWidget {
  public:
    explicit MainWindow(CTavrionDlg& dlg, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Copies the core's state into the widgets.
    void Refresh();
    void OnInitDialog();
    void OnDeviceNotice(DeviceNotice notice);
    // The curve window, once start-up has read the plate's wells; nothing before.
    CurveWindowLauncher* CurveWindows() const { return curveLauncher_.get(); }
    // The plate set-up window, likewise.
    PlateSetupLauncher* PlateSetup() const { return plateSetup_.get(); }
    // The run history window, likewise.
    RunHistoryLauncher* RunHistory() const { return runHistory_.get(); }
    // An entry of the window's context menu; the window shows its effect.
    QAction* AddContextAction(const QString& text, std::function<void()> action);
    void AddContextSeparator();
    // The curve window on a data file, as "Import data" of it would show it.
    void OpenDataFile(const std::string& path);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QLayout* MakeTopLine();
    QLayout* MakeOperatorField();
    void OnOperatorEdited();
    void MakeTabs();
    void FitScreen();
    void AddAboutEntries();
    void Forward(const std::function<void()>& event);
    void PrepareCurveWindow();
    void OpenPlateSetup();
    void OpenRunHistory();
    std::string ShowArchivedRun(const ShownRun& run);
    void PlateChanged(); // the curves are named afresh
    void ShowTakenPlate();

    CTavrionDlg& dlg_;
    QLabel* detection_;
    QLabel* status_;
    QLabel* identity_;
    QLineEdit* operator_;
    QLabel* archiveStatus_;
    QTabWidget* tabs_;
    MainControlPage* mainControl_;
    ImagerPage* imager_;
    CyclerPage* cycler_;
    std::unique_ptr<PlateExchange> plateExchange_;
    std::unique_ptr<CCurveShow> curveShow_;
    std::unique_ptr<CurveWindowLauncher> curveLauncher_;
    std::unique_ptr<PlateSetupLauncher> plateSetup_;
    std::unique_ptr<RunHistoryLauncher> runHistory_;
};

} // namespace tavrion::ui
