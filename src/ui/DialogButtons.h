#pragma once

#include <functional>

class QDialog;
class QDialogButtonBox;

namespace tavrion::ui {

// OK and Cancel of a dialog: OK runs `onOk`, if any, then accepts; Cancel rejects.
QDialogButtonBox* OkCancelButtons(QDialog& dialog, std::function<void()> onOk = {});

} // namespace tavrion::ui
