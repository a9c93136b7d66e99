#pragma once

#include <QWidget>

namespace tavrion {
class CGraDlg;
}

namespace tavrion::ui {

class LogBox;

// The "Main control" tab: shows the state of the CGraDlg page. The page's controls come to
// the left of the two text boxes.
class MainControlPage : public QWidget {
  public:
    explicit MainControlPage(QWidget* parent = nullptr);
    void Refresh(const CGraDlg& page);

  private:
    LogBox* debugLog_;
    LogBox* report_;
};

} // namespace tavrion::ui
