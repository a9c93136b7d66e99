#pragma once

#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

#include "archive/RunHistoryPage.h"
#include "ui/RunHistoryModel.h"
#include "ui/WindowLauncher.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tavrion::ui {

// The "Run history" window: shows the state of RunHistoryPage and forwards the operator's
// clicks and typing to it. Modeless; it deletes itself when closed.
class RunHistoryWindow : public QWidget {
  public:
    RunHistoryWindow(RunHistoryPage& page, QWidget* parent);

    // Copies the page's state into the widgets.
    void Refresh();
    // Lists the archive's runs as they are now, with the filters the window has.
    void Search();

  private:
    QLayout* FilterRow();
    QWidget* RunTable();
    QLayout* CorrectionRow();
    QLayout* ButtonRow();
    QLineEdit* Field(const QString& caption, const char* name, std::string& text);
    QPushButton* Button(const QString& text, const std::function<void()>& event);
    void Forward(const std::function<void()>& event);
    // Forwards an event that lists the runs anew.
    void Relist(const std::function<void()>& event);
    void ShowProblem(QLabel& label, const std::string& problem);

    RunHistoryPage& page_;
    // And the text each shows.
    std::vector<std::pair<QLineEdit*, const std::string*>> fields_;
    QLabel* sinceProblem_;
    QLabel* untilProblem_;
    QComboBox* verdict_;
    RunHistoryModel* model_;
    QTableView* runs_;
    QLabel* message_;
    bool showing_ = false; // Refresh's own changes are no choices of the operator
};

// Opens the window, or raises the one that is open.
class RunHistoryLauncher
    : public WindowLauncher<RunHistoryPage, RunHistoryWindow, RunHistoryContext> {
  public:
    using WindowLauncher::WindowLauncher;
    // The window lists the archive's runs as they are now, with the filters it had.
    void Open() {
        WindowLauncher::Open();
        Window()->Search();
    }
};

} // namespace tavrion::ui
