/*
 * Lets the operator filter, sort, open and correct archived runs, with the page holding the state
 * and the widgets mirroring it. Typed text goes straight into the page's strings, and Refresh
 * copies them back through fields_. A search or a sort replaces the rows, so it runs in Relist,
 * inside a model reset; button clicks run in Forward, and both call Refresh afterwards. While
 * Refresh writes, showing_ keeps its selection changes from reaching the page as the operator's.
 */
#include "ui/RunHistoryWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tavrion::ui {

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* ProblemLabel(const char* name, const QString& accessibleName) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setAccessibleName(accessibleName);
    label->setWordWrap(true);
    label->setStyleSheet("color: rgb(180, 0, 0);");
    return label;
}

} // namespace

// The model's callback reads message_ only when a fetch calls it; the view gets the model in
// RunTable, when the members are set. No search is started here, so the table opens with the rows
// the page already holds.
RunHistoryWindow::RunHistoryWindow(RunHistoryPage& page, QWidget* parent)
    : QWidget(parent, Qt::Window), page_(page),
      sinceProblem_(ProblemLabel("sinceProblem", "Since: problem")),
      untilProblem_(ProblemLabel("untilProblem", "Until: problem")), verdict_(new QComboBox),
      model_(new RunHistoryModel(
          page, [this] { ShowProblem(*message_, page_.Message); }, this)),
      runs_(new QTableView), message_(ProblemLabel("historyMessage", "Message")) {
    setObjectName("runHistoryWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(RunHistoryPage::Title);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(FilterRow());
    layout->addWidget(RunTable(), 1);
    layout->addWidget(message_);
    layout->addLayout(CorrectionRow());
    layout->addLayout(ButtonRow());
    resize(1100, 520);
    Refresh();
}

// The filters of `tavrion-cli archive list`; a date refused is said under its field.
QLayout* RunHistoryWindow::FilterRow() {
    auto* grid = new QGridLayout;
    // The caption goes to the given grid column and the field to the next, so columns 0 and 2 put
    // fields in 1 and 3, the ones that stretch and have the date problems below them.
    const auto place = [grid](const QString& caption, QWidget* field, int row, int column) {
        field->setAccessibleName(QString(caption).remove('&'));
        auto* label = new QLabel(caption + ":");
        label->setBuddy(field);
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
    };
    place("&Instrument", Field("System ID", "instrument", page_.InstrumentText), 0, 0);
    place("Sa&mple", Field("Sample name", "sample", page_.SampleText), 0, 2);
    place("Si&nce", Field("YYYY-MM-DD", "since", page_.SinceText), 1, 0);
    place("&Until", Field("YYYY-MM-DD", "until", page_.UntilText), 1, 2);
    grid->addWidget(sinceProblem_, 2, 1);
    grid->addWidget(untilProblem_, 2, 3);
    verdict_->setObjectName("verdict");
    for (const char* verdict : RunHistoryPage::Verdicts)
        verdict_->addItem(verdict);
    // activated reports only the operator's choice, not the one Refresh sets; the new verdict is
    // stored without starting a search.
    connect(verdict_, &QComboBox::activated, this,
            [this] { page_.VerdictText = verdict_->currentText().toStdString(); });
    place("&Thermal verdict", verdict_, 0, 4);
    QPushButton* search = Button("&Search", [this] { Search(); });
    search->setDefault(true);
    grid->addWidget(search, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

// A field whose text the page keeps as it is typed.
QLineEdit* RunHistoryWindow::Field(const QString& hint, const char* name, std::string& text) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    // The handler and fields_ both refer to the page's own string, so it must stay in place while
    // the window lives.
    connect(field, &QLineEdit::textEdited, this,
            [&text](const QString& typed) { text = typed.toStdString(); });
    fields_.emplace_back(field, &text);
    connect(field, &QLineEdit::returnPressed, this, [this] { Search(); });
    return field;
}

QWidget* RunHistoryWindow::RunTable() {
    runs_->setObjectName("runs");
    runs_->setAccessibleName("Archived runs");
    // setModel creates the selection model, so it must come before the connection to
    // selectionModel() below.
    runs_->setModel(model_);
    runs_->verticalHeader()->hide();
    runs_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    runs_->setSelectionBehavior(QAbstractItemView::SelectRows);
    runs_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A run a line; a long data file path keeps its file's name in sight.
    runs_->setWordWrap(false);
    runs_->setTextElideMode(Qt::ElideLeft);
    // Columns are measured once a listing, over its first stretch: never over a whole history.
    QHeaderView* header = runs_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    // The page does the sorting; the header only reports the column, and Refresh sets the arrow
    // from the page's order.
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { Relist([&] { page_.OnSort(column); }); });
    connect(runs_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!showing_)
                    page_.OnSelect(current.row());
            });
    // The run is selected before OnOpen, which takes no row of its own.
    connect(runs_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        Forward([&] {
            page_.OnSelect(index.row());
            page_.OnOpen();
        });
    });
    return runs_;
}

