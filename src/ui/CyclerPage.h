#pragma once

#include <cstddef>
#include <functional>

#include <QWidget>

#include "thermal/protocol/ProtocolText.h"
#include "ui/PageBinder.h"

class QGridLayout;
class QLineEdit;

namespace tavrion {
class COperationDlg;
class CTavrionDlg;
} // namespace tavrion

namespace tavrion::ui {

class ChartView;

// The "Cycler parameters" tab: shows the state of the COperationDlg page and forwards the
// operator's events to it. The page's chart shows the protocol preview from the start.
class CyclerPage : public QWidget {
  public:
    CyclerPage(CTavrionDlg& dlg, Forwarder forward, QWidget* parent = nullptr);

    // Shows the page's state, and a "Save data" dialog for each "Save" not answered yet.
    void Refresh();
    ChartView& ProfileChart() { return *chart_; }

  private:
    QWidget* ProtocolGroup();
    QWidget* SwitchesGroup();
    QWidget* OvershootGroup();
    QWidget* MeltGroup();
    QWidget* PreviewControls();
    QWidget* ConfigurationButtons();
    QWidget* HiddenButtons();
    QWidget* ProfileColumn();
    QLineEdit* FieldEdit(ProtocolField field, const QString& name);
    void AddFieldRow(QGridLayout& grid, int row, const QString& label,
                     std::initializer_list<ProtocolField> fields);
    std::function<void()> Call(void (COperationDlg::*handler)());
    void OpenSaveDataDialogs();

    CTavrionDlg& dlg_;
    COperationDlg& page_;
    PageBinder bind_;
    ChartView* chart_ = nullptr;
    std::size_t saveDataDialogs_ = 0;
};

} // namespace tavrion::ui
