/*
 * Puts the message boxes, file choosers, dialogs, timers and clocks of Qt behind the Toolkit
 * interface. The calls that open a modal window hold a BlockingScope, which runs beforeBlocking
 * and then raises blocking_; while that count is above zero, Tick drops the timer ticks that the
 * modal event loop still delivers. A tick that gets through runs its handler and then afterTick.
 * Timers are kept in a map by window and id and restarted in place.
 */
#include "ui/QtToolkit.h"

#include <chrono>
#include <thread>

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

#include "ports/ProductInfo.h"
#include "ui/DialogWindows.h"
#include "ui/FileFilter.h"

namespace tavrion::ui {

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QMessageBox::StandardButtons BoxButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A box closed without a button (Escape, the window's close button) answers like its
// dismissing button.
MessageAnswer Answer(int pressed, MessageButtons buttons) {
    switch (pressed) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    }
    switch (buttons) {
    case MessageButtons::OkCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::Ok:
        break;
    }
    return MessageAnswer::Ok;
}

// Takes off one leading dot: ".csv" gives "csv", and "csv" stays as it is.
QString DefaultSuffix(const std::string& extension) {
    QString suffix = Text(extension);
    return suffix.startsWith('.') ? suffix.mid(1) : suffix;
}

} // namespace

// Marks the time in which a modal window is open. It keeps a count and not a flag because scopes
// can nest: a box opened from a dialog takes blocking_ from 1 to 2 and back to 1, and ticks stay
// dropped until the dialog ends too.
class QtToolkit::BlockingScope {
  public:
    explicit BlockingScope(QtToolkit& toolkit) : toolkit_(toolkit) {
        if (toolkit_.beforeBlocking)
            toolkit_.beforeBlocking();
        ++toolkit_.blocking_;
    }
    ~BlockingScope() { --toolkit_.blocking_; }
    BlockingScope(const BlockingScope&) = delete;
    BlockingScope& operator=(const BlockingScope&) = delete;

  private:
    QtToolkit& toolkit_;
};

QtToolkit::QtToolkit(FileLocations locations) : locations_(std::move(locations)) {
    steadyClock_.start();
}

QtToolkit::~QtToolkit() = default;

QWidget* QtToolkit::BoxOwner() const {
    // A hidden or unset owner gives a box without a parent. owner_ is a plain pointer, so the
    // owner must outlive its use here.
    return owner_ && owner_->isVisible() ? owner_ : nullptr;
}

// The first line of the text becomes the accessible name: "Saved\nRun 3" gives "Saved", and
// without a line break find returns npos and the name is the whole text. An empty caption is
// replaced by the product title.
MessageAnswer QtToolkit::ShowMessage(const std::string& text, const std::string& caption,
                                     MessageButtons buttons, MessageIcon icon) {
    BlockingScope blocking(*this);
    QMessageBox box(BoxIcon(icon), caption.empty() ? QString(ProductTitle) : Text(caption),
                    Text(text), BoxButtons(buttons), BoxOwner());
    // A screen reader announces the box by these, not by the label inside it.
    box.setAccessibleName(Text(text.substr(0, text.find('\n'))));
    box.setAccessibleDescription(Text(text));
    return Answer(box.exec(), buttons);
}

std::optional<std::string> QtToolkit::ChooseFile(const FileChooserRequest& request) {
    BlockingScope blocking(*this);
    QFileDialog chooser(BoxOwner(), Text(request.title));
    chooser.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    chooser.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    chooser.setNameFilter(QtFileFilter(request.filter));
    chooser.setDefaultSuffix(DefaultSuffix(request.defaultExtension));
    chooser.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (!request.defaultName.empty())
        chooser.selectFile(Text(request.defaultName));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return std::nullopt;
    return chooser.selectedFiles().front().toStdString();
}

bool QtToolkit::RunModal(DialogLogic& dialog) {
    BlockingScope blocking(*this);
    const std::unique_ptr<QDialog> window = MakeDialogWindow(dialog, BoxOwner());
    if (!window) {
        qWarning("No window for the dialog template \"%.*s\"; taken as cancelled",
                 int(dialog.Template().size()), dialog.Template().data());
        return false;
    }
    return window->exec() == QDialog::Accepted;
}

void QtToolkit::CopyToClipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(Text(text));
}

// Starting a running timer replaces its handler and period. The signal is connected only when the
// entry is new, since another connection at each start would run the handler several times per
// timeout.
void QtToolkit::StartTimer(TimerId timer, int periodMs, std::function<void()> onTick) {
    const TimerKey key{timer.window, timer.id};
    std::unique_ptr<WindowTimer>& entry = timers_[key];
    if (!entry) {
        entry = std::make_unique<WindowTimer>();
        QObject::connect(&entry->timer, &QTimer::timeout, [this, key] { Tick(key); });
    }
    entry->onTick = std::move(onTick);
    entry->timer.start(periodMs);
}

// Keeps the entry, so a handler can stop its own timer without destroying the QTimer that is
// emitting; an unknown timer is ignored.
void QtToolkit::StopTimer(TimerId timer) {
    if (const auto found = timers_.find({timer.window, timer.id}); found != timers_.end())
        found->second->timer.stop();
}

// at() finds the key because entries are not erased. The active check drops a timeout that arrives
// after StopTimer. Dropped ticks are not made up for, and afterTick does not run for them.
void QtToolkit::Tick(TimerKey key) {
    const WindowTimer& entry = *timers_.at(key);
    if (blocking_ > 0 || !entry.timer.isActive())
        return;
    // A copy, because the handler may restart its own timer with a new handler.
    const std::function<void()> onTick = entry.onTick;
    onTick();
    if (afterTick)
        afterTick();
}

// Blocks the calling thread: on the GUI thread, no painting, input or ticks happen until the time
// is over.
void QtToolkit::Wait(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

LocalTime QtToolkit::Now() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return {date.year(),   date.month(),  date.day(), time.hour(),
            time.minute(), time.second(), time.msec()};
}

long long QtToolkit::SteadyMilliseconds() {
    return steadyClock_.elapsed();
}

} // namespace tavrion::ui
