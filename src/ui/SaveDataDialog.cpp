/*
 * Lays out a form of two line edits over the caller's creator name and file name, with OK running
 * the caller's OnOK.
 */
#include "ui/SaveDataDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "shell/CParsaveDlg.h"
#include "ui/DialogButtons.h"
#include "ui/PageBinder.h"

namespace tavrion::ui {

namespace {

QLineEdit* NamedEdit(std::string& text, const char* objectName) {
    QLineEdit* edit = TextEdit(text);
    edit->setObjectName(objectName);
    edit->setMinimumWidth(260);
    return edit;
}

} // namespace

// The OK handler keeps a reference to `dialog`, so that object must outlive this window.
SaveDataDialog::SaveDataDialog(CParsaveDlg& dialog, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Save data");
    auto* fields = new QFormLayout;
    fields->addRow("Creator name", NamedEdit(dialog.CreatorName, "creatorName"));
    fields->addRow("File name", NamedEdit(dialog.FileName, "fileName"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(OkCancelButtons(*this, [&dialog] { dialog.OnOK(); }));
    // Ties the window to the layout's size hint, so it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace tavrion::ui
