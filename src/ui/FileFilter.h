#pragma once

#include <QString>
#include <string_view>

namespace tavrion::ui {

// A chooser's filter list as Qt takes it: "JSON(*.json)|*.json|All Files(*.*)|*.*||" becomes
// "JSON(*.json) (*.json);;All Files(*.*) (*)". Patterns separated by ';' are separated by blanks,
// and "*.*" means every file, also those without a dot.
QString QtFileFilter(std::string_view filter);

} // namespace tavrion::ui
