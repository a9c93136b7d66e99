#include "ui/MainControlPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "acquisition/CGraDlg.h"
#include "ui/LogBox.h"

namespace tavrion::ui {

namespace {

LogBox* AddTextBox(QVBoxLayout& column, const QString& title, const char* objectName) {
    auto* box = new LogBox("(" + title + ")");
    box->setObjectName(objectName);
    column.addWidget(new QLabel(title));
    column.addWidget(box, 1);
    return box;
}

} // namespace

MainControlPage::MainControlPage(QWidget* parent) : QWidget(parent) {
    auto* texts = new QVBoxLayout;
    debugLog_ = AddTextBox(*texts, "Debug log", "debugLog");
    report_ = AddTextBox(*texts, "Report", "reportBox");
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(texts, 1);
}

void MainControlPage::Refresh(const CGraDlg& page) {
    debugLog_->ShowText(page.DebugLog);
    report_->ShowText(page.ReportText);
}

} // namespace tavrion::ui
