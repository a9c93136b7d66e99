#include "ui/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/window/CCurveShow.h"
#include "exchange/PlateExchange.h"
#include "shell/CTavrionDlg.h"
#include "ui/AppIcon.h"
#include "ui/CurveWindow.h"
#include "ui/CyclerPage.h"
#include "ui/ImagerPage.h"
#include "ui/MainControlPage.h"
#include "ui/PlateSetupWindow.h"
#include "ui/RunHistoryWindow.h"
#include "ui/ScreenArea.h"

namespace tavrion::ui {

namespace {

QLabel* MakeLabel(const char* objectName, Qt::Alignment alignment) {
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

void Show(QLabel& label, const std::string& text) {
    label.setText(QString::fromStdString(text));
}

// The operator's name is remembered for the user who typed it, whichever folder the program
// runs from.
QSettings OperatorSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "tavrion", "operator");
}
constexpr const char* OperatorKey = "name";

QWidget* Scrolled(QWidget* page) {
    auto* area = new QScrollArea;
    area->setObjectName(page->objectName() + "Scroll");
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

MainWindow::MainWindow(CTavrionDlg& dlg, QWidget* parent) : QWidget(parent), dlg_(dlg) {
    setWindowIcon(AppIcon());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MakeTopLine());
    MakeTabs();
    layout->addWidget(tabs_, 1);
    // The archive's writer as a status bar says it: connected, records pending, last error.
    archiveStatus_ = MakeLabel("archiveStatusLabel", Qt::AlignLeft);
    layout->addWidget(archiveStatus_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    AddAboutEntries();
    AddContextAction("Save experiment", [this] { dlg_.OnSaveExperiment(); });
    FitScreen();
    Refresh();
}

// The curve window is closed first: it tells its page, which must still be there.
MainWindow::~MainWindow() {
    dlg_.Gra.DetachCurveWindow();
    curveLauncher_.reset();
}

QLayout* MainWindow::MakeTopLine() {
    detection_ = MakeLabel("detectionLabel", Qt::AlignLeft);
    status_ = MakeLabel("statusLabel", Qt::AlignHCenter);
    identity_ = MakeLabel("identityLabel", Qt::AlignRight);
    // Equal thirds keep the status in the middle of the window (the operator's field beside them
    // takes its own width only); a label never gets less than its text needs.
    auto* line = new QHBoxLayout;
    line->addWidget(detection_, 1);
    line->addWidget(status_, 1);
    line->addWidget(identity_, 1);
    line->addLayout(MakeOperatorField());
    return line;
}

// The name remembered from the last start, else the login name the core starts with.
QLayout* MainWindow::MakeOperatorField() {
    operator_ = new QLineEdit;
    operator_->setObjectName("operatorEdit");
    operator_->setAccessibleName("Operator");
    operator_->setMaximumWidth(fontMetrics().averageCharWidth() * 24);
    auto* label = new QLabel("&Operator:");
    label->setBuddy(operator_);
    const QString remembered = OperatorSettings().value(OperatorKey).toString();
    if (!remembered.isEmpty())
        dlg_.OnOperatorEdited(remembered.toStdString());
    connect(operator_, &QLineEdit::editingFinished, this, [this] { OnOperatorEdited(); });
    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(operator_);
    return field;
}

void MainWindow::OnOperatorEdited() {
    const std::string typed = operator_->text().toStdString();
    if (typed == dlg_.Operator)
        return;
    bool taken = false;
    Forward([&] { taken = dlg_.OnOperatorEdited(typed); });
    if (taken)
        OperatorSettings().setValue(OperatorKey, QString::fromStdString(dlg_.Operator));
}

void MainWindow::MakeTabs() {
    tabs_ = new QTabWidget;
    tabs_->setObjectName("tabs");
    mainControl_ = new MainControlPage(
        dlg_.Gra, [this](const std::function<void()>& event) { Forward(event); },
        [this] { OpenPlateSetup(); }, [this] { OpenRunHistory(); });
    tabs_->addTab(Scrolled(mainControl_), CTavrionDlg::TabTitles[CTavrionDlg::MainControlTab]);
    imager_ =
        new ImagerPage(dlg_.Trim, [this](const std::function<void()>& event) { Forward(event); });
    tabs_->addTab(Scrolled(imager_), CTavrionDlg::TabTitles[CTavrionDlg::ImagerTab]);
    cycler_ = new CyclerPage(dlg_, [this](const std::function<void()>& event) { Forward(event); });
    tabs_->addTab(Scrolled(cycler_), CTavrionDlg::TabTitles[CTavrionDlg::CyclerTab]);
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int tab) { Forward([&] { dlg_.OnTabChanged(tab); }); });
}

// The window opens at the size its pages need, or as large as the screen allows; the pages keep
// their layout and scroll where the screen is smaller.
void MainWindow::FitScreen() {
    QSize scrolling; // what the pages need beyond what their scroll areas ask for
    for (int i = 0; i < tabs_->count(); ++i) {
        const auto* area = static_cast<const QScrollArea*>(tabs_->widget(i));
        scrolling = scrolling.expandedTo(area->widget()->sizeHint() - area->sizeHint());
    }
    const QSize natural = (sizeHint() + scrolling).expandedTo(QSize(1380, 760));
    resize(natural.boundedTo(AvailableScreenArea()));
}

