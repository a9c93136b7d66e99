#pragma once

#include <array>

#include <QDialog>

class QLineEdit;

namespace tavrion {
class IntTimeDlg;
}

namespace tavrion::ui {

// "Factory Test Setup": four trim file fields and the data-position field, each with "Load".
class FactorySetupDialog : public QDialog {
  public:
    FactorySetupDialog(IntTimeDlg& setup, QWidget* parent = nullptr);

  private:
    void AddRow(int field, const char* label);
    void ShowPaths();

    IntTimeDlg& setup_;
    std::array<QLineEdit*, 5> edits_{};
};

} // namespace tavrion::ui
