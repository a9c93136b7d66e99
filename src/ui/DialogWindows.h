#pragma once

#include <memory>

#include <QDialog>

namespace tavrion {
class DialogLogic;
}

namespace tavrion::ui {

// The window of a dialog's template, bound to its logic; null for a template that has none.
std::unique_ptr<QDialog> MakeDialogWindow(DialogLogic& logic, QWidget* parent);

} // namespace tavrion::ui
