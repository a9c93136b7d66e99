/*
 * Lays out two heater rows, a fan row and the closing buttons on one seven-column grid.
 */
#include "ui/ManualControlWindow.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/DialogButtons.h"

namespace tavrion::ui {

namespace {

// Both heater rows show the same captions, so the accessible name carries the heater too, as in
// "Peltier Time(s)".
QLineEdit* NamedEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setAccessibleName(name);
    return edit;
}

void AddHeaterRow(QGridLayout& grid, int row, const QString& heater) {
    grid.addWidget(new QLabel(heater), row, 0);
    grid.addWidget(new QLabel("Temp(℃)"), row, 1);
    grid.addWidget(NamedEdit(heater + " Temp(℃)"), row, 2);
    grid.addWidget(new QLabel("Time(s)"), row, 3);
    grid.addWidget(NamedEdit(heater + " Time(s)"), row, 4);
    grid.addWidget(new QPushButton("Start"), row, 5);
    grid.addWidget(new QPushButton("Stop"), row, 6);
}

} // namespace

ManualControlWindow::ManualControlWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Manual Control");
    // Closing deletes the window, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout(this);
    AddHeaterRow(*grid, 0, "PI Heater");
    AddHeaterRow(*grid, 1, "Peltier");
    grid->addWidget(new QLabel("Fan"), 2, 0);
    // Columns 5 and 6 line up with Start and Stop above.
    grid->addWidget(new QPushButton("On"), 2, 5);
    grid->addWidget(new QPushButton("Off"), 2, 6);
    grid->addWidget(OkCancelButtons(*this), 3, 0, 1, 7);
    // Keeps the window at its layout's size hint, so it cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace tavrion::ui
