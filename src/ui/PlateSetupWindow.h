#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

#include "exchange/PlateSetupPage.h"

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
    QLabel* message_;
    QTableWidget* targets_;
    bool showing_ = false; // Refresh's own changes are no edits of the operator
};

// Opens the window, or raises the one that is open.
class PlateSetupLauncher {
  public:
    PlateSetupLauncher(QWidget* owner, const PlateSetupContext& context)
        : owner_(owner), page_(context) {}
    ~PlateSetupLauncher() { delete window_; }
    PlateSetupLauncher(const PlateSetupLauncher&) = delete;
    PlateSetupLauncher& operator=(const PlateSetupLauncher&) = delete;

    void Open();
    PlateSetupPage& Page() { return page_; }
    PlateSetupWindow* Window() const { return window_; }

  private:
    QWidget* owner_;
    PlateSetupPage page_;
    QPointer<PlateSetupWindow> window_;
};

} // namespace tavrion::ui