// The opened run's name and comment, corrected for a reason; Enter in a field searches not.
QLayout* RunHistoryWindow::CorrectionRow() {
    auto* row = new QHBoxLayout;
    // Fills fields_ like Field, so Refresh covers these too, but leaves returnPressed unconnected.
    const auto place = [this, row](const QString& caption, const char* name, std::string& text) {
        auto* field = new QLineEdit;
        field->setObjectName(name);
        field->setAccessibleName(QString(caption).remove('&'));
        connect(field, &QLineEdit::textEdited, this,
                [&text](const QString& typed) { text = typed.toStdString(); });
        fields_.emplace_back(field, &text);
        auto* label = new QLabel(caption + ":");
        label->setBuddy(field);
        row->addWidget(label);
        row->addWidget(field, 1);
    };
    place("Run n&ame", "runName", page_.RunNameText);
    place("Comm&ent", "comment", page_.CommentText);
    place("&Reason", "reason", page_.ReasonText);
    row->addWidget(Button("&Correct run", [this] { page_.OnCorrect(); }));
    return row;
}

QLayout* RunHistoryWindow::ButtonRow() {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Button("&Open", [this] { page_.OnOpen(); }));
    row->addWidget(Button("Close", [this] { close(); }));
    return row;
}

QPushButton* RunHistoryWindow::Button(const QString& text, const std::function<void()>& event) {
    auto* button = new QPushButton(text);
    button->setAccessibleName(QString(text).remove('&'));
    connect(button, &QPushButton::clicked, this, [this, event] { Forward(event); });
    return button;
}

void RunHistoryWindow::Forward(const std::function<void()>& event) {
    event();
    Refresh();
}

void RunHistoryWindow::Search() {
    Relist([this] { page_.OnSearch(); });
}

// The reset must begin before the event changes the rows and end once they are in place, when the
// model takes the new count. Refresh follows because a reset clears the selection, and the page's
// selected row can only be chosen among the new rows.
void RunHistoryWindow::Relist(const std::function<void()>& event) {
    model_->BeginRelist();
    event();
    model_->EndRelist();
    Refresh();
    // Comes after Refresh, since selecting a row there may scroll to it.
    runs_->scrollToTop(); // a new listing starts at its first run
    runs_->resizeColumnsToContents();
}

// An empty problem hides the label, and a hidden label takes no room in the layout.
void RunHistoryWindow::ShowProblem(QLabel& label, const std::string& problem) {
    label.setText(Text(problem));
    label.setVisible(!problem.empty());
}

void RunHistoryWindow::Refresh() {
    showing_ = true;
    // Fields that already match are left alone, because setText would move the cursor.
    for (const auto& [field, text] : fields_)
        if (field->text() != Text(*text))
            field->setText(Text(*text));
    verdict_->setCurrentText(Text(page_.VerdictText));
    ShowProblem(*sinceProblem_, page_.SinceProblem);
    ShowProblem(*untilProblem_, page_.UntilProblem);
    ShowProblem(*message_, page_.Message);
    // Setting the indicator does not emit sectionClicked, so it starts no new sort.
    runs_->horizontalHeader()->setSortIndicator(
        page_.SortColumn, page_.SortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // A negative row stands for no selection. clear() also drops the current index, which emits
    // currentRowChanged; showing_ keeps that from OnSelect.
    const int selected = page_.SelectedRow();
    if (selected < 0)
        runs_->selectionModel()->clear();
    else
        runs_->selectRow(selected);
    showing_ = false;
}

} // namespace tavrion::ui
