#pragma once

#include <QDialog>

namespace tavrion {
class CParsaveDlg;
}

namespace tavrion::ui {

// The "Save data" dialog: creator and file name of the protocol to keep. OK saves, then
// closes.
class SaveDataDialog : public QDialog {
  public:
    SaveDataDialog(CParsaveDlg& dialog, QWidget* parent = nullptr);
};

} // namespace tavrion::ui
