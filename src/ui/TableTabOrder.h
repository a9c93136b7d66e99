#pragma once

#include <functional>

class QAbstractItemView;

namespace tavrion::ui {

// Makes Tab, Shift+Tab and Ctrl+Tab move from `table` on to the window's next (or previous)
// control instead of from cell to cell, also while a cell is edited (its entry is taken
// first), so that a keyboard user is never held in the table. `moveFocus(forward)` moves the
// window's focus on.
void LetTabLeaveTable(QAbstractItemView& table, std::function<void(bool forward)> moveFocus);

} // namespace tavrion::ui
