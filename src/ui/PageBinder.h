#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace tavrion {
struct Selector;
}

namespace tavrion::ui {

class LogBox;

// Runs an event of the operator in the core, then shows the state the event left.
using Forwarder = std::function<void(const std::function<void()>&)>;

// An edit that shows `text` and keeps it equal to what the operator types.
QLineEdit* TextEdit(std::string& text);

// Binds the widgets of a page to the state its core page keeps: each widget forwards the
// operator's changes into the core, and Show copies the core's state back into every widget.
// The bound state must outlive the binder.
class PageBinder {
  public:
    explicit PageBinder(Forwarder forward) : forward_(std::move(forward)) {}
    PageBinder(const PageBinder&) = delete;
    PageBinder& operator=(const PageBinder&) = delete;

    // Typing goes into `text` at once, so the core always holds what the box shows and a
    // refresh never undoes what the operator is typing; leaving the box runs `onLeave`.
    QLineEdit* Edit(const QString& objectName, std::string& text,
                    std::function<void()> onLeave = {});
    // An Edit for a number, typed with '.' or the locale's decimal separator and kept with '.'.
    QLineEdit* NumberEdit(const QString& objectName, std::string& text,
                          std::function<void()> onLeave = {});
    // A box that shows `text` and takes no typing.
    QLineEdit* Display(const QString& objectName, const std::string& text);
    // A multi-line box that shows `text` ("\r\n" line ends) scrolled to its last line.
    LogBox* Log(const QString& objectName, const std::string& text);
    // A click sets `checked` to the box's new state, then runs `onClick`, which may undo it.
    QCheckBox* Check(const QString& label, bool& checked, std::function<void()> onClick = {});
    QRadioButton* Radio(const QString& label, std::function<bool()> checked,
                        std::function<void()> onClick);
    QPushButton* Button(const QString& label, std::function<void()> onClick);
    // Picking an item makes it the selected text, then runs `onSelected`.
    QComboBox* Combo(const QString& objectName, Selector& selector,
                     std::function<void()> onSelected);
    // A button whose text the page changes.
    void Label(QAbstractButton& button, const std::string& text);
    void Enable(QWidget& widget, const bool& enabled);
    void Reveal(QWidget& widget, const bool& visible);

    void Show() const;
    // Runs an event of the operator that no bound widget above reports, then shows the state.
    void Forward(const std::function<void()>& event);

  private:
    Forwarder forward_;
    bool forwarding_ = false;
    std::vector<std::function<void()>> shows_;
};

} // namespace tavrion::ui
