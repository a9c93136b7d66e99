#pragma once

#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>

#include "exchange/PlateSetupPage.h"
#include "ui/WindowLauncher.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tavrion::ui {

// The "Plate set-up" window: shows the state of PlateSetupPage and forwards the operator's
// clicks and typing to it. Modeless; it deletes itself when closed.
class PlateSetupWindow : public QWidget {
  public:
    PlateSetupWindow(PlateSetupPage& page, QWidget* parent);

    // Copies the page's state into the widgets.
    void Refresh();

  private:
    QLayout* WellGrid();
    QLayout* EditRow();
    QWidget* TargetTable();
    QLayout* ButtonRow();
    QPushButton* Button(const QString& text, const QString& shortcut,
                        const std::function<void()>& event);
    void Forward(const std::function<void()>& event);
    void OnTargetChanged(int channel);

    PlateSetupPage& page_;
    std::array<QPushButton*, Plate::Wells> wells_{};
    QLineEdit* name_;
    QComboBox* type_;
    QLineEdit* quantity_;
    QLineEdit* reason_;
    QLabel* message_;
    QTableWidget* targets_;
    bool showing_ = false; // Refresh's own changes are no edits of the operator
};

// Opens the window, or raises the one that is open.
class PlateSetupLauncher
    : public WindowLauncher<PlateSetupPage, PlateSetupWindow, PlateSetupContext> {
  public:
    using WindowLauncher::WindowLauncher;
};

} // namespace tavrion::ui
