#pragma once

#include <QAbstractTableModel>

#include <functional>

#include "archive/RunHistoryPage.h"

namespace tavrion::ui {

// The runs of RunHistoryPage as a table the view draws a screenful of at a time: the view asks
// for the next stretch of the listing as it scrolls to the end of the runs fetched.
class RunHistoryModel : public QAbstractTableModel {
  public:
    // `fetched` runs after each stretch the view asked for, which may have failed.
    RunHistoryModel(RunHistoryPage& page, std::function<void()> fetched, QObject* parent);

    // Around a change of the page's listing (a search, a sort): every row is another after it.
    void BeginRelist() { beginResetModel(); }
    void EndRelist();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

  private:
    RunHistoryPage& page_;
    std::function<void()> fetched_;
    int shown_ = 0; // the page's runs the view was told of
};

} // namespace tavrion::ui
