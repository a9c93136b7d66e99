#pragma once

#include <QIcon>

namespace tavrion::ui {

// The program's icon, large and small: four dye-coloured wells on the instrument's plate.
QIcon AppIcon();

} // namespace tavrion::ui
