/*
 * Shows the paths held by IntTimeDlg in a grid of rows, each with a button that lets the logic
 * load that field and then rereads the paths.
 */
#include "ui/FactorySetupDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "acquisition/IntTimeDlg.h"
#include "ui/DialogButtons.h"
#include "ui/PageBinder.h"

namespace tavrion::ui {

FactorySetupDialog::FactorySetupDialog(IntTimeDlg& setup, QWidget* parent)
    : QDialog(parent), setup_(setup) {
    setWindowTitle("Factory Test Setup");
    // Made the dialog's layout at once, because AddRow fetches it through layout().
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    AddRow(0, "Load trim file");
    for (int field = 1; field < IntTimeDlg::TrimFields; ++field)
        AddRow(field, "");
    AddRow(IntTimeDlg::PositionField, "Load data position file");
    // One row below the last field, spanning the three columns.
    grid->addWidget(OkCancelButtons(*this), IntTimeDlg::PositionField + 1, 0, 1, 3);
    grid->setColumnMinimumWidth(1, 420);
    // Comes after the last AddRow: it uses all the edits_ pointers, which start as null.
    ShowPaths();
}

void FactorySetupDialog::AddRow(int field, const char* label) {
    auto* grid = static_cast<QGridLayout*>(layout());
    QLineEdit* edit = TextEdit(setup_.Paths[static_cast<std::size_t>(field)]);
    edit->setObjectName(QString("path%1").arg(field));
    auto* load = new QPushButton("Load", this);
    load->setObjectName(QString("load%1").arg(field));
    connect(load, &QPushButton::clicked, this, [this, field] {
        setup_.OnLoad(field);
        // Rereads all the rows, so whatever paths OnLoad changed are shown.
        ShowPaths();
    });
    grid->addWidget(new QLabel(label, this), field, 0);
    grid->addWidget(edit, field, 1);
    grid->addWidget(load, field, 2);
    edits_[static_cast<std::size_t>(field)] = edit;
}

void FactorySetupDialog::ShowPaths() {
    for (std::size_t field = 0; field < edits_.size(); ++field)
        edits_[field]->setText(QString::fromStdString(setup_.Paths[field]));
}

} // namespace tavrion::ui
