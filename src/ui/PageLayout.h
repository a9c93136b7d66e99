#pragma once

#include <initializer_list>

#include <QString>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLayout;
class QVBoxLayout;
class QWidget;

namespace tavrion::ui {

// Layout pieces the pages share.

QGroupBox* Group(const QString& title, QLayout* contents);
// The widgets side by side, kept at the left.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets);
// The widgets one below the other, kept at the top.
QVBoxLayout* Column(std::initializer_list<QWidget*> widgets);
// A label and its field in the cell (row, column) of a grid of labelled fields.
void AddField(QGridLayout& grid, int row, int column, const QString& label, QWidget* field);
// "Chan" and 1 give "Chan1".
QString Numbered(const char* stem, int number);

} // namespace tavrion::ui
