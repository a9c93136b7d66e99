#pragma once

#include <string>

#include <QPlainTextEdit>

namespace tavrion::ui {

// A read-only text box that shows a text the core keeps, scrolled to its end.
class LogBox : public QPlainTextEdit {
  public:
    explicit LogBox(const QString& placeholder, QWidget* parent = nullptr);

    // Shows `text` ("\r\n" line ends) when it differs from what is shown. A text that only grew
    // is appended, so that a long log costs nothing to refresh.
    void ShowText(const std::string& text);

  private:
    void ScrollToEnd();

    std::string shown_;
};

} // namespace tavrion::ui
