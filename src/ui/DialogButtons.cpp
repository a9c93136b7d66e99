/*
 * Builds a dialog's OK and Cancel buttons and connects them to its accept and reject.
 */
#include "ui/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>

namespace tavrion::ui {

QDialogButtonBox* OkCancelButtons(QDialog& dialog, std::function<void()> onOk) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog,
                     [&dialog, onOk = std::move(onOk)] {
                         // Runs while the dialog is still open, so the callback can read its
                         // fields before accept closes it.
                         if (onOk)
                             onOk();
                         dialog.accept();
                     });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace tavrion::ui
