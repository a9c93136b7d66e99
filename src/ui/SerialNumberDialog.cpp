/*
 * Puts one line edit over the caller's serial number into a titled group, above OK and Cancel
 * buttons, in a window that cannot be resized.
 */
#include "ui/SerialNumberDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "sensor/SerialNumDlg.h"
#include "ui/DialogButtons.h"
#include "ui/PageBinder.h"

namespace tavrion::ui {

SerialNumberDialog::SerialNumberDialog(SerialNumDlg& dialog, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Serial Number Dialog");
    // Adding the edit to the group's layout below makes the group its parent, which then deletes
    // it.
    QLineEdit* edit = TextEdit(dialog.SerialNumber);
    edit->setObjectName("serialNumber");
    edit->setMinimumWidth(280);
    auto* group = new QGroupBox("Serial Number", this);
    (new QVBoxLayout(group))->addWidget(edit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(OkCancelButtons(*this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace tavrion::ui
