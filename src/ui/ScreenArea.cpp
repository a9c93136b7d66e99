/*
 * Takes the title bar's height off the primary screen's available area.
 */
#include "ui/ScreenArea.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace tavrion::ui {

QSize AvailableScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, Qt's largest widget size is returned, which limits nothing.
    if (!screen)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return screen->availableGeometry().size() - QSize(0, titleBar);
}

} // namespace tavrion::ui
