#pragma once

#include <QApplication>

namespace tavrion::bench {

// The benchmark program's one QApplication, drawing off-screen. Never destroyed: at exit Qt's
// own statics may already be gone, and tearing the application down after them crashes.
inline QApplication& OffscreenApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* application = new QApplication(argc, argv);
    return *application;
}

} // namespace tavrion::bench
