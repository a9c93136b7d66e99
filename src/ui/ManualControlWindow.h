#pragma once

#include <QDialog>

namespace tavrion::ui {

// The "Manual Control" window: PI heater, Peltier and fan controls that carry no actions; OK
// and Cancel close it. Modeless; it deletes itself when closed.
class ManualControlWindow : public QDialog {
  public:
    explicit ManualControlWindow(QWidget* parent);
};

} // namespace tavrion::ui
