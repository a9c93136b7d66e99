/*
 * Shows the given text beside a caption in a window of fixed size, with a row of buttons below.
 */
#include "ui/VersionWindow.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include "ui/DialogButtons.h"

namespace tavrion::ui {

VersionWindow::VersionWindow(const std::string& versionText, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Version");
    // Closing frees the object, so it must be created with new and a plain pointer to it dangles
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Turns "a\r\nb" into "a\nb", which leaves one plain line break.
    auto* text = new QLabel(QString::fromStdString(versionText).remove('\r'), this);
    text->setObjectName("versionText");
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->setHorizontalSpacing(12);
    grid->addWidget(new QLabel("Version:", this), 0, 0, Qt::AlignTop);
    grid->addWidget(text, 0, 1);
    grid->addWidget(OkCancelButtons(*this), 1, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace tavrion::ui
