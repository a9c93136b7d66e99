#include "ui/LogBox.h"

#include <QFontDatabase>
#include <QTextCursor>

namespace tavrion::ui {

namespace {

QString WithoutCarriageReturns(std::string_view text) {
    QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    shown.remove('\r');
    return shown;
}

} // namespace

LogBox::LogBox(const QString& placeholder, QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setPlaceholderText(placeholder);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void LogBox::ShowText(const std::string& text) {
    if (text == shown_)
        return;
    if (text.starts_with(shown_)) {
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.insertText(WithoutCarriageReturns(std::string_view(text).substr(shown_.size())));
    } else {
        setPlainText(WithoutCarriageReturns(text));
    }
    shown_ = text;
    ScrollToEnd();
}

void LogBox::ScrollToEnd() {
    moveCursor(QTextCursor::End);
}

} // namespace tavrion::ui
