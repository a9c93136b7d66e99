/*
 * Shows a plate as a grid of well buttons, with an editing row, a table of dye targets and a row
 * of commands, and passes what the operator does to the page. Typing in the fields and choosing a
 * type go to the page at once, without a redraw. Clicks and table edits go through Forward, which
 * runs the event and then calls Refresh to copy the page's state back into the widgets. While
 * Refresh writes, showing_ is set, so that the table's change signals do not come back as edits.
 */
#include "ui/PlateSetupWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "plate/DyeName.h"
#include "ui/DecimalPointValidator.h"
#include "ui/TableTabOrder.h"

namespace tavrion::ui {

namespace {

enum TargetColumn { DyeColumn, TargetNameColumn, UsedColumn };

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString CellStyle(const ChartColour& colour, bool selected) {
    return QString("QPushButton { background-color: rgb(%1, %2, %3); color: black; border: %4; "
                   "padding: 4px; }")
        .arg(colour.red)
        .arg(colour.green)
        .arg(colour.blue)
        .arg(selected ? "3px solid rgb(0, 90, 200)" : "1px solid gray");
}

} // namespace

// The members made here without a parent become children of the window when their layouts are
// attached to it. Refresh comes last because it writes to the buttons and table items that
// WellGrid and TargetTable create.
PlateSetupWindow::PlateSetupWindow(PlateSetupPage& page, QWidget* parent)
    : QWidget(parent, Qt::Window), page_(page), name_(new QLineEdit), type_(new QComboBox),
      quantity_(new QLineEdit), reason_(new QLineEdit), message_(new QLabel),
      targets_(new QTableWidget) {
    setObjectName("plateSetupWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(PlateSetupPage::Title);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(WellGrid());
    layout->addLayout(EditRow());
    message_->setObjectName("plateMessage");
    message_->setAccessibleName("Message");
    message_->setWordWrap(true);
    message_->setStyleSheet("color: rgb(180, 0, 0);");
    layout->addWidget(message_);
    layout->addWidget(TargetTable());
    layout->addLayout(ButtonRow());
    Refresh();
}

// The wells as the plate holds them; Ctrl adds a well to the selection, Shift a block.
QLayout* PlateSetupWindow::WellGrid() {
    auto* grid = new QGridLayout;
    const PlateLayout layout = page_.Editor().Layout();
    // A button is made for each possible well, and Refresh hides those past the editor's well
    // count. The grid runs row by row: with 4 columns, w = 5 goes to row 1, column 1 and is named
    // "well6".
    for (int w = 0; w < Plate::Wells; ++w) {
        auto* cell = new QPushButton;
        cell->setObjectName(QString("well%1").arg(w + 1));
        cell->setMinimumSize(110, 56);
        connect(cell, &QPushButton::clicked, this, [this, w] {
            const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
            Forward([&] {
                page_.OnWell(w, keys.testFlag(Qt::ControlModifier),
                             keys.testFlag(Qt::ShiftModifier));
            });
        });
        wells_[static_cast<std::size_t>(w)] = cell;
        grid->addWidget(cell, w / layout.columns, w % layout.columns);
    }
    return grid;
}

QLayout* PlateSetupWindow::EditRow() {
    auto* row = new QHBoxLayout;
    const auto field = [&](const QString& caption, QWidget* widget) {
        widget->setAccessibleName(caption);
        auto* label = new QLabel(caption + ":");
        label->setBuddy(widget);
        row->addWidget(label);
        row->addWidget(widget);
    };
    name_->setObjectName("sampleName");
    field("Sample &name", name_);
    // Replaces the name that field took from the caption, which still holds the '&' of the
    // mnemonic.
    name_->setAccessibleName("Sample name");
    // textEdited reports typing but not setText, so Refresh can fill the box without sending the
    // text back to the page.
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { page_.OnNameEdited(text.toStdString()); });
    type_->setObjectName("sampleType");
    for (const char* code : PlateSetupPage::TypeCodes)
        type_->addItem(code);
    field("&Type", type_);
    type_->setAccessibleName("Type");
    // activated, unlike currentIndexChanged, stays silent when Refresh sets the choice.
    connect(type_, &QComboBox::activated, this,
            [this] { page_.OnTypeChosen(type_->currentText().toStdString()); });
    quantity_->setObjectName("quantity");
    quantity_->setPlaceholderText("e.g. 1e5");
    quantity_->setValidator(new DecimalPointValidator(quantity_));
    field("&Quantity", quantity_);
    quantity_->setAccessibleName("Quantity");
    connect(quantity_, &QLineEdit::textEdited, this,
            [this](const QString& text) { page_.OnQuantityEdited(text.toStdString()); });
    QPushButton* apply = Button("&Apply to selected", "Return", [this] { page_.OnApply(); });
    apply->setDefault(true);
    row->addWidget(apply);
    return row;
}

// A row per dye channel: the dye, the target it measures, whether it is used.
QWidget* PlateSetupWindow::TargetTable() {
    targets_->setObjectName("targets");
    targets_->setAccessibleName("Targets of the dye channels");
    targets_->setRowCount(Plate::Channels);
    targets_->setColumnCount(3);
    targets_->setHorizontalHeaderLabels({"Dye", "Target", "Used"});
    targets_->verticalHeader()->hide();
    targets_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    targets_->horizontalHeader()->setSectionResizeMode(TargetNameColumn, QHeaderView::Stretch);
    for (int c = 0; c < Plate::Channels; ++c) {
        auto* dye = new QTableWidgetItem(DyeName(c));
        // Enabled alone, the dye name can be neither edited nor selected; the target cell keeps
        // the default flags and can be typed into.
        dye->setFlags(Qt::ItemIsEnabled);
        targets_->setItem(c, DyeColumn, dye);
        targets_->setItem(c, TargetNameColumn, new QTableWidgetItem);
        auto* used = new QTableWidgetItem(QString("%1 used").arg(DyeName(c)));
        used->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        targets_->setItem(c, UsedColumn, used);
    }
    LetTabLeaveTable(*targets_, [this](bool forward) { focusNextPrevChild(forward); });
    // Connected once the cells are filled, since OnTargetChanged reads both the target and the
    // used item of the row.
    connect(targets_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!showing_)
            OnTargetChanged(item->row());
    });
    // Adds up the header, a default row height per channel and 4 pixels more: a 24 pixel header
    // and 30 pixel rows would give 24 + 30 * channels + 4.
    targets_->setFixedHeight(targets_->horizontalHeader()->height() +
                             Plate::Channels * targets_->verticalHeader()->defaultSectionSize() +
                             4);
    return targets_;
}

