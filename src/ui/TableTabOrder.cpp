#include "ui/TableTabOrder.h"

#include <optional>

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace tavrion::ui {

namespace {

// Forward for Tab and Ctrl+Tab, backward with Shift; nothing for any other event.
std::optional<bool> TabDirection(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return std::nullopt;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backtab)
        return false;
    if (key->key() == Qt::Key_Tab)
        return !key->modifiers().testFlag(Qt::ShiftModifier);
    return std::nullopt;
}

// Sees the keys of the table and of each cell editor before the view turns Tab into a move
// to the next cell.
class TabLeavesTable : public QStyledItemDelegate {
  public:
    TabLeavesTable(QAbstractItemView& table, std::function<void(bool)> moveFocus)
        : QStyledItemDelegate(&table), table_(table), moveFocus_(std::move(moveFocus)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const std::optional<bool> forward = TabDirection(event);
        if (watched != &table_ && !forward)
            return QStyledItemDelegate::eventFilter(watched, event);
        if (!forward)
            return false;
        if (auto* editor = qobject_cast<QWidget*>(watched); editor && watched != &table_) {
            emit commitData(editor);
            emit closeEditor(editor);
        }
        moveFocus_(*forward);
        return true;
    }

  private:
    QAbstractItemView& table_;
    std::function<void(bool)> moveFocus_;
};

} // namespace

void LetTabLeaveTable(QAbstractItemView& table, std::function<void(bool forward)> moveFocus) {
    auto* delegate = new TabLeavesTable(table, std::move(moveFocus));
    table.setItemDelegate(delegate);
    table.installEventFilter(delegate);
}

} // namespace tavrion::ui
