#pragma once

#include <string>

#include <QPlainTextEdit>

namespace tavrion::ui {

// A read-only text box that shows a text the core keeps, scrolled to its end.
class LogBox : public QPlainTextEdit {
  public:
    explicit LogBox(const QString& placeholder, QWidget* parent = nullptr);

    // Shows `text` ("\r\n" line ends) when it differs from what is shown. The texts shown here
    // only grow, or are cleared or replaced: a text that still ends its shown part with the
    // same tail is taken as grown, and only its new part is appended, so that a log of hours
    // costs no more to refresh than a fresh one.
    void ShowText(const std::string& text);

  private:
    void ScrollToEnd();
    bool StillShows(const std::string& text) const;

    std::size_t shownLength_ = 0;
    std::string shownTail_; // the last characters shown, to recognise the same text grown
};

} // namespace tavrion::ui
