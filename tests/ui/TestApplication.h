#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace tavrion::ui::testing {

// The one QApplication of the test program; widgets need it before they are built.
inline QApplication& TestApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone, and tearing the
    // application down after them crashes the test program on its way out.
    static auto* application = new QApplication(argc, argv);
    // What the windows remember for the user goes to a folder of the tests' own.
    QStandardPaths::setTestModeEnabled(true);
    return *application;
}

// Lets the event loop run, timers included, for `ms` milliseconds.
inline void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// As the operator types over a box's content.
inline void TypeOver(QLineEdit& edit, const QString& text) {
    edit.selectAll();
    edit.insert(text);
}

// The window's button showing `text`; none when it has none.
inline QPushButton* Button(QWidget& window, const QString& text) {
    for (auto* button : window.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Acts on the modal window that the next blocking call opens, once its loop runs.
template <class Window, class Action> void WhenModalOpens(Action action) {
    QTimer::singleShot(0, [action] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        action(*window);
    });
}

} // namespace tavrion::ui::testing
