#include "ui/DecimalPointValidator.h"

namespace tavrion::ui {

namespace {

const QString DecimalPoint = QStringLiteral(".");

} // namespace

DecimalPointValidator::DecimalPointValidator(QObject* parent, const QLocale& locale)
    : QValidator(parent), separator_(locale.decimalPoint()) {}

QValidator::State DecimalPointValidator::validate(QString& input, int& position) const {
    if (separator_ != DecimalPoint && input.contains(separator_)) {
        // The cursor stays after the same character when the separator is longer than '.'.
        position -= static_cast<int>(input.left(position).count(separator_) *
                                     (separator_.size() - DecimalPoint.size()));
        input.replace(separator_, DecimalPoint);
    }
    return Acceptable;
}

} // namespace tavrion::ui
