#include "ui/PageBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include "sensor/RegisterSelectors.h"
#include "ui/DecimalPointValidator.h"
#include "ui/LogBox.h"

namespace tavrion::ui {

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// Only a changed text is set, so that the cursor and the undo history stay where they are.
void ShowText(QLineEdit& edit, const std::string& text) {
    const QString shown = Text(text);
    if (edit.text() != shown)
        edit.setText(shown);
}

// A page may have none of its radios checked, which an exclusive radio does not allow by itself.
void ShowChecked(QRadioButton& radio, bool checked) {
    if (radio.isChecked() == checked)
        return;
    radio.setAutoExclusive(false);
    radio.setChecked(checked);
    radio.setAutoExclusive(true);
}

void ShowItems(QComboBox& combo, const std::vector<std::string>& items) {
    combo.clear();
    for (const std::string& item : items)
        combo.addItem(Text(item));
}

// Reports every time the operator leaves the box: Qt's editingFinished stays silent when the
// text did not change, yet a box is checked on leaving whatever it holds. Opening the box's own
// context menu is not leaving it.
class LeavingEdit : public QLineEdit {
  public:
    explicit LeavingEdit(std::function<void()> onLeave) : onLeave_(std::move(onLeave)) {
        connect(this, &QLineEdit::returnPressed, [this] { onLeave_(); });
    }

  protected:
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        if (event->reason() != Qt::PopupFocusReason)
            onLeave_();
    }

  private:
    std::function<void()> onLeave_;
};

void FollowTyping(QLineEdit& edit, std::string& text) {
    edit.setText(Text(text));
    QObject::connect(&edit, &QLineEdit::textEdited,
                     [&text](const QString& typed) { text = typed.toStdString(); });
}

} // namespace

QLineEdit* TextEdit(std::string& text) {
    auto* edit = new QLineEdit;
    FollowTyping(*edit, text);
    return edit;
}

QLineEdit* PageBinder::Edit(const QString& objectName, std::string& text,
                            std::function<void()> onLeave) {
    QLineEdit* edit =
        onLeave ? new LeavingEdit([this, onLeave = std::move(onLeave)] { Forward(onLeave); })
                : new QLineEdit;
    FollowTyping(*edit, text);
    edit->setObjectName(objectName);
    shows_.push_back([edit, &text] { ShowText(*edit, text); });
    return edit;
}

QLineEdit* PageBinder::NumberEdit(const QString& objectName, std::string& text,
                                  std::function<void()> onLeave) {
    QLineEdit* edit = Edit(objectName, text, std::move(onLeave));
    edit->setValidator(new DecimalPointValidator(edit));
    return edit;
}

QLineEdit* PageBinder::Display(const QString& objectName, const std::string& text) {
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    box->setReadOnly(true);
    shows_.push_back([box, &text] { ShowText(*box, text); });
    return box;
}

LogBox* PageBinder::Log(const QString& objectName, const std::string& text) {
    auto* box = new LogBox({});
    box->setObjectName(objectName);
    shows_.push_back([box, &text] { box->ShowText(text); });
    return box;
}

QCheckBox* PageBinder::Check(const QString& label, bool& checked, std::function<void()> onClick) {
    auto* box = new QCheckBox(label);
    QObject::connect(box, &QCheckBox::clicked,
                     [this, &checked, onClick = std::move(onClick)](bool on) {
                         Forward([&] {
                             checked = on;
                             if (onClick)
                                 onClick();
                         });
                     });
    shows_.push_back([box, &checked] { box->setChecked(checked); });
    return box;
}

QRadioButton* PageBinder::Radio(const QString& label, std::function<bool()> checked,
                                std::function<void()> onClick) {
    auto* radio = new QRadioButton(label);
    QObject::connect(radio, &QRadioButton::clicked,
                     [this, onClick = std::move(onClick)] { Forward(onClick); });
    shows_.push_back([radio, checked = std::move(checked)] { ShowChecked(*radio, checked()); });
    return radio;
}

QPushButton* PageBinder::Button(const QString& label, std::function<void()> onClick) {
    auto* button = new QPushButton(label);
    QObject::connect(button, &QPushButton::clicked,
                     [this, onClick = std::move(onClick)] { Forward(onClick); });
    return button;
}

QComboBox* PageBinder::Combo(const QString& objectName, Selector& selector,
                             std::function<void()> onSelected) {
    auto* combo = new QComboBox;
    combo->setObjectName(objectName);
    QObject::connect(combo, &QComboBox::activated,
                     [this, combo, &selector, onSelected = std::move(onSelected)](int index) {
                         Forward([&] {
                             selector.Selected = combo->itemText(index).toStdString();
                             onSelected();
                         });
                     });
    // The lists are filled once; comparing a copy spares rebuilding them on every refresh.
    shows_.push_back([combo, &selector, shownItems = std::vector<std::string>()]() mutable {
        if (shownItems != selector.Items) {
            ShowItems(*combo, selector.Items);
            shownItems = selector.Items;
        }
        combo->setCurrentIndex(combo->findText(Text(selector.Selected)));
    });
    return combo;
}

void PageBinder::Label(QAbstractButton& button, const std::string& text) {
    shows_.push_back([&button, &text] { button.setText(Text(text)); });
}

void PageBinder::Enable(QWidget& widget, const bool& enabled) {
    shows_.push_back([&widget, &enabled] { widget.setEnabled(enabled); });
}

void PageBinder::Reveal(QWidget& widget, const bool& visible) {
    shows_.push_back([&widget, &visible] { widget.setVisible(visible); });
}

void PageBinder::Forward(const std::function<void()>& event) {
    // A box shown by a handler takes the focus from the edit just left, which then reports
    // being left once more; that echo is not the operator's.
    if (forwarding_)
        return;
    const QScopedValueRollback busy(forwarding_, true);
    forward_(event);
}

void PageBinder::Show() const {
    for (const auto& show : shows_)
        show();
}

} // namespace tavrion::ui
