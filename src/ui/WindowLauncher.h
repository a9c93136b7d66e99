#pragma once

#include <QPointer>
#include <QWidget>

#include <utility>

namespace tavrion::ui {

// Opens a modeless window over a page that outlives it, or raises the one that is open; the
// window deletes itself when closed, and the page keeps its state for the next one.
template <class PageType, class WindowType, class Context> class WindowLauncher {
  public:
    WindowLauncher(QWidget* owner, Context context) : owner_(owner), page_(std::move(context)) {}
    ~WindowLauncher() { delete window_; }
    WindowLauncher(const WindowLauncher&) = delete;
    WindowLauncher& operator=(const WindowLauncher&) = delete;

    void Open() {
        if (!window_)
            window_ = new WindowType(page_, owner_);
        window_->Refresh();
        window_->showNormal();
        window_->raise();
        window_->activateWindow();
    }
    PageType& Page() { return page_; }
    WindowType* Window() const { return window_; }

  private:
    QWidget* owner_;
    PageType page_;
    QPointer<WindowType> window_;
};

} // namespace tavrion::ui
