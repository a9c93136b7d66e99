#pragma once

#include <QDialog>

namespace tavrion {
class SerialNumDlg;
}

namespace tavrion::ui {

// The "Serial Number Dialog": the instrument's model text in one edit.
class SerialNumberDialog : public QDialog {
  public:
    SerialNumberDialog(SerialNumDlg& dialog, QWidget* parent = nullptr);
};

} // namespace tavrion::ui
