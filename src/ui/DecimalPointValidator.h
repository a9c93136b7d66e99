#pragma once

#include <QLocale>
#include <QString>
#include <QValidator>

namespace tavrion::ui {

// A number is typed with '.' or with the decimal separator of the operator's locale ("0,5" on
// a German desktop), and kept and shown with '.', as the program's files and fields hold it.
// It refuses nothing: whether the text is a number is for the page to judge.
class DecimalPointValidator : public QValidator {
  public:
    explicit DecimalPointValidator(QObject* parent, const QLocale& locale = QLocale());

    State validate(QString& input, int& position) const override;

  private:
    QString separator_;
};

} // namespace tavrion::ui