// Not every window manager offers a system menu: About is in the window's context menu and
// behind a "?" button beside the tabs.
void MainWindow::AddAboutEntries() {
    QAction* about = AddContextAction("&About Tavrion", [this] { dlg_.OnAbout(); });
    about->setIconText("?");
    auto* button = new QToolButton;
    button->setObjectName("aboutButton");
    button->setDefaultAction(about);
    tabs_->setCornerWidget(button, Qt::TopRightCorner);
}

QAction* MainWindow::AddContextAction(const QString& text, std::function<void()> action) {
    auto* entry = new QAction(text, this);
    connect(entry, &QAction::triggered, this,
            [this, action = std::move(action)] { Forward(action); });
    addAction(entry);
    return entry;
}

void MainWindow::AddContextSeparator() {
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
}

void MainWindow::Forward(const std::function<void()>& event) {
    event();
    Refresh();
}

void MainWindow::OnInitDialog() {
    Forward([&] { dlg_.OnInitDialog(); });
    PrepareCurveWindow();
}

void MainWindow::PrepareCurveWindow() {
    CalibrationState& calibration = dlg_.Calibration;
    const DataFileTarget files{dlg_.Gra.Frames.Latest, dlg_.Wells, calibration.currentPositions,
                               calibration.positionValues.NWells};
    curveLauncher_ = std::make_unique<CurveWindowLauncher>(this);
    plateExchange_ = std::make_unique<PlateExchange>(dlg_.Context.toolkit, dlg_.Wells,
                                                     calibration.positionValues.NWells,
                                                     dlg_.ThresholdFraction, dlg_.PlateSetUp);
    curveShow_ = std::make_unique<CCurveShow>(
        CurveShowContext{dlg_.Context.toolkit, dlg_.Run, files, dlg_.ThresholdFraction,
                         *curveLauncher_, plateExchange_.get(), &dlg_.PlateSetUp});
    curveLauncher_->SetPage(*curveShow_);
    curveLauncher_->SetPlateOpener([this] { OpenPlateSetup(); });
    dlg_.Gra.SetCurveWindow(*curveShow_);
    plateSetup_ = std::make_unique<PlateSetupLauncher>(
        this,
        PlateSetupContext{dlg_.Context.toolkit, dlg_.PlateSetUp, calibration.positionValues.NWells,
                          [this] { return plateExchange_->DataFile(); }, [this] { PlateChanged(); },
                          [this](const std::filesystem::path& dataFile, const Plate& plate,
                                 const std::string& reason) {
                              return dlg_.CorrectArchivedPlate(dataFile, plate, reason);
                          }});
    runHistory_ = std::make_unique<RunHistoryLauncher>(
        this, RunHistoryContext{
                  [this] { return dlg_.ArchiveUrl(); },
                  [this](const ShownRun& run) { return ShowArchivedRun(run); },
                  [this](const std::string& reason) { return dlg_.CorrectionStampFor(reason); }});
}

// Before start-up has read the plate's wells there is no plate to set up.
void MainWindow::OpenPlateSetup() {
    if (plateSetup_)
        plateSetup_->Open();
}

// Before start-up there is no curve window to show a run in.
void MainWindow::OpenRunHistory() {
    if (runHistory_)
        runHistory_->Open();
}

// The run's plate becomes the program's, as an imported file's does.
std::string MainWindow::ShowArchivedRun(const ShownRun& run) {
    const std::string refusal = curveShow_->ShowRun(run);
    if (!refusal.empty())
        return refusal;
    ShowTakenPlate();
    return {};
}

void MainWindow::OpenDataFile(const std::string& path) {
    curveShow_->OpenDataFile(path);
    ShowTakenPlate();
}

// The curves shown brought their plate, which is the program's now.
void MainWindow::ShowTakenPlate() {
    PlateChanged();
    if (PlateSetupWindow* plate = plateSetup_->Window())
        plate->Refresh();
}

void MainWindow::PlateChanged() {
    curveShow_->PlateChanged();
    if (CurveWindow* window = curveLauncher_->Window())
        window->Refresh();
}

void MainWindow::OnDeviceNotice(DeviceNotice notice) {
    Forward([&] { dlg_.OnDeviceNotice(notice); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    Forward([&] { event->setAccepted(dlg_.OnClose()); });
}

void MainWindow::Refresh() {
    setWindowTitle(QString::fromStdString(dlg_.Caption));
    Show(*detection_, dlg_.Ports.TemDetectionText);
    Show(*status_, dlg_.Ports.StatusText);
    Show(*identity_, dlg_.IdentityText);
    if (operator_->text().toStdString() != dlg_.Operator)
        operator_->setText(QString::fromStdString(dlg_.Operator));
    Show(*archiveStatus_, dlg_.ArchiveStatusLine);
    {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(dlg_.SelectedTab);
    }
    mainControl_->Refresh();
    imager_->Refresh();
    cycler_->Refresh();
    // A run's captures refresh the curves from a timer: the efficiency line follows them.
    if (CurveWindow* curves = curveLauncher_ ? curveLauncher_->Window() : nullptr)
        curves->Refresh();
}

} // namespace tavrion::ui
