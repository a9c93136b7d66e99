#include "ui/LogBox.h"

#include <algorithm>
#include <string_view>

#include <QFontDatabase>
#include <QTextCursor>

namespace tavrion::ui {

namespace {

// Enough of the end of a text to tell it from a replacement: log lines carry time-varying
// numbers, so two different texts practically never share their last line.
constexpr std::size_t TailLength = 256;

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

bool LogBox::StillShows(const std::string& text) const {
    return text.size() >= shownLength_ &&
           std::string_view(text).substr(shownLength_ - shownTail_.size(), shownTail_.size()) ==
               shownTail_;
}

void LogBox::ShowText(const std::string& text) {
    const bool grown = StillShows(text);
    if (grown && text.size() == shownLength_)
        return;
    if (grown) {
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.insertText(WithoutCarriageReturns(std::string_view(text).substr(shownLength_)));
    } else {
        setPlainText(WithoutCarriageReturns(text));
    }
    shownLength_ = text.size();
    const std::size_t tail = std::min(text.size(), TailLength);
    shownTail_.assign(text, text.size() - tail, tail);
    ScrollToEnd();
}

void LogBox::ScrollToEnd() {
    moveCursor(QTextCursor::End);
}

} // namespace tavrion::ui