QLayout* PlateSetupWindow::ButtonRow() {
    auto* row = new QHBoxLayout;
    row->addWidget(Button("&Copy", "Ctrl+C", [this] { page_.OnCopy(); }));
    row->addWidget(Button("&Paste", "Ctrl+V", [this] {
        page_.OnPaste(QApplication::clipboard()->text().toStdString());
    }));
    row->addWidget(Button("&Undo", "Ctrl+Z", [this] { page_.OnUndo(); }));
    row->addStretch();
    row->addWidget(Button("&Import...", {}, [this] { page_.OnImport(); }));
    row->addWidget(Button("&Export...", {}, [this] { page_.OnExport(); }));
    reason_->setObjectName("reason");
    reason_->setAccessibleName("Reason for the correction");
    reason_->setPlaceholderText("Reason for the correction");
    connect(reason_, &QLineEdit::textEdited, this,
            [this](const QString& text) { page_.ReasonText = text.toStdString(); });
    row->addWidget(reason_);
    row->addWidget(Button("&Save with run", {}, [this] { page_.OnSaveWithRun(); }));
    // Refresh still runs after close(): Qt deletes a WA_DeleteOnClose window later, from the event
    // loop, so the widgets exist until then.
    row->addWidget(Button("Close", {}, [this] { close(); }));
    return row;
}

// Makes a button whose click runs the event through Forward. The event is captured by value, as it
// must live as long as the button. For "&Import..." the accessible name is "Import".
QPushButton* PlateSetupWindow::Button(const QString& text, const QString& shortcut,
                                      const std::function<void()>& event) {
    auto* button = new QPushButton(text);
    QString name = text;
    button->setAccessibleName(name.remove('&').remove("..."));
    if (!shortcut.isEmpty())
        button->setShortcut(QKeySequence(shortcut));
    connect(button, &QPushButton::clicked, this, [this, event] { Forward(event); });
    return button;
}

// Sends the whole row whichever of its two cells changed, so the page gets name and tick together.
void PlateSetupWindow::OnTargetChanged(int channel) {
    Forward([&] {
        page_.OnTarget(channel, targets_->item(channel, TargetNameColumn)->text().toStdString(),
                       targets_->item(channel, UsedColumn)->checkState() == Qt::Checked);
    });
}

void PlateSetupWindow::Forward(const std::function<void()>& event) {
    event();
    Refresh();
}

// Setting an item's text or tick emits itemChanged; without showing_, that would call
// OnTargetChanged and, through Forward, Refresh again, with a row only half updated.
void PlateSetupWindow::Refresh() {
    showing_ = true;
    const Plate& plate = page_.Editor().Current();
    for (int w = 0; w < Plate::Wells; ++w) {
        QPushButton* cell = wells_[static_cast<std::size_t>(w)];
        const bool selected = page_.Editor().Selection().count(w) != 0;
        cell->setText(Text(page_.CellText(w)));
        // A cell text of two lines "A" and "B" in the first well, when selected, gives "Well 1: A,
        // B, selected".
        cell->setAccessibleName(QString("Well %1: %2%3")
                                    .arg(w + 1)
                                    .arg(Text(page_.CellText(w)).replace('\n', ", "))
                                    .arg(selected ? ", selected" : ""));
        cell->setStyleSheet(CellStyle(page_.CellColour(w), selected));
        cell->setVisible(w < page_.Editor().Wells());
    }
    // Written only when it differs, because setText moves the cursor to the end of the box.
    if (name_->text() != Text(page_.NameText))
        name_->setText(Text(page_.NameText));
    type_->setCurrentText(Text(page_.TypeText));
    if (quantity_->text() != Text(page_.QuantityText))
        quantity_->setText(Text(page_.QuantityText));
    message_->setText(Text(page_.Message));
    message_->setVisible(!page_.Message.empty());
    for (int c = 0; c < Plate::Channels; ++c) {
        const ChannelTarget& target = plate.targets[static_cast<std::size_t>(c)];
        targets_->item(c, TargetNameColumn)->setText(Text(target.name));
        targets_->item(c, UsedColumn)->setCheckState(target.used ? Qt::Checked : Qt::Unchecked);
    }
    showing_ = false;
}

} // namespace tavrion::ui
