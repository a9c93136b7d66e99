/*
 * Builds the operator's controls for PID zones, LEDs, overshoot, fan and status lists as one group
 * box. The helpers each assemble one block and tie its controls to strings of page.Settings or
 * page.Status through the shared PageBinder, while button presses run lambdas that call the page
 * or its settings. The lambdas hold references, so the COperationDlg has to outlive the widgets.
 * Some blocks are built and bound but hidden, which keeps their controls in the widget tree.
 * Widgets are created without a parent and get one when their layout is installed.
 */
#include "ui/CyclerSettingsControls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "thermal/COperationDlg.h"
#include "ui/LogBox.h"
#include "ui/ManualControlWindow.h"
#include "ui/PageBinder.h"
#include "ui/PageLayout.h"

namespace tavrion::ui {

namespace {

// One line of the PID table. The member pointer picks the same coefficient text in either PidZone,
// so one entry serves both zone columns.
struct PidRow {
    const char* label;
    const char* objectStem;
    std::string PidZone::*field;
    PidCoefficient coefficient;
};

// The order here is the order of the rows on screen; the stem also forms object names such as
// "kpZone0".
constexpr PidRow PidRows[] = {
    {"KP", "kp", &PidZone::Kp, PidCoefficient::Kp},
    {"KI", "ki", &PidZone::Ki, PidCoefficient::Ki},
    {"KD", "kd", &PidZone::Kd, PidCoefficient::Kd},
    {"KL", "kl", &PidZone::Kl, PidCoefficient::Kl},
};

constexpr int Leds = 4;
// In pixels; the same fixed height keeps the four list boxes level with each other.
constexpr int MultiLineBoxHeight = 90;

// Returns the widget it was given, with its own type, so the call can be nested inside addWidget
// or AddField.
template <class Widget> Widget* Accessible(Widget* widget, const QString& name) {
    widget->setAccessibleName(name);
    return widget;
}

// Controls the page keeps without showing them.
template <class Widget> Widget* Hidden(Widget* widget) {
    // Qt keeps an explicitly hidden child hidden when its parent is shown, so opening the page
    // does not reveal it.
    widget->setVisible(false);
    return widget;
}

QLabel* Heading(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Columns are label, zone 0, zone 1 and button. Row 0 holds the headings, the four coefficients
// take rows 1 to 4, and the zone controls follow in row 5.
QGroupBox* PidGroup(ControllerSettings& settings, PageBinder& bind) {
    auto* grid = new QGridLayout;
    grid->addWidget(Heading("0 Zone"), 0, 1);
    grid->addWidget(Heading("1 Zone"), 0, 2);
    int row = 1;
    for (const PidRow& r : PidRows) {
        const QString stem = r.objectStem;
        grid->addWidget(new QLabel(r.label), row, 0);
        grid->addWidget(Accessible(bind.NumberEdit(stem + "Zone0", settings.Zone0.*r.field),
                                   QString("0 Zone %1").arg(r.label)),
                        row, 1);
        grid->addWidget(Accessible(bind.NumberEdit(stem + "Zone1", settings.Zone1.*r.field),
                                   QString("1 Zone %1").arg(r.label)),
                        row, 2);
        // One button serves both zones: it passes just the coefficient, which is copied because r
        // ends with the loop pass.
        grid->addWidget(bind.Button(QString("%1 Set").arg(r.label),
                                    [&settings, c = r.coefficient] { settings.OnPidSet(c); }),
                        row, 3);
        ++row;
    }
    grid->addWidget(new QLabel("Zone set"), row, 0);
    grid->addWidget(Accessible(bind.NumberEdit("zoneSet", settings.ZoneSetText), "Zone set"), row,
                    1);
    grid->addWidget(bind.Button("Zone Set", [&settings] { settings.OnZoneSet(); }), row, 2);
    grid->addWidget(bind.Button("PID Read", [&settings] { settings.OnPidRead(); }), row, 3);
    return Group("PID", grid);
}

// "setup time:" and "hold time:" of an LED group, then its button.
QGroupBox* LedTimesGroup(const QString& title, QLineEdit* setup, QLineEdit* hold,
                         QPushButton* button) {
    auto* grid = new QGridLayout;
    // The title goes into the accessible name because "LED Setting" and "LED Read" have the same
    // field labels.
    AddField(*grid, 0, 0, "setup time:", Accessible(setup, title + " setup time"));
    AddField(*grid, 1, 0, "hold time:", Accessible(hold, title + " hold time"));
    grid->addWidget(button, 2, 1);
    return Group(title, grid);
}

QLayout* LedButtons(ControllerSettings& settings, PageBinder& bind) {
    auto* grid = new QGridLayout;
    for (int led = 1; led <= Leds; ++led) {
        // LED 3, for example, has ON at row 0, column 2 and OFF below it in row 1. The number is
        // captured by value, since the loop variable is gone when the button is pressed.
        grid->addWidget(
            bind.Button(QString("LED%1 ON").arg(led), [&settings, led] { settings.OnLedOn(led); }),
            0, led - 1);
        // OnLedOff takes no number, so the OFF buttons all make the same call.
        grid->addWidget(
            bind.Button(QString("LED%1 OFF").arg(led), [&settings] { settings.OnLedOff(); }), 1,
            led - 1);
    }
    return grid;
}

QLayout* LedColumn(ControllerSettings& settings, PageBinder& bind) {
    auto* column = new QVBoxLayout;
    column->addWidget(LedTimesGroup("LED Setting",
                                    bind.NumberEdit("ledSetupTime", settings.LedSetupTime),
                                    bind.NumberEdit("ledHoldTime", settings.LedHoldTime),
                                    bind.Button("LED Set", [&settings] { settings.OnLedSet(); })));
    // The values read back have strings of their own, so showing them leaves the typed setup and
    // hold times alone.
    column->addWidget(
        LedTimesGroup("LED Read", bind.Display("ledReadSetupTime", settings.LedReadSetupTime),
                      bind.Display("ledReadHoldTime", settings.LedReadHoldTime),
                      bind.Button("LED Read", [&settings] { settings.OnLedRead(); })));
    column->addLayout(LedButtons(settings, bind));
    column->addStretch();
    return column;
}

QGroupBox* FanGroup(ControllerSettings& settings, PageBinder& bind) {
    auto* grid = new QGridLayout;
    grid->addWidget(bind.Button("Fan ON", [&settings] { settings.OnFan(true); }), 0, 0);
    grid->addWidget(bind.Button("Fan OFF", [&settings] { settings.OnFan(false); }), 0, 1);
    grid->addWidget(Accessible(bind.NumberEdit("closeTemperature", settings.CloseTemperatureText),
                               "Close temperature"),
                    1, 0);
    grid->addWidget(bind.Button("Close temp", [&settings] { settings.OnCloseTemp(); }), 1, 1);
    grid->addWidget(
        Accessible(bind.Display("fanReadValue", settings.FanReadText), "Fan setting value"), 2, 0);
    grid->addWidget(bind.Button("Read", [&settings] { settings.OnFanRead(); }), 2, 1);
    QGroupBox* group = Group("FAN Setting", grid);
    group->setObjectName("fanSetting");
    return Hidden(group);
}

QLayout* ActionColumn(COperationDlg& page, PageBinder& bind) {
    // The fan group has a "Read" button too; the object name tells this one apart.
    QPushButton* read = Hidden(bind.Button("Read", [&page] { page.Settings.OnOvershootRead(); }));
    read->setObjectName("overshootRead");
    QPushButton* more = Hidden(new QPushButton("More"));
    // window() is asked at the press, when the button sits in its top-level window; here it still
    // has no parent. Each press creates another ManualControlWindow.
    QObject::connect(more, &QPushButton::clicked,
                     [more] { (new ManualControlWindow(more->window()))->show(); });
    auto* column = new QVBoxLayout;
    column->addWidget(Group(
        "Overshoot", Row({bind.Button("Commit", [&page] { page.CommitOvershoot(); }), read})));
    column->addWidget(FanGroup(page.Settings, bind));
    column->addLayout(
        Row({more, Hidden(bind.Button("Save TestData", [&page] { page.DumpRamData(); }))}));
    column->addLayout(
        Row({bind.Button("show history", [&page] { page.DrawTemperatureHistory(); })}));
    column->addStretch();
    return column;
}

// A state name or list under its own label.
QLayout* Labelled(const QString& label, QWidget* box) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(label));
    column->addWidget(Accessible(box, label));
    // The stretch takes the spare height, so a one-line state box stays at the top beside the
    // taller lists.
    column->addStretch();
    return column;
}

LogBox* ListBox(PageBinder& bind, const QString& objectName, const std::string& text) {
    LogBox* box = bind.Log(objectName, text);
    box->setFixedHeight(MultiLineBoxHeight);
    return box;
}

QGroupBox* DisplayStatusGroup(COperationDlg& page, PageBinder& bind) {
    StatusDisplay& s = page.Status;
    auto* fields = new QGridLayout;
    AddField(*fields, 0, 0, "Cycle", Accessible(bind.Display("cycle", s.Cycle), "Cycle"));
    AddField(*fields, 1, 0, "Fan state",
             Accessible(bind.Display("fanState", s.FanState), "Fan state"));
    AddField(*fields, 2, 0, "Current direction",
             Accessible(bind.Display("currentDirection", s.Direction), "Current direction"));
    auto* boxes = new QHBoxLayout;
    boxes->addLayout(Labelled("Peltier PWM", bind.Display("peltierState", s.PeltierStateName)));
    boxes->addLayout(Labelled("PI PWM", bind.Display("piState", s.PiStateName)));
    boxes->addLayout(Labelled("PWM0", ListBox(bind, "pwm0", s.Pwm0)));
    boxes->addLayout(Labelled("PWM1", ListBox(bind, "pwm1", s.Pwm1)));
    boxes->addLayout(Labelled("Peltier", ListBox(bind, "peltier", s.Peltier)));
    boxes->addLayout(Labelled("PI Heater", ListBox(bind, "piHeater", s.PiHeater)));
    QPushButton* toggle = bind.Button("Start / Stop", [&page] { page.ToggleRecording(); });
    toggle->setObjectName("recording");
    // The caption is bound to ButtonText, so the text given above is not a fixed one; the object
    // name stays the same whatever the caption says.
    bind.Label(*toggle, page.Recording.ButtonText);
    auto* layout = new QVBoxLayout;
    layout->addLayout(fields);
    layout->addLayout(boxes);
    layout->addLayout(Row({toggle, bind.Button("Save", [&page] { page.OnSaveDisplayStatus(); }),
                           bind.Button("Clear", [&page] { page.OnClearDisplayStatus(); })}));
    QGroupBox* group = Group("Display Status", layout);
    group->setObjectName("displayStatus");
    return Hidden(group);
}

} // namespace

// Returns a group without a parent; the caller has to place it in a layout or give it a parent,
// which then owns it.
QGroupBox* CyclerSettingsControls(COperationDlg& page, PageBinder& bind) {
    auto* columns = new QHBoxLayout;
    // Aligned to the top so that the PID box keeps its own height beside taller columns.
    columns->addWidget(PidGroup(page.Settings, bind), 0, Qt::AlignTop);
    columns->addLayout(LedColumn(page.Settings, bind));
    columns->addLayout(ActionColumn(page, bind));
    columns->addStretch();
    auto* layout = new QVBoxLayout;
    layout->addLayout(columns);
    layout->addWidget(DisplayStatusGroup(page, bind));
    QGroupBox* group = Group("Cycler settings", layout);
    group->setObjectName("cyclerSettings");
    return group;
}

} // namespace tavrion::ui
