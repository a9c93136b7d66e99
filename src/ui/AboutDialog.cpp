/*
 * Builds a box of fixed size from two texts read once from the given object, with an OK button
 * that accepts the dialog.
 */
#include "ui/AboutDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "shell/CAboutDlg.h"

namespace tavrion::ui {

AboutDialog::AboutDialog(const CAboutDlg& about, QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Tavrion");
    auto* layout = new QVBoxLayout(this);
    auto* product = new QLabel(QString::fromStdString(about.ProductLine()), this);
    product->setObjectName("productLine");
    QFont productFont = product->font();
    productFont.setBold(true);
    // Scales the font the label already has, so a 10-point font becomes 12.5 points.
    productFont.setPointSizeF(productFont.pointSizeF() * 1.25);
    product->setFont(productFont);
    auto* copyright = new QLabel(QString::fromStdString(about.CopyrightLine()), this);
    copyright->setObjectName("copyrightLine");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(10);
    layout->addWidget(product);
    layout->addWidget(copyright);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // Holds the dialog at the layout's size hint: the user cannot resize it, and it grows if the
    // texts or fonts do.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace tavrion::ui
