/*
 * Builds the sensor service group: register selectors and pixel binning on the left, and reset,
 * integration time, sensor, frame size and temperature controls on the right. The controls are
 * registered with the caller's PageBinder, which ties them to fields or conditions of CTrimDlg and
 * to the handlers for the operator's events. The lambdas keep a reference to the page, so it has
 * to outlive the widgets.
 */
#include "ui/ImagerServiceControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "sensor/CTrimDlg.h"
#include "ui/PageBinder.h"
#include "ui/PageLayout.h"

namespace tavrion::ui {

namespace {

// Holds two member pointers: selector finds the value within page.Selectors, and onSelected is the
// handler for a choice.
struct RegisterSelector {
    const char* label;
    const char* objectName;
    Selector RegisterSelectors::*selector;
    void (CTrimDlg::*onSelected)();
};

// Table order is screen order, three to a row: "V20", the fourth entry, comes first in the second
// row.
constexpr RegisterSelector Registers[] = {
    {"Rampgen", "rampgen", &RegisterSelectors::Rampgen, &CTrimDlg::OnRampgenSelected},
    {"Range", "range", &RegisterSelectors::Range, &CTrimDlg::OnRangeSelected},
    {"V24", "v24", &RegisterSelectors::V24, &CTrimDlg::OnV24Selected},
    {"V20", "v20", &RegisterSelectors::V20, &CTrimDlg::OnV20Selected},
    {"Dark pix out (V15)", "v15", &RegisterSelectors::V15, &CTrimDlg::OnV15Selected},
    {"Ipix", "ipix", &RegisterSelectors::Ipix, &CTrimDlg::OnIpixSelected},
    {"Switch", "switch", &RegisterSelectors::Switch, &CTrimDlg::OnSwitchSelected},
    {"Amux Select", "amuxSelect", &RegisterSelectors::AmuxSelect, &CTrimDlg::OnAmuxSelected},
    {"Test ADC Sel", "testAdcSel", &RegisterSelectors::TestAdcSel, &CTrimDlg::OnTestAdcSelected},
};

constexpr int SelectorColumns = 3;

// Chips are numbered from 1, the PixBinning elements from 0.
std::size_t Index(int chip) {
    return static_cast<std::size_t>(chip - 1);
}

QLayout* RegisterGrid(CTrimDlg& page, PageBinder& bind) {
    auto* grid = new QGridLayout;
    int at = 0;
    for (const RegisterSelector& r : Registers) {
        // The handler pointer is copied, so the lambda does not depend on the loop's r.
        QComboBox* combo = bind.Combo(r.objectName, page.Selectors.*r.selector,
                                      [&page, on = r.onSelected] { (page.*on)(); });
        AddField(*grid, at / SelectorColumns, at % SelectorColumns, r.label, combo);
        ++at;
    }
    for (int chip = 1; chip <= SensorChannels; ++chip) {
        QComboBox* combo =
            bind.Combo(Numbered("pixBinning", chip), page.Selectors.PixBinning[Index(chip)],
                       [&page, chip] { page.OnPixBinningSelected(chip); });
        // The selectors fill field columns 0 to 2, so SelectorColumns is also the free column
        // after them; chip 1 goes to row 0.
        AddField(*grid, chip - 1, SelectorColumns, Numbered("Pix Binning", chip), combo);
    }
    return grid;
}

QLayout* SetButtons(CTrimDlg& page, PageBinder& bind) {
    auto* row = new QHBoxLayout;
    for (int channel = 1; channel <= SensorChannels; ++channel)
        row->addWidget(bind.Button(Numbered("Ch", channel) + " Set",
                                   [&page, channel] { page.OnIntTimeSet(channel); }));
    row->addStretch();
    return row;
}

// Each set of radios in a widget of its own, so that they exclude only each other.
QWidget* SensorRadios(CTrimDlg& page, PageBinder& bind) {
    auto* row = new QHBoxLayout;
    for (int chip = 1; chip <= SensorChannels; ++chip)
        row->addWidget(bind.Radio(
            Numbered("Sensor", chip), [&page, chip] { return page.SensorChoice == chip; },
            [&page, chip] { page.OnSensorSelected(chip); }));
    auto* radios = new QWidget;
    radios->setLayout(row);
    return radios;
}

QWidget* FrameRadios(CTrimDlg& page, PageBinder& bind) {
    // A parent of their own, as for the sensor radios; with a shared one, choosing a frame size
    // would clear the sensor choice.
    auto* radios = new QWidget;
    // The frame choice counts from 0, unlike SensorChoice; for a value other than 0 or 1 neither
    // condition holds.
    radios->setLayout(Row({
        bind.Radio(
            "12X12 Frame", [&page] { return page.Sensor.FrameSizeSelection == 0; },
            [&page] { page.On12X12Frame(); }),
        bind.Radio(
            "24X24 Frame", [&page] { return page.Sensor.FrameSizeSelection == 1; },
            [&page] { page.On24X24Frame(); }),
    }));
    return radios;
}

QLayout* TemperatureReadings(CTrimDlg& page, PageBinder& bind) {
    return Row({
        bind.Button("CIS_TEMP", [&page] { page.OnChipTemperature(); }),
        bind.Display("chipTemperature", page.ChipTemperatureText),
        bind.Button("PCR_TEMP2", [&page] { page.OnPcrTemperature(); }),
        bind.Display("pcrTemperature", page.PcrTemperatureText),
    });
}

} // namespace

QGroupBox* ImagerServiceControls(CTrimDlg& page, PageBinder& bind) {
    auto* actions = new QVBoxLayout;
    actions->addLayout(
        Row({bind.Button("Reset all parameters", [&page] { page.OnResetAllParameters(); })}));
    actions->addLayout(SetButtons(page, bind));
    actions->addLayout(Row({SensorRadios(page, bind), FrameRadios(page, bind)}));
    actions->addLayout(TemperatureReadings(page, bind));
    actions->addStretch();
    auto* layout = new QHBoxLayout;
    layout->addLayout(RegisterGrid(page, bind));
    layout->addSpacing(24);
    layout->addLayout(actions);
    layout->addStretch();
    QGroupBox* group = Group("Sensor service", layout);
    group->setObjectName("serviceControls");
    // The visibility of the whole group follows ServiceControlsVisible, so the controls inside
    // need no test of their own.
    bind.Reveal(*group, page.ServiceControlsVisible);
    return group;
}

} // namespace tavrion::ui
