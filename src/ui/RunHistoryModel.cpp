/*
 * Presents the page's fetched runs as a flat table and keeps the row count told to the view,
 * shown_, apart from the page's own. After construction, shown_ catches up with the page only
 * between Qt's begin and end calls, in fetchMore or by BeginRelist and EndRelist around a new
 * listing.
 */
#include "ui/RunHistoryModel.h"

namespace tavrion::ui {

namespace {

bool IsNumberColumn(int column) {
    return column == RunHistoryPage::IdColumn || column == RunHistoryPage::CapturesColumn;
}

} // namespace

RunHistoryModel::RunHistoryModel(RunHistoryPage& page, std::function<void()> fetched,
                                 QObject* parent)
    : QAbstractTableModel(parent), page_(page), fetched_(std::move(fetched)), shown_(page.Rows()) {}

void RunHistoryModel::EndRelist() {
    shown_ = page_.Rows();
    endResetModel();
}

int RunHistoryModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : shown_;
}

int RunHistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RunHistoryPage::Columns;
}

QVariant RunHistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(page_.CellText(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole && IsNumberColumn(index.column()))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant RunHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= RunHistoryPage::Columns)
        return {};
    return QString(RunHistoryPage::ColumnTitles[static_cast<std::size_t>(section)]);
}

bool RunHistoryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && page_.CanFetchMore();
}

void RunHistoryModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid())
        return;
    page_.FetchMore();
    // The page already holds the new rows, but shown_ keeps them from the view until they are
    // announced: from 100 to 150 runs, rows 100 to 149 are inserted.
    if (page_.Rows() > shown_) {
        beginInsertRows({}, shown_, page_.Rows() - 1);
        shown_ = page_.Rows();
        endInsertRows();
    }
    // Runs even when no row came, so that a failed fetch can be reported.
    fetched_();
}

} // namespace tavrion::ui
