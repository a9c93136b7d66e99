#pragma once

#include <QSize>

namespace tavrion::ui {

// What the screen leaves a window once the desktop's panels and its title bar are counted.
QSize AvailableScreenArea();

} // namespace tavrion::ui
