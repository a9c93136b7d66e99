/*
 * Builds the tab once from titled groups of buttons and text boxes, and leaves the traffic
 * afterwards to bind_. Each bound widget refers to a value that lives in the CGraDlg page: clicks
 * go through the forwarder to a page handler, and Refresh copies the values back into the widgets.
 * The page must therefore outlive the tab. Widgets are filled by the first Refresh, not while they
 * are built.
 */
#include "ui/MainControlPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "acquisition/CGraDlg.h"
#include "ui/AcquisitionControls.h"
#include "ui/LogBox.h"
#include "ui/PageLayout.h"

namespace tavrion::ui {

namespace {

// A text box under its title; the title names the box for assistive tools too.
QVBoxLayout* Titled(const QString& title, QWidget* box) {
    box->setAccessibleName(title);
    auto* caption = new QLabel(title);
    caption->setBuddy(box);
    // Box and caption have no parent yet; they get one when this column becomes part of a widget's
    // layout.
    auto* column = new QVBoxLayout;
    column->addWidget(caption);
    column->addWidget(box, 1);
    return column;
}

// Buttons one below the other, as tall as they need.
QVBoxLayout* Buttons(std::initializer_list<QWidget*> buttons) {
    auto* column = new QVBoxLayout;
    for (QWidget* button : buttons)
        column->addWidget(button);
    return column;
}

} // namespace

// page_ and bind_ are initialised before the body runs, because the group builders called there
// register their widgets with them.
MainControlPage::MainControlPage(CGraDlg& page, Forwarder forward,
                                 std::function<void()> openPlateSetup,
                                 std::function<void()> openRunHistory, QWidget* parent)
    : QWidget(parent), page_(page), bind_(std::move(forward)),
      openPlateSetup_(std::move(openPlateSetup)), openRunHistory_(std::move(openRunHistory)) {
    auto* controls = new QVBoxLayout;
    for (QWidget* group : {CaptureGroup(), CyclerGroup(), FactoryTestsGroup(), DataFilesGroup()}) {
        // The buttons keep their height; the space left stays below them.
        group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        controls->addWidget(group);
    }
    controls->addStretch();
    auto* pictures = new QVBoxLayout;
    pictures->addWidget(FluorescenceImageGroup(page_, bind_));
    pictures->addWidget(PositionToolsGroup(page_, bind_));
    pictures->addWidget(TemperatureGroup(), 1);
    // With stretch factors 0, 2 and 3 the button column stays near its natural width and the rest
    // is shared about 2 to 3: of 1000 spare pixels, some 400 go to the pictures and 600 to the
    // texts.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(controls);
    layout->addLayout(pictures, 2);
    layout->addLayout(TextBoxes(), 3);
}

QWidget* MainControlPage::CaptureGroup() {
    auto* column =
        Column({bind_.Button("Test capture", Call(&CGraDlg::OnTestCapture)),
                bind_.Button("Clear Buffer", Call(&CGraDlg::OnClearBuffer)),
                bind_.Button("Show fluorescence curve", Call(&CGraDlg::OnShowFluorescenceCurve))});
    return Group("Capture", column);
}

QWidget* MainControlPage::CyclerGroup() {
    // Created without a label: the caption is a page text that can change, so the Label binding
    // sets it at every refresh.
    QPushButton* testCycler = bind_.Button({}, Call(&CGraDlg::OnTestCycler));
    testCycler->setObjectName("testCycler");
    bind_.Label(*testCycler, page_.Runs.TestCyclerCaption);
    QLineEdit* cycles = bind_.Display("cycles", page_.Runs.CyclesText);
    // The run's kind and the cycler's state are kept on the page without being shown.
    QCheckBox* melt = bind_.Check("Melting Curve", page_.MeltingCurveChecked());
    // Hidden explicitly, so showing the page does not reveal it; its binding goes on following the
    // page's value.
    melt->setVisible(false);
    QLineEdit* cyclerState = bind_.Display("cyclerState", page_.CyclerStateText);
    cyclerState->setVisible(false);
    auto* column = new QVBoxLayout;
    // The plate is set up before the run that records it.
    column->addWidget(bind_.Button("Plate set-up", [this] { openPlateSetup_(); }));
    column->addWidget(bind_.Button("Run history", [this] { openRunHistory_(); }));
    column->addWidget(testCycler);
    column->addWidget(bind_.Button("Start recording", Call(&CGraDlg::OnStartRecording)));
    column->addWidget(bind_.Button("Stop recording", Call(&CGraDlg::OnStopRecording)));
    column->addLayout(Titled("PCR cycles and remaining cycle time", cycles));
    // The hidden widgets still join the layout: it gives them a parent that deletes them, and
    // takes no room for them.
    column->addWidget(melt);
    column->addWidget(cyclerState);
    return Group("Cycler", column);
}

QWidget* MainControlPage::TemperatureGroup() {
    auto* grid = new QGridLayout;
    grid->addLayout(Titled("Well(state,per,seg):", bind_.Log("wellBox", page_.Runs.Boxes.WellText)),
                    0, 0);
    grid->addLayout(Titled("Lid (Aux) :", bind_.Log("lidBox", page_.Runs.Boxes.LidText)), 0, 1);
    grid->addLayout(Row({bind_.Button("<Copy", Call(&CGraDlg::OnCopyWellBox))}), 1, 0);
    grid->addLayout(Row({bind_.Button("Copy>", Call(&CGraDlg::OnCopyLidBox))}), 1, 1);
    return Group("Temperatures", grid);
}

QWidget* MainControlPage::FactoryTestsGroup() {
    // The check box stores its new state in LidAndPowerChecked before the handler runs, so
    // OnTestLidAndPower finds the state just clicked.
    return Group("Factory tests",
                 Buttons({bind_.Button("Test fluorescence", Call(&CGraDlg::OnTestFluorescence)),
                          bind_.Check("Test Lid and main power", page_.LidAndPowerChecked,
                                      Call(&CGraDlg::OnTestLidAndPower))}));
}

QWidget* MainControlPage::DataFilesGroup() {
    return Group("Data files", Buttons({bind_.Button("Save data", Call(&CGraDlg::OnSaveData)),
                                        bind_.Button("Report", Call(&CGraDlg::OnReport))}));
}

// Spare height is shared 2 to 2 to 1: of 500 pixels, about 200 each for the pixel output and the
// debug log, and 100 for the report.
QLayout* MainControlPage::TextBoxes() {
    auto* column = new QVBoxLayout;
    column->addLayout(Titled("Pixel Output Data", bind_.Log("pixelOutput", page_.PixelOutputText)),
                      2);
    column->addLayout(Titled("(Debug log)", bind_.Log("debugLog", page_.DebugLog)), 2);
    column->addLayout(Titled("Report", bind_.Log("reportBox", page_.ReportText)), 1);
    return column;
}

// Turns a page handler into a callback that runs it on page_ at the time of the click. It
// refreshes nothing itself; that is left to the forwarder given to bind_.
std::function<void()> MainControlPage::Call(void (CGraDlg::*handler)()) {
    return [this, handler] { (page_.*handler)(); };
}

void MainControlPage::Refresh() {
    bind_.Show();
}

} // namespace tavrion::ui
