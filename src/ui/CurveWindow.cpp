/*
 * Builds the curve window over a CCurveShow and opens, raises and closes it on the page's behalf.
 * Most controls are tied through bind_ to a field or handler of the page; an event passes through
 * Forward, which runs it and then copies the page's state back into the widgets. The page
 * therefore holds the state and the widgets mirror it. The launcher needs SetPage before
 * BuildWindow, and tracks the window by a QPointer because the operator may close it at will.
 */
#include "ui/CurveWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>

#include "ui/ChartView.h"
#include "ui/ScreenArea.h"

namespace tavrion::ui {

namespace {

constexpr const char* ChannelBoxLabels[CurveChannels] = {"Chan1 (FAM)", "Chan2 (HEX)",
                                                         "Chan3 (ROX)", "Chan4 (CY5)"};

} // namespace

void PrepareCurveChart(ChartView& chart) {
    chart.setObjectName("curveChart");
    // Beside the plot the legend has room for whole labels, one a line.
    chart.chart()->legend()->setAlignment(Qt::AlignRight);
}

// Qt::Window makes this a window of its own although it has a parent, which still deletes it when
// the parent goes. chart_ and efficiency_ start without a parent and get this window as theirs
// when they join the layout. bind_ has to exist before the row builders run, as they create their
// controls through it.
CurveWindow::CurveWindow(CCurveShow& show, std::function<void()> openPlateSetup, QWidget* parent)
    : QWidget(parent, Qt::Window), show_(show), openPlateSetup_(std::move(openPlateSetup)),
      bind_([this](const std::function<void()>& event) { Forward(event); }), chart_(new ChartView),
      efficiency_(new QLabel) {
    setObjectName("curveWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    PrepareCurveChart(*chart_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chart_, 1);
    efficiency_->setObjectName("efficiencyLine");
    // Four channels' curves make a line wider than a laptop's screen: it wraps instead.
    efficiency_->setWordWrap(true);
    layout->addWidget(efficiency_);
    layout->addLayout(SelectionRow());
    layout->addLayout(OptionRow());
    layout->addLayout(ThresholdRow());
    layout->addWidget(HiddenButtons());
    // Tall enough for the legend of sixteen wells in two channels, where the screen has room.
    resize(QSize(1100, 820).boundedTo(AvailableScreenArea()));
}

// Runs both when the operator closes the window and when the launcher deletes it, so the page
// hears of either. The page must outlive the window. The chart still exists during this call:
// child widgets are deleted later, in the base class destructor.
CurveWindow::~CurveWindow() {
    show_.OnClose();
}

// The well boxes in two rows of eight, the channel boxes beside them in two rows of two.
QLayout* CurveWindow::SelectionRow() {
    auto* row = new QHBoxLayout;
    // This is the page's Refresh; the window's own, which updates the widgets, follows in Forward.
    const auto refresh = [this] { show_.Refresh(); };
    auto* wells = new QGridLayout;
    for (int w = 0; w < CCurveShow::WellBoxes; ++w) {
        QCheckBox* box = bind_.Check(QString("Well %1").arg(w + 1), show_.WellChecked[w], refresh);
        bind_.Enable(*box, show_.WellEnabled[w]);
        // Boxes fill row by row: with eight to a row, w = 10, labelled "Well 11", lands in row 1,
        // column 2.
        wells->addWidget(box, w / CCurveShow::WellBoxesPerRow, w % CCurveShow::WellBoxesPerRow);
    }
    row->addLayout(wells);
    row->addSpacing(24);
    auto* channels = new QGridLayout;
    // Two to a row: c = 3 goes to row 1, column 1.
    for (int c = 0; c < CurveChannels; ++c)
        channels->addWidget(bind_.Check(ChannelBoxLabels[c], show_.ChannelChecked[c], refresh),
                            c / 2, c % 2);
    row->addLayout(channels);
    row->addStretch();
    return row;
}

QLayout* CurveWindow::OptionRow() {
    auto* row = new QHBoxLayout;
    CurveOptions& options = show_.Options;
    row->addWidget(bind_.Check("Align base", options.alignBase));
    row->addWidget(bind_.Check("Log scale", options.logScale, [this] { show_.OnLogScale(); }));
    row->addWidget(bind_.Check("Normalize", options.normalize));
    row->addWidget(bind_.Check("Raw mode", show_.RawMode, [this] { show_.OnRawMode(); }));
    row->addWidget(bind_.Check("Melt curve", options.meltMode, [this] { show_.OnMeltCurve(); }));
    row->addWidget(bind_.Check("Step mode", show_.StepMode));
    row->addStretch();
    row->addWidget(bind_.Button("Refresh", [this] { show_.Refresh(); }));
    row->addWidget(bind_.Button("Import data", [this] { show_.OnImportData(); }));
    QPushButton* exportButton = bind_.Button("Export...", [this] { show_.OnExport(); });
    bind_.Reveal(*exportButton, show_.ExportOffered);
    row->addWidget(exportButton);
    // Calling an empty std::function throws, so without an opener there is no button to press. The
    // click is connected directly and not through bind_, so no window refresh follows it.
    if (openPlateSetup_) {
        auto* plate = new QPushButton("Plate set-up");
        connect(plate, &QPushButton::clicked, this, [this] { openPlateSetup_(); });
        row->addWidget(plate);
    }
    return row;
}

QLayout* CurveWindow::ThresholdRow() {
    auto* row = new QHBoxLayout;
    for (int c = 0; c < CurveChannels; ++c) {
        const QString title = QString("Log threshold ch%1").arg(c + 1);
        // The index is captured by value, since the handler runs long after the loop variable is
        // gone.
        QLineEdit* box =
            bind_.NumberEdit(title, show_.LogThreshold[c], [this, c] { show_.OnThresholdLeft(c); });
        box->setAccessibleName(title);
        box->setMaximumWidth(80);
        auto* caption = new QLabel(title);
        caption->setBuddy(box);
        row->addWidget(caption);
        row->addWidget(box);
        row->addSpacing(12);
    }
    row->addStretch();
    return row;
}

// The single-well display and the two buttons that came with it are kept, out of sight.
QWidget* CurveWindow::HiddenButtons() {
    auto* hidden = new QWidget;
    hidden->setObjectName("hiddenButtons");
    auto* row = new QHBoxLayout(hidden);
    for (int w = 0; w < CCurveShow::WellBoxes; ++w)
        row->addWidget(
            bind_.Button(QString("Well%1").arg(w + 1), [this, w] { show_.OnWellButton(w); }));
    row->addWidget(bind_.Button("Temp curve", [this] { show_.OnTempCurve(); }));
    row->addWidget(bind_.Button("Exit", [this] { show_.OnExit(); }));
    // An explicit hide() on the container persists when the window is shown, and keeps the buttons
    // inside it out of sight too.
    hidden->hide();
    return hidden;
}

// The refresh comes second so that it shows what the event changed. An event that closes the
// window is no obstacle: Qt defers the deletion asked for by WA_DeleteOnClose, so the widgets
// still exist here.
void CurveWindow::Forward(const std::function<void()>& event) {
    event();
    Refresh();
}

// The title and the efficiency line are not bound through bind_, so they are copied by hand. An
// empty efficiency line is hidden, which leaves its room to the chart.
void CurveWindow::Refresh() {
    setWindowTitle(QString::fromStdString(show_.WindowTitle));
    efficiency_->setText(QString::fromStdString(show_.EfficiencyLine));
    efficiency_->setVisible(!show_.EfficiencyLine.empty());
    bind_.Show();
}

// Leaves the window unshown, so the page can fill the returned chart first; PresentWindow shows
// it. The reference is good for as long as the window lives. The opener is copied, so a later
// SetPlateOpener affects windows built after it.
Chart& CurveWindowLauncher::BuildWindow() {
    window_ = new CurveWindow(*show_, openPlateSetup_, owner_);
    return window_->Chart();
}

// Refreshes before showing, so the window does not appear with old contents. showNormal also
// restores a minimised window, and the last two calls bring an open one to the front.
void CurveWindowLauncher::PresentWindow() {
    if (!window_)
        return;
    window_->Refresh();
    window_->showNormal();
    window_->raise();
    window_->activateWindow();
}

// Does nothing if the operator has already closed the window, as the QPointer is then null. The
// page learns of the closing through the window's destructor.
void CurveWindowLauncher::CloseWindow() {
    if (window_)
        window_->close();
}

} // namespace tavrion::ui
