/*
 * Lays out the thermal protocol page over dlg.Operation: edits, switches and buttons on the left,
 * the temperature chart beside them and the settings controls below. Widgets are tied to the
 * page's fields and handlers through bind_, which passes events to the forwarder given by the
 * owner. Refresh brings the widgets up to date and also opens the save dialogs asked for since the
 * last time. The dialog object behind the page is held by reference and must outlive it.
 */
#include "ui/CyclerPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/CParsaveDlg.h"
#include "shell/CTavrionDlg.h"
#include "ui/ChartView.h"
#include "ui/CyclerSettingsControls.h"
#include "ui/PageLayout.h"
#include "ui/SaveDataDialog.h"

namespace tavrion::ui {

namespace {

using F = ProtocolField;

// The grid's columns: row label, temperature, time, ramp rate.
constexpr int TemperatureColumn = 1;
constexpr int FieldWidth = 64; // pixels; five digits and a point

// Covers the times of the protocol table. The overshoot times are left out because they are placed
// by AddField and do not pass through ColumnOf or ColumnName. A new timed step has to be added
// here, or its edit lands in the temperature column.
bool IsTime(ProtocolField field) {
    switch (field) {
    case F::InitDenTime:
    case F::DenTime:
    case F::AnnTime:
    case F::Ann2Time:
    case F::ExtTime:
    case F::HoldTime:
        return true;
    default:
        return false;
    }
}

// Must stay disjoint from IsTime: ColumnOf adds the offsets of both, so a field in both would fall
// outside the three columns.
bool IsRamp(ProtocolField field) {
    return field == F::DenRamp || field == F::AnnRamp || field == F::Ann2Ramp ||
           field == F::ExtRamp;
}

// The edit's column, counted from the temperature column.
int ColumnOf(ProtocolField field) {
    // AnnTemp gives 1, AnnTime 1 + 1 = 2 and AnnRamp 1 + 2 = 3. A field that is neither time nor
    // ramp counts as a temperature.
    return TemperatureColumn + (IsTime(field) ? 1 : 0) + (IsRamp(field) ? 2 : 0);
}

// Completes an edit's accessible name, as in "Annealing Time (s)", since the headings above the
// grid are not linked to the edits.
QString ColumnName(ProtocolField field) {
    if (IsRamp(field))
        return "Ramprate (C/s)";
    return IsTime(field) ? "Time (s)" : "Temperature (C)";
}

QLabel* Heading(const char* text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Fields are initialised from dlg first, because the group builders below read page_ and create
// their widgets through bind_.
CyclerPage::CyclerPage(CTavrionDlg& dlg, Forwarder forward, QWidget* parent)
    : QWidget(parent), dlg_(dlg), page_(dlg.Operation), bind_(std::move(forward)) {
    auto* controls = Column({ProtocolGroup(), SwitchesGroup(), OvershootGroup(), MeltGroup(),
                             PreviewControls(), ConfigurationButtons(), HiddenButtons()});
    auto* top = new QHBoxLayout;
    top->addLayout(controls);
    // The stretch gives spare width to the chart, while the controls keep to their own size.
    top->addWidget(ProfileColumn(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(CyclerSettingsControls(page_, bind_));
    // Has to follow ProfileColumn, which creates chart_.
    page_.SetChart(*chart_);
}

// One field value selects the text, the leave handler and the enabled state, so the three cannot
// get out of step. The handler captures the field by value, as it runs long after this call.
QLineEdit* CyclerPage::FieldEdit(ProtocolField field, const QString& name) {
    QLineEdit* edit = bind_.NumberEdit(name, page_.FieldText[field],
                                       [this, field] { page_.OnFieldLeave(field); });
    edit->setAccessibleName(name);
    edit->setFixedWidth(FieldWidth);
    bind_.Enable(*edit, page_.FieldEnabled[static_cast<std::size_t>(field)]);
    return edit;
}

// Columns without a field stay empty: "Hold on" passes a temperature and a time, so its ramp cell
// is blank.
void CyclerPage::AddFieldRow(QGridLayout& grid, int row, const QString& label,
                             std::initializer_list<ProtocolField> fields) {
    grid.addWidget(new QLabel(label), row, 0);
    for (ProtocolField field : fields)
        grid.addWidget(FieldEdit(field, label + " " + ColumnName(field)), row, ColumnOf(field));
}

QWidget* CyclerPage::ProtocolGroup() {
    auto* grid = new QGridLayout;
    grid->addWidget(Heading("Temp (C)"), 0, TemperatureColumn);
    grid->addWidget(Heading("Time (s)"), 0, TemperatureColumn + 1);
    grid->addWidget(Heading("Ramprate (C/s)"), 0, TemperatureColumn + 2);
    AddFieldRow(*grid, 1, "Hot lid", {F::HotLidTemp});
    AddFieldRow(*grid, 2, "Initial denaturation", {F::InitDenTemp, F::InitDenTime});
    AddFieldRow(*grid, 3, "Denaturing", {F::DenTemp, F::DenTime, F::DenRamp});
    AddFieldRow(*grid, 4, "Annealing", {F::AnnTemp, F::AnnTime, F::AnnRamp});
    AddFieldRow(*grid, 5, "Annealing2", {F::Ann2Temp, F::Ann2Time, F::Ann2Ramp});
    AddFieldRow(*grid, 6, "Extension", {F::ExtTemp, F::ExtTime, F::ExtRamp});
    AddFieldRow(*grid, 7, "Hold on", {F::HoldTemp, F::HoldTime});
    // Placed by hand, because AddFieldRow would name the edit "Cycles Temperature (C)".
    grid->addWidget(new QLabel("Cycles"), 8, 0);
    grid->addWidget(FieldEdit(F::Cycles, "Cycles"), 8, TemperatureColumn);
    return Group("Protocol", grid);
}

QWidget* CyclerPage::SwitchesGroup() {
    // A reference, not a copy: the boxes have to be bound to the page's own switches.
    ProtocolSwitches& switches = page_.Switches;
    auto* row = new QHBoxLayout;
    row->addWidget(bind_.Check("Enable annealing2", switches.Annealing2Enabled,
                               Call(&COperationDlg::OnAnnealing2Switch)));
    row->addWidget(bind_.Check("Enable extension", switches.ExtensionEnabled,
                               Call(&COperationDlg::OnExtensionSwitch)));
    row->addWidget(
        bind_.Check("Max Ramp", switches.MaxRamp, Call(&COperationDlg::OnMaxRampSwitch)));
    row->addStretch();
    auto* widget = new QWidget;
    widget->setLayout(row);
    return widget;
}

QWidget* CyclerPage::OvershootGroup() {
    auto* grid = new QGridLayout;
    // The accessible names repeat the group's title, since "Time-heat" alone does not say what it
    // belongs to.
    AddField(*grid, 0, 0, "Time-heat", FieldEdit(F::OverHeatTime, "Overshoot Time-heat"));
    AddField(*grid, 0, 1, "Temp-heat", FieldEdit(F::OverHeatTemp, "Overshoot Temp-heat"));
    AddField(*grid, 1, 0, "Time-cool", FieldEdit(F::OverCoolTime, "Overshoot Time-cool"));
    AddField(*grid, 1, 1, "Temp-cool", FieldEdit(F::OverCoolTemp, "Overshoot Temp-cool"));
    return Group("Overshoot", grid);
}

QWidget* CyclerPage::MeltGroup() {
    auto* grid = new QGridLayout;
    AddField(*grid, 0, 0, "Start", FieldEdit(F::MeltStart, "Melt curve temp Start"));
    AddField(*grid, 0, 1, "End", FieldEdit(F::MeltEnd, "Melt curve temp End"));
    return Group("Melt curve temp", grid);
}

QWidget* CyclerPage::PreviewControls() {
    QLineEdit* estimate = bind_.Display("estCycleTime", page_.EstCycleText);
    estimate->setAccessibleName("Est. cycle time (s):");
    estimate->setFixedWidth(FieldWidth);
    auto* label = new QLabel("Est. cycle time (s):");
    label->setBuddy(estimate);
    auto* widget = new QWidget;
    widget->setLayout(Row({bind_.Button("Show simulation", Call(&COperationDlg::OnShowSimulation)),
                           label, estimate}));
    return widget;
}

QWidget* CyclerPage::ConfigurationButtons() {
    QPushButton* loadJson = bind_.Button("Load Json", Call(&COperationDlg::OnLoadJson));
    // An explicitly hidden button stays hidden when the page is shown, even though it joins the
    // row afterwards.
    loadJson->hide();
    auto* widget = new QWidget;
    widget->setLayout(
        Row({bind_.Button("Save default config", Call(&COperationDlg::OnSaveDefaultConfig)),
             loadJson}));
    return widget;
}

// The parameter file and run buttons exist for service use; runs start and stop from the
// Main control page.
QWidget* CyclerPage::HiddenButtons() {
    auto* widget = new QWidget;
    widget->setLayout(Row({bind_.Button("Save", Call(&COperationDlg::OnSaveProtocol)),
                           bind_.Button("Load", Call(&COperationDlg::OnLoadProtocol)),
                           bind_.Button("Start", Call(&COperationDlg::StartRun)),
                           bind_.Button("Stop", Call(&COperationDlg::StopRun))}));
    widget->hide();
    return widget;
}

// Sets chart_ as a side effect, so it must run once, and before the chart is handed to the page.
QWidget* CyclerPage::ProfileColumn() {
    chart_ = new ChartView;
    chart_->setObjectName("temperatureProfile");
    chart_->setAccessibleName("Temperature profile:");
    chart_->setMinimumSize(480, 320);
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel("Temperature profile:"));
    column->addWidget(chart_, 1);
    auto* widget = new QWidget;
    widget->setLayout(column);
    return widget;
}

// Wraps a page method without arguments as a callback for bind_. Handlers that need an argument,
// such as OnFieldLeave, get a lambda of their own. The callback reaches the page through this
// widget, so it must not be called after the widget is gone.
std::function<void()> CyclerPage::Call(void (COperationDlg::*handler)()) {
    return [this, handler] { (page_.*handler)(); };
}

// A request to save data takes effect here, so its dialog appears at the first refresh after the
// request.
void CyclerPage::Refresh() {
    bind_.Show();
    OpenSaveDataDialogs();
}

// Each "Save" opens a dialog of its own that lives until the operator closes it; the dialog's
// logic goes with its window.
void CyclerPage::OpenSaveDataDialogs() {
    // Compares two running counts instead of clearing a flag, so no request is lost between
    // refreshes. With 2 dialogs opened so far and 4 requests, it opens two and ends at 4; the next
    // refresh opens none.
    for (; saveDataDialogs_ < page_.SaveDataRequests; ++saveDataDialogs_) {
        auto* logic = new CParsaveDlg(dlg_);
        // window() is asked for now because the page may not yet have been inside its top-level
        // window when it was constructed. As the parent, that window also takes open dialogs with
        // it when it is destroyed.
        auto* dialog = new SaveDataDialog(*logic, window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // destroyed is emitted from the QObject base destructor, after SaveDataDialog's own
        // destructor has finished, so the dialog can use its logic to the end. Deleting the logic
        // any earlier would leave the dialog with a dangling reference.
        QObject::connect(dialog, &QObject::destroyed, [logic] { delete logic; });
        // show() returns at once, so several dialogs can be open together and the loop goes on to
        // the next request.
        dialog->show();
    }
}

} // namespace tavrion::ui
