/*
 * Builds the layout pieces from which pages are put together; the widgets handed in get their
 * parent once the finished layout is set on a widget.
 */
#include "ui/PageLayout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrion::ui {

QGroupBox* Group(const QString& title, QLayout* contents) {
    auto* group = new QGroupBox(title);
    group->setLayout(contents);
    return group;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return row;
}

QVBoxLayout* Column(std::initializer_list<QWidget*> widgets) {
    auto* column = new QVBoxLayout;
    for (QWidget* widget : widgets)
        column->addWidget(widget);
    column->addStretch();
    return column;
}

void AddField(QGridLayout& grid, int row, int column, const QString& label, QWidget* field) {
    auto* caption = new QLabel(label);
    // A mnemonic in the label moves the focus to the buddy.
    caption->setBuddy(field);
    // Each field takes two grid columns, the caption first: column 1 becomes grid columns 2 and 3.
    grid.addWidget(caption, row, 2 * column, Qt::AlignRight);
    grid.addWidget(field, row, 2 * column + 1);
}

QString Numbered(const char* stem, int number) {
    return QString("%1%2").arg(stem).arg(number);
}

} // namespace tavrion::ui
