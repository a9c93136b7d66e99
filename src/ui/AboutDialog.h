#pragma once

#include <QDialog>

namespace tavrion {
class CAboutDlg;
}

namespace tavrion::ui {

// The About box: product line, copyright line and OK.
class AboutDialog : public QDialog {
  public:
    AboutDialog(const CAboutDlg& about, QWidget* parent = nullptr);
};

} // namespace tavrion::ui
